#pragma once

#include "core/persistence/TempFolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// What a file may find at the path it is written to. Every writer of the
// program (documents, "options.dat", exports, PDF) runs through this table;
// it needs no test framework, so GoogleTest and Qt Test share it.
struct SaveTarget {
    const char* name;
    // Puts the thing at `target`; false when it could not.
    std::function<bool(const TempFolder&, const std::string& target)> make;
    const char* reason;  // empty: the file is written
    std::filesystem::file_type typeAfter;
};

// A chain of `links` symbolic links from `target` to a regular file.
inline bool MakeLinkChain(const TempFolder& dir, const std::string& target, int links)
{
    WriteBytes(dir.Path("end"), "alt");
    std::string next = dir.Path("end");
    for (int i = links - 1; i > 0; --i) {
        const std::string link = dir.Path("link" + std::to_string(i));
        std::filesystem::create_symlink(next, link);
        next = link;
    }
    std::filesystem::create_symlink(next, target);
    return true;
}

// A device node of our own, never a real one such as /dev/null: a regression
// would replace it for the whole machine. Without the right to make devices a
// pipe stands in.
inline bool MakeDevice(const std::string& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 || ::mkfifo(path.c_str(), 0644) == 0;
}

inline const std::vector<SaveTarget>& SaveTargets()
{
    using std::filesystem::file_type;
    static const std::vector<SaveTarget> rows = {
        {"a pipe", [](const TempFolder&, const std::string& t) { return ::mkfifo(t.c_str(), 0644) == 0; },
         "Das ist keine gewöhnliche Datei", file_type::fifo},
        {"a link to a pipe",
         [](const TempFolder& d, const std::string& t) {
             std::filesystem::create_symlink(d.Path("fifo"), t);
             return ::mkfifo(d.Path("fifo").c_str(), 0644) == 0;
         },
         "Das ist keine gewöhnliche Datei", file_type::symlink},
        // A device must stay a device.
        {"a device", [](const TempFolder&, const std::string& t) { return MakeDevice(t); },
         "Das ist keine gewöhnliche Datei", ::geteuid() == 0 ? file_type::character : file_type::fifo},
        {"a link to a device",
         [](const TempFolder& d, const std::string& t) {
             std::filesystem::create_symlink(d.Path("device"), t);
             return MakeDevice(d.Path("device"));
         },
         "Das ist keine gewöhnliche Datei", file_type::symlink},
        {"a read-only file",
         [](const TempFolder&, const std::string& t) {
             WriteBytes(t, "alt");
             return ::chmod(t.c_str(), 0444) == 0;
         },
         "schreibgeschützt", file_type::regular},
        {"a link loop",
         [](const TempFolder& d, const std::string& t) {
             std::filesystem::create_symlink(d.Path("loop"), t);
             std::filesystem::create_symlink(t, d.Path("loop"));
             return true;
         },
         "symbolische Verknüpfungen", file_type::symlink},
        // The kernel gives up after 40 links; so does the writer, and never
        // replaces a link half-way.
        {"a chain of 41 links", [](const TempFolder& d, const std::string& t) { return MakeLinkChain(d, t, 41); },
         "symbolische Verknüpfungen", file_type::symlink},
        {"a folder", [](const TempFolder&, const std::string& t) { return std::filesystem::create_directory(t); },
         "Das ist ein Ordner", file_type::directory},
        {"a dangling link: the file it names is made",
         [](const TempFolder& d, const std::string& t) {
             std::filesystem::create_symlink(d.Path("new.stz"), t);
             return true;
         },
         "", file_type::symlink},
        // Beyond the 16 links an older writer followed: the file at the end
        // is written, every link stays a link.
        {"a chain of 20 links", [](const TempFolder& d, const std::string& t) { return MakeLinkChain(d, t, 20); }, "",
         file_type::symlink},
        {"a plain file",
         [](const TempFolder&, const std::string& t) {
             WriteBytes(t, "alt");
             return true;
         },
         "", file_type::regular},
        {"nothing there", [](const TempFolder&, const std::string&) { return true; }, "", file_type::regular},
    };
    return rows;
}

// After a write to `target` made by `row`: what is wrong, empty when nothing
// is. Refused with its reason and the path, or written; the target still of
// its kind, every link in place, and no temporary file of ours left.
inline std::string SaveTargetProblems(const SaveTarget& row, const TempFolder& dir, const std::string& target, bool ok,
                                      const std::string& message)
{
    std::string problems;
    const auto problem = [&](const std::string& text) { problems += text + "; "; };
    const bool written = *row.reason == '\0';
    if (ok != written)
        problem(written ? "refused: " + message : "written, not refused");
    if (message.find(row.reason) == std::string::npos)
        problem("the reason is missing: " + message);
    if (!written && message.find(target) == std::string::npos)
        problem("the path is missing: " + message);
    std::error_code error;
    if (std::filesystem::symlink_status(target, error).type() != row.typeAfter)
        problem("the target changed its kind");
    for (const std::string& name : dir.Names()) {
        if (name.find(".rerareraveded-") != std::string::npos)
            problem("a temporary file is left: " + name);
        if (name.rfind("link", 0) == 0 && !std::filesystem::is_symlink(dir.Path(name), error))
            problem("a link was replaced: " + name);
    }
    return problems;
}
