#pragma once

#include "persistence/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

// Little-endian fields from a ByteSource. Bytes already in memory are parsed
// where they are; others come through a window filled in large reads. The
// first read past the end (or a Fail call) marks the reader failed; from then
// on every read gives zeros, so a caller may check once after a whole section.
class ByteReader {
public:
    explicit ByteReader(ByteSource& source);
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;
    ~ByteReader();

    bool Failed() const { return m_failed; }
    // German reason of the first failure.
    const std::string& Failure() const { return m_failure; }
    void Fail(std::string reason);
    // Fails because the bytes ran out (or the source could not read on).
    void FailAtEnd();

    // No byte left (also after a failure).
    bool AtEnd() const { return BytesLeft() == 0; }
    std::uint64_t BytesLeft() const;
    // Back to the first byte; clears nothing else.
    bool Rewind();

    // `size` contiguous bytes (at most kBufferSize) valid until the next read,
    // or nullptr after failing.
    const std::byte* Take(std::size_t size);

    // Up to `size` contiguous bytes (at most kBufferSize; fewer only at the
    // end) without taking them, valid until the next read: a section whose
    // length is known only while parsing it is parsed in place, checked
    // against the end of this view, and then passed with Skip.
    std::span<const std::byte> Peek(std::size_t size);
    // Passes over `size` bytes that BytesLeft says are there.
    void Skip(std::uint64_t size);
    // Bytes from here on that the source knows to be zeros, to be passed over
    // with Skip without a look (0 while bytes wait in the window).
    std::uint64_t ZerosAhead() const { return m_failed || m_begin != m_end ? 0 : m_source.ZerosAhead(); }

    std::uint8_t ReadByte()
    {
        const std::byte* p = Take(1);
        return p ? static_cast<std::uint8_t>(*p) : 0;
    }
    std::int32_t ReadInt32()
    {
        const std::byte* p = Take(4);
        return p ? static_cast<std::int32_t>(LoadU32(p)) : 0;
    }
    double ReadDouble()
    {
        const std::byte* p = Take(8);
        return p ? LoadDouble(p) : 0.0;
    }

    static char16_t LoadU16(const std::byte* p)
    {
        return static_cast<char16_t>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8);
    }
    static std::uint32_t LoadU32(const std::byte* p)
    {
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    static double LoadDouble(const std::byte* p)
    {
        const std::uint64_t bits = LoadU32(p) | static_cast<std::uint64_t>(LoadU32(p + 4)) << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The window of a source that is not in memory: large enough for any
    // month of a file our writer writes, small against a whole document.
    static constexpr std::size_t kBufferSize = 1024 * 1024;

private:
    bool Fill(std::size_t size);
    void UseMemory();

    ByteSource& m_source;
    std::unique_ptr<std::byte[]> m_window;  // only for sources not in memory
    const std::byte* m_data = nullptr;      // the window or the source's memory
    std::size_t m_begin = 0;                // first unread byte at m_data
    std::size_t m_end = 0;                  // end of the valid bytes at m_data
    bool m_failed = false;
    std::string m_failure;
};
