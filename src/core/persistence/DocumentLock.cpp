#include "persistence/DocumentLock.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr std::size_t kMaxLockBytes = 4096;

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
    std::ifstream in(LockFilePath(documentPath), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(kMaxLockBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    LockOwner owner;
    std::istringstream lines(text);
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
    if (owner.user.empty() && owner.host.empty())
        return std::nullopt;
    return owner;
}

WriteResult WriteLock(const std::string& documentPath, const LockOwner& owner)
{
    const std::string text = "user=" + OneLine(owner.user) + "\nhost=" + OneLine(owner.host) +
                             "\npid=" + std::to_string(owner.processId) + "\nsince=" + OneLine(owner.since) + "\n";
    return WriteFileAtomically(LockFilePath(documentPath), text);
}

void RemoveLock(const std::string& documentPath, const LockOwner& owner)
{
    const std::optional<LockOwner> lock = ReadLock(documentPath);
    if (lock && SameOwner(*lock, owner))
        ::unlink(LockFilePath(documentPath).c_str());  // one left behind is taken over as stale
}

LockState JudgeLock(const std::optional<LockOwner>& lock, const LockOwner& self)
{
    if (!lock || SameOwner(*lock, self))
        return LockState::Free;
    if (lock->host != self.host)
        return LockState::Foreign;
    // EPERM: the process is there, only not ours to signal.
    if (lock->processId > 0 && lock->processId <= INT_MAX && ::kill(static_cast<pid_t>(lock->processId), 0) != 0 &&
        errno == ESRCH)
        return LockState::Stale;
    return LockState::Foreign;
}
