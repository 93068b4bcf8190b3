#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Which version of a file the program read or wrote: its size, modification
// time and a hash of its bytes. The bytes decide; size and time only spare
// reading a file that is plainly the same.
struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = -1;  // nanoseconds since 1970; -1: unknown
    std::uint64_t hash = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of bytes not yet on disk; their time is unknown.
FileIdentity IdentifyBytes(std::span<const std::byte> bytes);

// The identity of the open regular file `fd`, read from its start; nullopt
// when it cannot be read. Leaves the file position where it was.
std::optional<FileIdentity> IdentifyOpenFile(int fd);

enum class DiskState {
    Same,     // the file holds the known bytes
    Changed,  // other bytes, or no regular file that can be read
    Missing,  // there is no file
};

// Compares the file at `path` with `known`. `now`, when given and the file
// was read, gets the file's identity.
DiskState CompareWithDisk(const std::string& path, const FileIdentity& known, FileIdentity* now = nullptr);
