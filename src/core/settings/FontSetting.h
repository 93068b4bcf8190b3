#pragma once

#include <cstdint>
#include <string>

// A font as the document format keeps it. Colours are 0x00BBGGRR, or
// 0xFF0000nn for system colour nn (0xFF000008 is the window-text colour).
struct FontSetting {
    enum Style : std::uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

    std::u16string name;
    std::int32_t size = 8;  // points
    std::uint8_t style = 0;
    std::uint32_t color = 0xFF000008u;
    std::uint8_t charset = 1;         // the Windows "default" character set
    std::uint8_t pitch = 0;           // 0 default, 1 variable, 2 fixed
    std::int32_t pixelsPerInch = 96;  // the resolution the size was taken on

    bool operator==(const FontSetting&) const = default;
};
