#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

    // The bytes from the read position to the end when the source holds them
    // in memory already, so that a reader can parse them in place.
    virtual std::optional<std::span<const std::byte>> InMemory() const { return std::nullopt; }
    // How many bytes from the read position are known to be zeros without
    // reading them (the hole of a sparse file); 0 when none are known.
    virtual std::uint64_t ZerosAhead() const { return 0; }
    // Passes over `size` bytes; false when fewer were left or reading failed.
    virtual bool Skip(std::uint64_t size)
    {
        std::byte scratch[4096];
        while (size > 0) {
            const std::size_t n =
                Read(scratch, size < sizeof scratch ? static_cast<std::size_t>(size) : sizeof scratch);
            if (n == 0)
                return false;
            size -= n;
        }
        return true;
    }
};
