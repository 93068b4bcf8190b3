#pragma once

#include "persistence/ByteSink.h"

#include <vector>

// Collects the written bytes in memory.
class MemoryByteSink final : public ByteSink {
public:
    bool Write(const std::byte* data, std::size_t size) override
    {
        m_bytes.insert(m_bytes.end(), data, data + size);
        return true;
    }
    const std::vector<std::byte>& Bytes() const { return m_bytes; }
    std::vector<std::byte>& Bytes() { return m_bytes; }

private:
    std::vector<std::byte> m_bytes;
};
