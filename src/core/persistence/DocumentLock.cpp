#include "persistence/DocumentLock.h"

#include "persistence/CarefulOpen.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string_view>

namespace {

std::string UserName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : std::to_string(::geteuid());
}

std::string HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// A value of the file as one line: no line break can forge another field.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string LockText(const LockOwner& owner)
{
    return "user=" + OneLine(owner.user) + "\nhost=" + OneLine(owner.host) +
           "\npid=" + std::to_string(owner.processId) + "\nsince=" + OneLine(owner.since) + "\n";
}

bool SameOwner(const LockOwner& a, const LockOwner& b)
{
    return a.user == b.user && a.host == b.host && a.processId == b.processId;
}

}  // namespace

LockOwner ThisProcess()
{
    return {UserName(), HostName(), static_cast<long>(::getpid()), Now()};
}

std::string LockFilePath(const std::string& documentPath)
{
    const std::size_t slash = documentPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : documentPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? documentPath : documentPath.substr(slash + 1);
    return folder + "." + name + ".lock";
}

std::optional<LockOwner> ReadLock(const std::string& documentPath)
{
    const std::string path = LockFilePath(documentPath);
    std::string text;
    if (const int error = ReadSmallFile(path, Links::Refuse, kMaxLockBytes, text); error != 0) {
        if (error == ENOENT)
            return std::nullopt;
        LockOwner unknown;
        unknown.readable = false;
        return unknown;
    }
    return ParseLock(text);
}

LockOwner ParseLock(std::string_view text)
{
    LockOwner owner;
    std::istringstream lines{std::string(text.substr(0, kMaxLockBytes))};
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "user") {
            owner.user = value;
        } else if (key == "host") {
            owner.host = value;
        } else if (key == "pid") {
            char* end = nullptr;
            const long pid = std::strtol(value.c_str(), &end, 10);
            owner.processId = end != value.c_str() && pid > 0 ? pid : 0;
        } else if (key == "since") {
            owner.since = value;
        }
    }
    if (owner.user.empty() && owner.host.empty()) {
        LockOwner unknown;
        unknown.readable = false;
        return unknown;
    }
    return owner;
}

WriteResult WriteLock(const std::string& documentPath, const LockOwner& owner)
{
    const std::string path = LockFilePath(documentPath);
    const std::string text = LockText(owner);
    struct stat info {};
    const bool replace = ::lstat(path.c_str(), &info) == 0;
    if (replace && !S_ISREG(info.st_mode))
        return {false, {}, EEXIST};
    if (!replace && errno != ENOENT)
        return {false, {}, errno};
    // Replacing goes through a new file renamed over the old one: a reader
    // never sees half a lock, and rename() never follows a link.
    const std::string target = replace ? path + ".neu-" + std::to_string(::getpid()) : path;
    // O_EXCL fails on any name that is there, a dangling link too.
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.IsOpen())
        return {false, {}, errno};
    const bool written = ::write(file.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int writeError = errno ? errno : EIO;
    file = FileDescriptor();
    if (!written || (replace && ::rename(target.c_str(), path.c_str()) != 0)) {
        const int error = written ? errno : writeError;
        ::unlink(target.c_str());
        return {false, {}, error};
    }
    return {};
}

void RemoveLock(const std::string& documentPath, const LockOwner& owner)
{
    // One left behind is taken over as stale.
    const std::string path = LockFilePath(documentPath);
    std::string text;
    if (ReadSmallFile(path, Links::Refuse, kMaxLockBytes, text) == 0 && text == LockText(owner))
        ::unlink(path.c_str());
}

bool LockExists(const std::string& documentPath)
{
    struct stat info {};
    return ::lstat(LockFilePath(documentPath).c_str(), &info) == 0 || errno != ENOENT;
}

LockState JudgeLock(const std::optional<LockOwner>& lock, const LockOwner& self)
{
    if (!lock)
        return LockState::Free;
    if (!lock->readable)
        return LockState::Foreign;
    if (SameOwner(*lock, self))
        return LockState::Free;
    if (lock->host != self.host)
        return LockState::Foreign;
    // EPERM: the process is there, only not ours to signal.
    if (lock->processId > 0 && lock->processId <= INT_MAX && ::kill(static_cast<pid_t>(lock->processId), 0) != 0 &&
        errno == ESRCH)
        return LockState::Stale;
    return LockState::Foreign;
}
