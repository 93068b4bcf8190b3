#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class TimeStore;

// One text entry ("Ticket" or "Bemerkungen"): Windows-1252 bytes, at most 255.
// With isSet 0 the entry is empty whatever the bytes still hold.
// A text read from a file sits in a text block of its store (one for all
// texts of a month and column); a text set later that does not fit its old
// place gets a block of its own. Copies own their bytes.
struct TextCell {
    static constexpr std::size_t kMaxLength = 255;

    std::uint8_t isSet = 0;

    TextCell() = default;
    TextCell(const TextCell& other);
    TextCell& operator=(const TextCell& other);
    ~TextCell()
    {
        if (m_owned)
            delete[] m_bytes;
    }

    std::string_view Text() const { return {m_bytes, m_length}; }

    // Stores the first 255 bytes of `bytes` (already Windows-1252).
    void SetText(std::string_view bytes);

    // Heap bytes held beyond the cell itself and its store's text blocks.
    std::size_t HeapBytes() const { return m_owned ? m_capacity : 0; }

private:
    friend class TimeStore;

    void Release()
    {
        if (m_owned)
            delete[] m_bytes;
        m_bytes = nullptr;
        m_length = m_capacity = 0;
        m_owned = false;
    }

    char* m_bytes = nullptr;
    std::uint8_t m_length = 0;
    std::uint8_t m_capacity = 0;
    bool m_owned = false;  // m_bytes is this cell's own block, not its store's
};
