#pragma once

#include "persistence/ByteSource.h"

#include <string>

// Reads a regular file through a POSIX descriptor.
class FileByteSource final : public ByteSource {
public:
    FileByteSource() = default;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;
    ~FileByteSource() override;

    // 0 when the file is open, else the errno of the failure; a folder or
    // anything else that is no regular file gives EISDIR or EINVAL.
    int Open(const std::string& path);

    std::size_t Read(std::byte* out, std::size_t size) override;
    std::uint64_t BytesLeft() const override;
    bool Rewind() override;
    bool Skip(std::uint64_t size) override;
    std::uint64_t ZerosAhead() const override;
    std::string Error() const override { return m_error; }
    // The open file's descriptor, -1 before Open.
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    std::string m_error;
};
