#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One text entry ("Ticket" or "Bemerkungen"): Windows-1252 bytes, at most 255.
// With isset 0 the entry is empty whatever the bytes still hold.
// The bytes live in a std::string so that a month block stays small: short
// texts sit inline, only long ones take heap memory.
struct TTextCell {
    static constexpr std::size_t kMaxLength = 255;

    std::uint8_t isset = 0;

    std::string_view Text() const { return m_text; }

    // Stores the first 255 bytes of `bytes` (already Windows-1252).
    void SetText(std::string_view bytes) { m_text.assign(bytes.substr(0, kMaxLength)); }

    // For a reader converting character by character: empties the text and
    // makes room for `count` bytes (capped), then Append adds one byte each,
    // dropping those past the 255th.
    void BeginText(std::size_t count)
    {
        m_text.clear();
        m_text.reserve(std::min(count, kMaxLength));
    }
    void Append(char c)
    {
        if (m_text.size() < kMaxLength)
            m_text.push_back(c);
    }

    // Heap bytes held beyond the cell itself (0 while the text sits inline).
    std::size_t HeapBytes() const
    {
        static const std::size_t inlineCapacity = std::string().capacity();
        return m_text.capacity() > inlineCapacity ? m_text.capacity() + 1 : 0;
    }

private:
    std::string m_text;
};
