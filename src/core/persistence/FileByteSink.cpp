#include "persistence/FileByteSink.h"

#include "persistence/detail/SystemError.h"

#include <unistd.h>
#include <cerrno>

bool FileByteSink::Write(const std::byte* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_errorNumber = n < 0 ? errno : EIO;
            m_error = detail::SystemErrorText(m_errorNumber);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
