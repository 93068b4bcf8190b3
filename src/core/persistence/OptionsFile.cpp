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

WriteResult SaveOptionsFile(const std::string& path, const TSettings& settings, const TimeStore& store,
                            const PrinterCodes& printer)
{
    const std::string target = ResolveLink(path);
    std::string temp = FolderOf(target) + "/.rerareraveded-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return {false, WriteFailure(path, detail::SystemErrorText(errno))};

    // 1. write, 2. flush to disk, 3. rename over the target.
    FileByteSink sink(fd);
    std::string reason;
    if (::fchmod(fd, NewFileMode(target)) != 0)
        reason = detail::SystemErrorText(errno);
    else if (!WriteDocument(sink, settings, store, printer))
        reason = sink.Error();
    else if (::fsync(fd) != 0)
        reason = detail::SystemErrorText(errno);
    if (::close(fd) != 0 && reason.empty())
        reason = detail::SystemErrorText(errno);
    if (reason.empty() && std::rename(temp.c_str(), target.c_str()) != 0)
        reason = detail::SystemErrorText(errno);
    if (!reason.empty()) {
        ::unlink(temp.c_str());
        return {false, WriteFailure(path, reason)};
    }
    // Makes the rename itself durable; a failure here loses nothing written.
    if (const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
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
