#pragma once

#include <cstddef>
#include <string>

// Where the writer puts its bytes: a file, or memory in tests.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Appends all `size` bytes; false when they could not all be written.
    virtual bool Write(const std::byte* data, std::size_t size) = 0;
    // Why the last write failed, in German; empty when nothing failed.
    virtual std::string Error() const { return {}; }
};
