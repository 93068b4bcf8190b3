#include "persistence/AtomicFile.h"

#include "persistence/FileByteSink.h"
#include "persistence/FileIdentity.h"
#include "persistence/detail/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// The kernel follows at most this many symbolic links in one lookup.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WriteFailure(const std::string& path, const std::string& reason)
{
    return "Die Datei „" + path + "“ konnte nicht gespeichert werden: " + reason +
           ". Eine vorhandene Datei dieses Namens ist unverändert.";
}

WriteResult Failure(const std::string& path, int error, const std::string& reason = {})
{
    return {false, WriteFailure(path, reason.empty() ? detail::SystemErrorText(error) : reason), error};
}

// A name for a temporary file in `folder` that no one is likely to have taken.
std::string TempName(const std::string& folder)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = folder + "/.rerareraveded-";
    for (int i = 0; i < 10; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// The new file while it is written. An unnamed file (O_TMPFILE) leaves nothing
// behind when the program is killed mid-write; a named one is removed when it
// fails or is abandoned.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }

    int Descriptor() const { return m_fd; }

    // Returns 0 or the errno value. New files are made with 0666, which the
    // kernel narrows by the umask.
    int Create(const std::string& folder)
    {
        m_folder = folder;
#ifdef O_TMPFILE
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return 0;
        // Only a file system without unnamed files goes the named way.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
#endif
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = TempName(folder);
            m_fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_name = name;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // Flushes the file to disk and closes it; `info` gets its size and times.
    // Returns 0 or the errno value.
    int Finish(struct stat& info)
    {
        if (::fsync(m_fd) != 0 || ::fstat(m_fd, &info) != 0)
            return errno;
        // The descriptor stays open for an unnamed file: it is named from it.
        if (!m_name.empty()) {
            const int closing = ::close(m_fd);
            m_fd = -1;
            if (closing != 0)
                return errno;
        }
        return 0;
    }

    // Gives the finished file the name `target`: over the file there, or
    // only when there is none. Returns 0 or the errno value.
    int Name(const std::string& target, bool replace)
    {
        if (m_name.empty()) {
            const std::string source = "/proc/self/fd/" + std::to_string(m_fd);
            if (!replace)
                return LinkFromDescriptor(source, target);
            // An unnamed file cannot replace: it takes a free name, then the target's.
            for (int attempt = 0; attempt < 100 && m_name.empty(); ++attempt) {
                const std::string name = TempName(m_folder);
                if (const int error = LinkFromDescriptor(source, name); error == 0)
                    m_name = name;
                else if (error != EEXIST)
                    return error;
            }
            if (m_name.empty())
                return EEXIST;
        }
        if (replace) {
            if (std::rename(m_name.c_str(), target.c_str()) != 0)
                return errno;
        } else {
            // link() fails on a taken name: nothing is ever replaced.
            if (::link(m_name.c_str(), target.c_str()) != 0)
                return errno;
            ::unlink(m_name.c_str());
        }
        m_name.clear();
        return 0;
    }

private:
    static int LinkFromDescriptor(const std::string& source, const std::string& target)
    {
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        return errno;
    }

    int m_fd = -1;
    std::string m_folder;
    std::string m_name;
};

void SyncFolder(const std::string& folder)
{
    // Makes the new name itself durable; a failure here loses nothing written.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Why the file at `path` must not be replaced, in German; empty when it may.
std::string RefusalToReplace(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : detail::SystemErrorText(errno);
    if (S_ISDIR(info.st_mode))
        return detail::SystemErrorText(EISDIR);
    if (!S_ISREG(info.st_mode))
        return detail::SystemErrorText(EINVAL);
    // root passes access(); missing write bits still mean "read-only". A
    // read-only file system is the disk's fault, not the file's.
    if ((info.st_mode & 0222) == 0)
        return "Die Datei ist schreibgeschützt";
    if (::access(path.c_str(), W_OK) != 0)
        return errno == EACCES ? "Die Datei ist schreibgeschützt" : detail::SystemErrorText(errno);
    return {};
}

WriteResult Write(const std::string& path, const FileContent& content, bool replace, FileIdentity* written = nullptr)
{
    const std::string target = ResolveLinks(path);
    if (replace) {
        if (WriteResult refused = CheckReplaceable(path); !refused.ok)
            return refused;
    } else if (::access(target.c_str(), F_OK) == 0 || errno != ENOENT) {
        return Failure(path, EEXIST);
    }
    // A replaced file keeps its permissions.
    struct stat old {};
    const bool keepMode = replace && ::stat(target.c_str(), &old) == 0;

    // 1. write, 2. flush to disk, 3. give it its name.
    const std::string folder = FolderOf(target);
    TempFile temp;
    if (const int error = temp.Create(folder); error != 0)
        return Failure(path, error);
    FileByteSink sink(temp.Descriptor());
    if (keepMode && ::fchmod(temp.Descriptor(), old.st_mode & 07777) != 0)
        return Failure(path, errno);
    if (!content(sink))
        return Failure(path, sink.ErrorNumber() != 0 ? sink.ErrorNumber() : EIO, sink.Error());
    struct stat info {};
    if (const int error = temp.Finish(info); error != 0)
        return Failure(path, error);
    if (const int error = temp.Name(target, replace); error != 0)
        return Failure(path, error);
    SyncFolder(folder);
    if (written) {
        written->size = static_cast<std::uint64_t>(info.st_size);
        written->modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    }
    return {};
}

}  // namespace

std::string ResolveLinks(const std::string& path)
{
    std::string resolved = path;
    std::vector<char> target(PATH_MAX);
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return resolved;
        const std::string link(target.data(), static_cast<std::size_t>(n));
        resolved = link.front() == '/' ? link : FolderOf(resolved).append("/").append(link);
    }
    // More links than the kernel follows: CheckReplaceable refuses this path.
    return resolved;
}

WriteResult CheckReplaceable(const std::string& path)
{
    if (const std::string refusal = RefusalToReplace(path); !refusal.empty())
        return {false, WriteFailure(path, refusal), EPERM};
    return {};
}

WriteResult WriteFileAtomically(const std::string& path, const FileContent& content)
{
    return Write(path, content, true);
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    return Write(
        path,
        [bytes](ByteSink& sink) { return sink.Write(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()); },
        true);
}

WriteResult WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes, FileIdentity& written)
{
    written = IdentifyBytes(bytes);
    return Write(
        path, [bytes](ByteSink& sink) { return sink.Write(bytes.data(), bytes.size()); }, true, &written);
}

WriteResult CreateFileAtomically(const std::string& path, const FileContent& content)
{
    return Write(path, content, false);
}
