#pragma once

#include "persistence/ByteSink.h"

#include <string>

// Writes to an open POSIX descriptor, which the caller owns.
class FileByteSink final : public ByteSink {
public:
    explicit FileByteSink(int fd) : m_fd(fd) {}

    bool Write(const std::byte* data, std::size_t size) override;
    std::string Error() const override { return m_error; }
    // The errno value behind Error; 0 when nothing failed.
    int ErrorNumber() const { return m_errorNumber; }

private:
    int m_fd;
    std::string m_error;
    int m_errorNumber = 0;
};
