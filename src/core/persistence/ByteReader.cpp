#include "persistence/ByteReader.h"

#include <algorithm>
#include <cassert>

namespace {

// The window of the last reader, for the next one: a fresh megabyte costs
// more page faults than a small document costs to read.
thread_local std::unique_ptr<std::byte[]> t_spareWindow;

}  // namespace

ByteReader::ByteReader(ByteSource& source) : m_source(source)
{
    UseMemory();
}

ByteReader::~ByteReader()
{
    if (m_window && !t_spareWindow)
        t_spareWindow = std::move(m_window);
}

void ByteReader::UseMemory()
{
    if (const std::optional<std::span<const std::byte>> bytes = m_source.InMemory()) {
        m_data = bytes->data();
        m_begin = 0;
        m_end = bytes->size();
        return;
    }
    if (!m_window)
        m_window = t_spareWindow ? std::move(t_spareWindow) : std::make_unique_for_overwrite<std::byte[]>(kBufferSize);
    m_data = m_window.get();
    m_begin = m_end = 0;
}

void ByteReader::Fail(std::string reason)
{
    if (m_failed)
        return;
    m_failed = true;
    m_failure = std::move(reason);
    m_begin = m_end = 0;
}

void ByteReader::FailAtEnd()
{
    const std::string error = m_source.Error();
    Fail(error.empty() ? "sie endet vorzeitig" : "Lesefehler (" + error + ")");
}

std::uint64_t ByteReader::BytesLeft() const
{
    if (m_failed)
        return 0;
    return (m_end - m_begin) + (m_window ? m_source.BytesLeft() : 0);
}

bool ByteReader::Rewind()
{
    if (m_failed || !m_source.Rewind())
        return false;
    UseMemory();
    return true;
}

bool ByteReader::Fill(std::size_t size)
{
    assert(size <= kBufferSize);
    if (!m_window)
        return false;
    if (m_begin + size > kBufferSize) {
        std::copy(m_window.get() + m_begin, m_window.get() + m_end, m_window.get());
        m_end -= m_begin;
        m_begin = 0;
    }
    while (m_end - m_begin < size) {
        // Over known zeros only what is asked for: the rest may be skipped.
        const std::size_t want = m_source.ZerosAhead() > 0 ? size - (m_end - m_begin) : kBufferSize - m_end;
        const std::size_t n = m_source.Read(m_window.get() + m_end, want);
        if (n == 0)
            return false;
        m_end += n;
    }
    return true;
}

const std::byte* ByteReader::Take(std::size_t size)
{
    if (m_failed)
        return nullptr;
    if (m_end - m_begin < size && !Fill(size)) {
        FailAtEnd();
        return nullptr;
    }
    const std::byte* p = m_data + m_begin;
    m_begin += size;
    return p;
}

std::span<const std::byte> ByteReader::Peek(std::size_t size)
{
    if (m_failed)
        return {};
    if (m_end - m_begin < size)
        Fill(std::min<std::uint64_t>(size, BytesLeft()));
    return {m_data + m_begin, std::min(size, m_end - m_begin)};
}

void ByteReader::Skip(std::uint64_t size)
{
    if (m_failed)
        return;
    const std::size_t inHand = m_end - m_begin;
    if (size <= inHand) {
        m_begin += static_cast<std::size_t>(size);
        return;
    }
    m_begin = m_end = 0;
    if (!m_window || !m_source.Skip(size - inHand))
        FailAtEnd();
}
