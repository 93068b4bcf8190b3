#include "persistence/ByteReader.h"

#include <algorithm>
#include <cassert>

namespace {

std::string EndReason(const ByteSource& source)
{
    const std::string error = source.Error();
    return error.empty() ? "sie endet vorzeitig" : "Lesefehler (" + error + ")";
}

}  // namespace

ByteReader::ByteReader(ByteSource& source) : m_source(source), m_buffer(kBufferSize) {}

void ByteReader::Fail(std::string reason)
{
    if (m_failed)
        return;
    m_failed = true;
    m_failure = std::move(reason);
    m_begin = m_end = 0;
}

std::uint64_t ByteReader::BytesLeft() const
{
    return m_failed ? 0 : (m_end - m_begin) + m_source.BytesLeft();
}

bool ByteReader::Rewind()
{
    if (m_failed || !m_source.Rewind())
        return false;
    m_begin = m_end = 0;
    return true;
}

bool ByteReader::Fill(std::size_t size)
{
    assert(size <= kBufferSize);
    if (m_begin + size > kBufferSize) {
        std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_begin),
                  m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end), m_buffer.begin());
        m_end -= m_begin;
        m_begin = 0;
    }
    while (m_end - m_begin < size) {
        const std::size_t n = m_source.Read(m_buffer.data() + m_end, kBufferSize - m_end);
        if (n == 0) {
            Fail(EndReason(m_source));
            return false;
        }
        m_end += n;
    }
    return true;
}

const std::byte* ByteReader::Take(std::size_t size)
{
    if (m_failed || (m_end - m_begin < size && !Fill(size)))
        return nullptr;
    const std::byte* p = m_buffer.data() + m_begin;
    m_begin += size;
    return p;
}
