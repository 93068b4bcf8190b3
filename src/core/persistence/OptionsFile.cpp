#include "persistence/OptionsFile.h"

#include "persistence/DocumentWriter.h"
#include "persistence/FileByteSink.h"
#include "persistence/FileByteSource.h"
#include "persistence/detail/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

std::string Quoted(const std::string& path)
{
    return "„" + path + "“";
}

std::string WriteFailure(const std::string& path, const std::string& reason)
{
    return "Die Datei " + Quoted(path) + " konnte nicht gespeichert werden: " + reason +
           ". Eine vorhandene Datei dieses Namens ist unverändert.";
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writing through a symbolic link replaces the file it points to, not the link.
std::string ResolveLink(const std::string& path)
{
    std::string resolved = path;
    for (int hops = 0; hops < 16; ++hops) {
        std::vector<char> target(4096);
        const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            break;
        const std::string link(target.data(), static_cast<std::size_t>(n));
        resolved = link.front() == '/' ? link : FolderOf(resolved) + "/" + link;
    }
    return resolved;
}

// Permissions of the new file: those of the file it replaces, else the usual
// ones after the umask.
mode_t NewFileMode(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Why `path` must not be replaced by a new file, in German; empty when it may.
// Only a regular file the user may write is replaced: a device, a pipe or a
// read-only file stays what it is.
std::string RefusalToReplace(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : detail::SystemErrorText(errno);
    if (S_ISDIR(info.st_mode))
        return detail::SystemErrorText(EISDIR);
    if (!S_ISREG(info.st_mode))
        return detail::SystemErrorText(EINVAL);
    // root passes access(); missing write bits still mean "read-only".
    if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        return "Die Datei ist schreibgeschützt";
    return {};
}

// Replace() could not give the unnamed file a name.
constexpr int kCannotName = -1;

// The new file while it is written. An unnamed file (O_TMPFILE) leaves nothing
// behind when the program is killed mid-write: it gets a name only for the
// instant between linking and renaming. A failed or abandoned file is removed.
class TempFile {
public:
    int fd = -1;

    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }

    bool IsUnnamed() const { return fd >= 0 && m_name.empty(); }

    // Returns 0 or the errno value. `unnamed` asks for an O_TMPFILE; where the
    // file system has none, fd stays -1 and 0 is returned.
    int Create(const std::string& folder, bool unnamed)
    {
        m_folder = folder;
        if (unnamed) {
#ifdef O_TMPFILE
            fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0)
                return 0;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return errno;
#endif
            return 0;
        }
        std::string name = folder + "/.rerareraveded-XXXXXX";
        fd = ::mkstemp(name.data());
        if (fd < 0)
            return errno;
        m_name = name;
        return 0;
    }

    // Names the file if needed, closes it and renames it over `target`.
    // Returns 0, kCannotName or the errno value.
    int Replace(const std::string& target)
    {
        if (m_name.empty() && !LinkUnnamed())
            return kCannotName;
        const int closing = ::close(fd);
        fd = -1;
        if (closing != 0)
            return errno;
        if (std::rename(m_name.c_str(), target.c_str()) != 0)
            return errno;
        m_name.clear();
        return 0;
    }

private:
    bool LinkUnnamed()
    {
        const std::string source = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = m_folder + "/.rerareraveded-XXXXXX";
            // mkstemp picks a free name; the link then takes its place.
            const int probe = ::mkstemp(name.data());
            if (probe < 0)
                return false;
            ::close(probe);
            ::unlink(name.c_str());
            if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    std::string m_folder;
    std::string m_name;
};

}  // namespace

ReadResult LoadOptionsFile(const std::string& path, Document& doc)
{
    FileByteSource source;
    if (const int error = source.Open(path); error != 0) {
        if (error == ENOENT)
            return {ReadStatus::NotFound, "Die Datei " + Quoted(path) + " wurde nicht gefunden."};
        return {ReadStatus::Unreadable,
                "Die Datei " + Quoted(path) + " konnte nicht geöffnet werden: " + detail::SystemErrorText(error) + "."};
    }
    ReadResult result = ReadDocument(source, doc);
    if (result.status != ReadStatus::Read)
        result.message = "Die Datei " + Quoted(path) + " konnte nicht gelesen werden. " + result.message;
    return result;
}

WriteResult SaveOptionsFile(const std::string& path, const SettingsVersions& settings, const TimeStore& store,
                            const PrinterCodes& printer)
{
    const std::string target = ResolveLink(path);
    if (const std::string refusal = RefusalToReplace(path); !refusal.empty())
        return {false, WriteFailure(path, refusal)};
    const std::string folder = FolderOf(target);

    // 1. write, 2. flush to disk, 3. give it its place under the target's name.
    // An unnamed file that cannot be named (no /proc) is written once more as
    // a named one.
    std::string reason;
    for (const bool unnamed : {true, false}) {
        TempFile temp;
        if (const int error = temp.Create(folder, unnamed); error != 0)
            return {false, WriteFailure(path, detail::SystemErrorText(error))};
        if (unnamed && !temp.IsUnnamed())
            continue;  // this file system has no unnamed files; try the named way
        FileByteSink sink(temp.fd);
        if (::fchmod(temp.fd, NewFileMode(target)) != 0)
            reason = detail::SystemErrorText(errno);
        else if (!WriteDocument(sink, settings, store, printer))
            reason = sink.Error();
        else if (::fsync(temp.fd) != 0)
            reason = detail::SystemErrorText(errno);
        if (!reason.empty())
            return {false, WriteFailure(path, reason)};
        const int error = temp.Replace(target);
        if (error == kCannotName)
            continue;
        if (error != 0)
            return {false, WriteFailure(path, detail::SystemErrorText(error))};
        break;
    }
    // Makes the rename itself durable; a failure here loses nothing written.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

WriteResult SaveOptionsFile(const std::string& path, const Document& doc)
{
    return SaveOptionsFile(path, doc.settings, doc.store, doc.printer.value_or(PrinterCodes{}));
}

KeepResult KeepUnreadableFile(const std::string& path, const std::string& stamp)
{
    const std::string base = path + ".defekt-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        // link() fails on an existing name, so nothing is ever replaced.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            return {true, name, {}};
        }
        int error = errno;
        if (error == EEXIST)
            continue;
        if (error == EPERM || error == EOPNOTSUPP) {  // a file system without hard links
            if (::access(name.c_str(), F_OK) == 0)
                continue;
            if (std::rename(path.c_str(), name.c_str()) == 0)
                return {true, name, {}};
            error = errno;
        }
        return {false,
                {},
                "Die nicht lesbare Datei " + Quoted(path) +
                    " konnte nicht beiseitegelegt werden: " + detail::SystemErrorText(error) + "."};
    }
    return {false, {}, "Die nicht lesbare Datei " + Quoted(path) + " konnte nicht beiseitegelegt werden."};
}
