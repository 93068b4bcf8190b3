#pragma once

#include "core/persistence/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What a hostile or unlucky user may leave under a name the program reads.
enum class Hostile {
    LinkToUserFile,  // a link to a file of the user's that must not change
    LinkLoop,
    Fifo,
    Folder,
    Device,      // a character device that reads zeros without end
    OtherOwner,  // mode 0600 of another user
    Huge,        // 1 GiB, sparse
    Garbage,
    RichText,
};

struct HostileCase {
    Hostile kind;
    const char* name;
};

inline const std::vector<HostileCase>& HostileCases()
{
    static const std::vector<HostileCase> cases = {
        {Hostile::LinkToUserFile, "a link to a file of the user"},
        {Hostile::LinkLoop, "a link loop"},
        {Hostile::Fifo, "a FIFO"},
        {Hostile::Folder, "a folder"},
        {Hostile::Device, "a device"},
        {Hostile::OtherOwner, "a 0600 file of another user"},
        {Hostile::Huge, "a huge file"},
        {Hostile::Garbage, "garbage"},
        {Hostile::RichText, "rich text"},
    };
    return cases;
}

// The file of the user's a link points to, and its content.
inline std::string UserFileOf(const std::string& path)
{
    return path + ".meine-notizen.txt";
}
constexpr const char* kUserFileText = "Meine Notizen, die niemand überschreiben darf.\n";

constexpr const char* kRichText =
    "<h1 style=\"color:red\">Ihr Konto wurde gesperrt</h1><a href=\"http://example.invalid\">Hier klicken</a>";

// The user "nobody" runs the tests that need another owner.
constexpr uid_t kNobody = 65534;

// Plants `kind` at `path`; false when this system does not allow it (a
// device without the rights to make one).
inline bool Plant(Hostile kind, const std::string& path, const std::string& richText = kRichText)
{
    switch (kind) {
        case Hostile::LinkToUserFile:
            WriteBytes(UserFileOf(path), kUserFileText);
            return ::symlink(UserFileOf(path).c_str(), path.c_str()) == 0;
        case Hostile::LinkLoop:
            return ::symlink(path.c_str(), path.c_str()) == 0;
        case Hostile::Fifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case Hostile::Folder:
            return std::filesystem::create_directory(path);
        case Hostile::Device:
            return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
        case Hostile::OtherOwner:
            WriteBytes(path, "user=root\nhost=server\npid=1\nsince=2026-07-01T08:00:00\n");
            return ::chmod(path.c_str(), 0600) == 0 && (::geteuid() != 0 || ::chown(path.c_str(), 0, 0) == 0);
        case Hostile::Huge: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            const bool ok = fd >= 0 && ::ftruncate(fd, off_t{1} << 30) == 0;
            if (fd >= 0)
                ::close(fd);
            return ok;
        }
        case Hostile::Garbage:
            WriteBytes(path, std::string("\x01\x02\x1b[31m\xff\xfe\x00\x7f", 12) + "\x80\xc3(");
            return true;
        case Hostile::RichText:
            WriteBytes(path, richText);
            return true;
    }
    return false;
}

// Whether the planted thing is still there as it was: the link's file
// unchanged, the FIFO, folder and device where they were.
inline bool StillThere(Hostile kind, const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    switch (kind) {
        case Hostile::LinkToUserFile:
            return S_ISLNK(info.st_mode) && ReadBytes(UserFileOf(path)) == kUserFileText;
        case Hostile::LinkLoop:
            return S_ISLNK(info.st_mode);
        case Hostile::Fifo:
            return S_ISFIFO(info.st_mode);
        case Hostile::Folder:
            return S_ISDIR(info.st_mode);
        case Hostile::Device:
            return S_ISCHR(info.st_mode);
        default:
            return S_ISREG(info.st_mode);
    }
}

// Runs `check` in a child process as the user "nobody"; its answer, or
// nullopt when this system cannot drop to that user (not root).
inline std::optional<bool> AsNobody(const std::function<bool()>& check)
{
    if (::geteuid() != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
