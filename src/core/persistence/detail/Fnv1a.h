#pragma once

#include <cstddef>
#include <cstdint>

namespace detail {

// FNV-1a, 64 bits: a stable hash of bytes, fed in pieces. Not for secrets.
constexpr std::uint64_t kFnv1aStart = 0xcbf29ce484222325u;

inline std::uint64_t Fnv1a(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3u;
    }
    return hash;
}

}  // namespace detail
