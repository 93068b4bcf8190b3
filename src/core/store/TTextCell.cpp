#include "store/TTextCell.h"

#include <algorithm>
#include <cstring>

TTextCell::TTextCell(const TTextCell& other) : isSet(other.isSet)
{
    SetText(other.Text());
}

TTextCell& TTextCell::operator=(const TTextCell& other)
{
    isSet = other.isSet;
    SetText(other.Text());
    return *this;
}

void TTextCell::Reserve(std::size_t size, bool keep)
{
    if (size <= m_capacity)
        return;
    char* bytes = new char[size];
    if (keep && m_length > 0)
        std::memcpy(bytes, m_bytes, m_length);
    if (m_owned)
        delete[] m_bytes;
    m_bytes = bytes;
    m_capacity = static_cast<std::uint8_t>(size);
    m_owned = true;
}

void TTextCell::SetText(std::string_view bytes)
{
    bytes = bytes.substr(0, kMaxLength);
    if (bytes.size() > m_capacity) {
        // `bytes` may be this cell's own text: copy before the old place goes.
        char* fresh = new char[bytes.size()];
        std::memcpy(fresh, bytes.data(), bytes.size());
        if (m_owned)
            delete[] m_bytes;
        m_bytes = fresh;
        m_capacity = static_cast<std::uint8_t>(bytes.size());
        m_owned = true;
    } else if (!bytes.empty()) {
        std::memmove(m_bytes, bytes.data(), bytes.size());
    }
    m_length = static_cast<std::uint8_t>(bytes.size());
}

void TTextCell::BeginText(std::size_t count)
{
    m_length = 0;
    Reserve(std::min(count, kMaxLength), false);
}

void TTextCell::Append(char c)
{
    if (m_length >= kMaxLength)
        return;
    if (m_length == m_capacity)
        Reserve(kMaxLength, true);
    m_bytes[m_length++] = c;
}
