#include "store/TextCell.h"

#include <cstring>

TextCell::TextCell(const TextCell& other) : isSet(other.isSet)
{
    SetText(other.Text());
}

TextCell& TextCell::operator=(const TextCell& other)
{
    isSet = other.isSet;
    SetText(other.Text());
    return *this;
}

void TextCell::SetText(std::string_view bytes)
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
