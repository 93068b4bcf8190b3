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

bool ByteReader::ReadBytes(void* out, std::size_t size)
{
    auto* dst = static_cast<std::byte*>(out);
    if (!m_failed && size > BytesLeft())
        Fail(EndReason(m_source));
    if (m_failed) {
        std::fill_n(dst, size, std::byte{0});
        return false;
    }
    const std::size_t buffered = std::min(size, m_end - m_begin);
    std::copy_n(m_buffer.data() + m_begin, buffered, dst);
    m_begin += buffered;
    std::size_t done = buffered;
    while (done < size) {
        const std::size_t n = m_source.Read(dst + done, size - done);
        if (n == 0) {
            Fail(EndReason(m_source));
            std::fill_n(dst, size, std::byte{0});
            return false;
        }
        done += n;
    }
    return true;
}

bool ByteReader::Skip(std::uint64_t size)
{
    while (size > 0 && !m_failed) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(size, kBufferSize));
        if (!Take(step))
            return false;
        size -= step;
    }
    return !m_failed;
}
