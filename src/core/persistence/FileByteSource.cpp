#include "persistence/FileByteSource.h"

#include "persistence/detail/SystemError.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

int FileByteSource::Open(const std::string& path, Links links)
{
    OpenedFile opened = OpenForReading(path, links);
    m_file = std::move(opened.fd);
    if (opened.error != 0)
        return opened.error;
    m_size = opened.size;
    m_position = 0;
    m_error.clear();
    return 0;
}

std::size_t FileByteSource::Read(std::byte* out, std::size_t size)
{
    std::size_t done = 0;
    while (m_file.Get() >= 0 && done < size) {
        const ssize_t n = ::read(m_file.Get(), out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = detail::SystemErrorText(errno);
            break;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    m_position += done;
    return done;
}

std::uint64_t FileByteSource::BytesLeft() const
{
    // The size is taken at open; a file that shrinks meanwhile reads short.
    return m_position < m_size ? m_size - m_position : 0;
}

bool FileByteSource::Skip(std::uint64_t size)
{
    // Seeking passes over a long text without reading it.
    if (m_file.Get() < 0 || size > BytesLeft() || ::lseek(m_file.Get(), static_cast<off_t>(size), SEEK_CUR) < 0)
        return false;
    m_position += size;
    return true;
}

std::uint64_t FileByteSource::ZerosAhead() const
{
    // A hole of a sparse file reads as zeros; where there are no holes (or
    // the file system does not tell), the next data starts right here.
    if (m_file.Get() < 0 || m_position >= m_size)
        return 0;
    const off_t data = ::lseek(m_file.Get(), static_cast<off_t>(m_position), SEEK_DATA);
    const int error = errno;
    ::lseek(m_file.Get(), static_cast<off_t>(m_position), SEEK_SET);
    if (data < 0)
        return error == ENXIO ? m_size - m_position : 0;
    return static_cast<std::uint64_t>(data) - m_position;
}

bool FileByteSource::Rewind()
{
    if (m_file.Get() < 0 || ::lseek(m_file.Get(), 0, SEEK_SET) != 0)
        return false;
    m_position = 0;
    return true;
}
