#pragma once

#include "persistence/ByteSource.h"
#include "persistence/CarefulOpen.h"

#include <string>

// Reads a regular file through a POSIX descriptor.
class FileByteSource final : public ByteSource {
public:
    FileByteSource() = default;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;
    ~FileByteSource() override = default;

    // 0 when the file is open, else the error of OpenForReading.
    int Open(const std::string& path, Links links = Links::Follow);

    std::size_t Read(std::byte* out, std::size_t size) override;
    std::uint64_t BytesLeft() const override;
    bool Rewind() override;
    bool Skip(std::uint64_t size) override;
    std::uint64_t ZerosAhead() const override;
    std::string Error() const override { return m_error; }
    // The open file's descriptor, -1 before Open.
    int Descriptor() const { return m_file.Get(); }

private:
    FileDescriptor m_file;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    std::string m_error;
};
