#pragma once

#include "persistence/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <span>

// Reads from bytes held by the caller, who keeps them alive.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const std::byte> bytes) : m_bytes(bytes) {}

    std::size_t Read(std::byte* out, std::size_t size) override
    {
        const std::size_t n = std::min(size, m_bytes.size() - m_position);
        if (n > 0)
            std::memcpy(out, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    std::uint64_t BytesLeft() const override { return m_bytes.size() - m_position; }
    bool Rewind() override
    {
        m_position = 0;
        return true;
    }
    std::optional<std::span<const std::byte>> InMemory() const override { return m_bytes.subspan(m_position); }
    bool Skip(std::uint64_t size) override
    {
        if (size > BytesLeft())
            return false;
        m_position += static_cast<std::size_t>(size);
        return true;
    }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_position = 0;
};
