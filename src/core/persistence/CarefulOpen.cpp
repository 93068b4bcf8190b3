#include "persistence/CarefulOpen.h"

#include "persistence/detail/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::Release()
{
    return std::exchange(m_fd, -1);
}

OpenedFile OpenForReading(const std::string& path, Links links, std::uint64_t maxBytes)
{
    OpenedFile opened;
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    opened.fd = FileDescriptor(::open(path.c_str(), flags));
    if (!opened.fd.IsOpen()) {
        opened.error = errno;
        return opened;
    }
    struct stat info {};
    if (::fstat(opened.fd.Get(), &info) != 0) {
        opened.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        opened.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        opened.error = EOVERFLOW;
    } else {
        opened.size = static_cast<std::uint64_t>(info.st_size);
        return opened;
    }
    opened.fd = FileDescriptor();
    return opened;
}

std::string OpenFailureText(int error, Links links)
{
    if (error == ELOOP && links == Links::Refuse)
        return "Das ist eine symbolische Verknüpfung; ihr wird hier nicht gefolgt";
    return detail::SystemErrorText(error);
}

long ReadFully(int fd, char* out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

int ReadSmallFile(const std::string& path, Links links, std::uint64_t maxBytes, std::string& bytes)
{
    OpenedFile file = OpenForReading(path, links, maxBytes);
    if (file.error != 0)
        return file.error;
    // As long as it was at the open: what is appended meanwhile is not read.
    std::string read(static_cast<std::size_t>(file.size), '\0');
    const long n = ReadFully(file.fd.Get(), read.data(), read.size());
    if (n < 0)
        return errno;
    read.resize(static_cast<std::size_t>(n));
    bytes = std::move(read);
    return 0;
}
