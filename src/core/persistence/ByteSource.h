#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where the reader takes its bytes from: a file, or memory in tests.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Copies up to `size` bytes to `out` and returns how many came; fewer only
    // at the end or after a failure (see Error).
    virtual std::size_t Read(std::byte* out, std::size_t size) = 0;
    // Bytes between the read position and the end.
    virtual std::uint64_t BytesLeft() const = 0;
    // Goes back to the first byte; false when that failed.
    virtual bool Rewind() = 0;
    // Why the last read came short of the end, in German; empty when it did not.
    virtual std::string Error() const { return {}; }
};
