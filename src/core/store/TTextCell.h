#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

// One text entry ("Ticket" or "Bemerkungen"): Windows-1252 bytes, at most 255.
// With isset 0 the entry is empty whatever the bytes still hold.
struct TTextCell {
    static constexpr std::size_t kMaxLength = 255;

    std::uint8_t isset = 0;
    std::uint8_t length = 0;
    char chars[kMaxLength] = {};

    std::string_view Text() const { return {chars, length}; }

    // Stores the first 255 bytes of `bytes` (already Windows-1252).
    void SetText(std::string_view bytes)
    {
        length = static_cast<std::uint8_t>(std::min(bytes.size(), kMaxLength));
        std::copy_n(bytes.data(), length, chars);
    }
};
