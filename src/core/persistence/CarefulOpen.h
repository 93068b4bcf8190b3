#pragma once

#include <cstdint>
#include <limits>
#include <string>

// Files found on disk are opened for reading one way: never blocking (a FIFO
// or a device would stall the open or the first read), only a regular file,
// and, where a link is not meant, not through a symbolic link.

// A descriptor that closes with the object.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release();

private:
    int m_fd = -1;
};

enum class Links {
    Follow,  // the user's own document may be a link
    Refuse,  // a file the program names itself beside another
};

constexpr std::uint64_t kAnySize = std::numeric_limits<std::uint64_t>::max();

struct OpenedFile {
    FileDescriptor fd;
    int error = 0;           // 0, or why not: an errno; see below
    std::uint64_t size = 0;  // at the open
};

// Opens `path` for reading. The error is ENOENT when there is nothing,
// ELOOP for a link with Links::Refuse (or a loop of links), EISDIR for a
// folder, EINVAL for anything else that is no regular file (FIFO, device,
// socket), EOVERFLOW for a file larger than `maxBytes`, else the errno of
// the open.
OpenedFile OpenForReading(const std::string& path, Links links, std::uint64_t maxBytes = kAnySize);

// Why a file could not be opened as above, in German.
std::string OpenFailureText(int error, Links links);

// Reads the whole file at `path`, opened as above, into `bytes`; 0 or the
// error.
int ReadSmallFile(const std::string& path, Links links, std::uint64_t maxBytes, std::string& bytes);

// Reads from `fd` until `out` is full or the file ends; the bytes read, or
// -1 with errno set.
long ReadFully(int fd, char* out, std::size_t size);
