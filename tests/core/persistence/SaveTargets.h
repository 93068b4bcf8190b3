#pragma once

#include "core/persistence/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What a file may find at the path it is written to. Every writer of the
// program (documents, "options.dat", exports, PDF) runs through this table.
struct SaveTarget {
    const char* name;
    std::function<void(const TempFolder&, const std::string& target)> make;
    const char* reason;  // empty: the file is written
    std::filesystem::file_type typeAfter;
};

// A chain of `links` symbolic links from `target` to a regular file.
inline void MakeLinkChain(const TempFolder& dir, const std::string& target, int links)
{
    WriteBytes(dir.Path("end"), "alt");
    std::string next = dir.Path("end");
    for (int i = links - 1; i > 0; --i) {
        const std::string link = dir.Path("link" + std::to_string(i));
        std::filesystem::create_symlink(next, link);
        next = link;
    }
    std::filesystem::create_symlink(next, target);
}

inline const std::vector<SaveTarget>& SaveTargets()
{
    using std::filesystem::file_type;
    static const std::vector<SaveTarget> rows = {
        {"a pipe", [](const TempFolder&, const std::string& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); },
         "Das ist keine gewöhnliche Datei", file_type::fifo},
        {"a link to a pipe",
         [](const TempFolder& d, const std::string& t) {
             ASSERT_EQ(::mkfifo(d.Path("fifo").c_str(), 0644), 0);
             std::filesystem::create_symlink(d.Path("fifo"), t);
         },
         "Das ist keine gewöhnliche Datei", file_type::symlink},
        // A device must stay a device. Our own node, never a real one such
        // as /dev/null: a regression would replace it for the whole machine.
        {"a device",
         [](const TempFolder&, const std::string& t) {
             if (::mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 ::mkfifo(t.c_str(), 0644);  // no right to make devices: a pipe stands in
         },
         "Das ist keine gewöhnliche Datei", file_type::character},
        {"a link to a device",
         [](const TempFolder& d, const std::string& t) {
             if (::mknod(d.Path("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 ::mkfifo(d.Path("device").c_str(), 0644);
             std::filesystem::create_symlink(d.Path("device"), t);
         },
         "Das ist keine gewöhnliche Datei", file_type::symlink},
        {"a read-only file",
         [](const TempFolder&, const std::string& t) {
             WriteBytes(t, "alt");
             ASSERT_EQ(::chmod(t.c_str(), 0444), 0);
         },
         "schreibgeschützt", file_type::regular},
        {"a link loop",
         [](const TempFolder& d, const std::string& t) {
             std::filesystem::create_symlink(d.Path("loop"), t);
             std::filesystem::create_symlink(t, d.Path("loop"));
         },
         "symbolische Verknüpfungen", file_type::symlink},
        // The kernel gives up after 40 links; so does the writer, and never
        // replaces a link half-way.
        {"a chain of 41 links", [](const TempFolder& d, const std::string& t) { MakeLinkChain(d, t, 41); },
         "symbolische Verknüpfungen", file_type::symlink},
        {"a folder", [](const TempFolder&, const std::string& t) { std::filesystem::create_directory(t); },
         "Das ist ein Ordner", file_type::directory},
        {"a dangling link: the file it names is made",
         [](const TempFolder& d, const std::string& t) { std::filesystem::create_symlink(d.Path("new.stz"), t); }, "",
         file_type::symlink},
        // Beyond the 16 links an older writer followed: the file at the end
        // is written, every link stays a link.
        {"a chain of 20 links", [](const TempFolder& d, const std::string& t) { MakeLinkChain(d, t, 20); }, "",
         file_type::symlink},
        {"a plain file", [](const TempFolder&, const std::string& t) { WriteBytes(t, "alt"); }, "", file_type::regular},
        {"nothing there", [](const TempFolder&, const std::string&) {}, "", file_type::regular},
    };
    return rows;
}

// After a write to `target` made by `row`: refused with its reason or
// written, the target still of its kind, every link in place, and no
// temporary file of ours left in the folder.
inline void ExpectSaveTargetOutcome(const SaveTarget& row, const TempFolder& dir, const std::string& target, bool ok,
                                    const std::string& message)
{
    const bool written = *row.reason == '\0';
    EXPECT_EQ(ok, written) << message;
    EXPECT_NE(message.find(row.reason), std::string::npos) << message;
    if (!written) {
        EXPECT_NE(message.find(target), std::string::npos) << message;
    }
    EXPECT_EQ(std::filesystem::symlink_status(target).type(), row.typeAfter);
    for (const std::string& name : dir.Names()) {
        EXPECT_EQ(name.find(".rerareraveded-"), std::string::npos) << name;
        if (name.rfind("link", 0) == 0) {
            EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(name))) << name;
        }
    }
}
