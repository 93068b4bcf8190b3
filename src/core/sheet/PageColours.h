#pragma once

#include <cstdint>

// The colours of the month page, 0x00BBGGRR. The defaults are the page's
// own look; the screen can give the desktop's instead.
struct PageColours {
    std::uint32_t paper = 0x00FFFFFFu;
    std::uint32_t ink = 0x00000000u;  // texts and rules
    std::uint32_t weekday = 0x00FFFFFFu;
    std::uint32_t weekend = 0x00FFFFFFu;
    std::uint32_t holiday = 0x00FFFFFFu;
    std::uint32_t titleRow = 0x00FFFFFFu;
    std::uint32_t blueMark = 0x00FF0000u;   // RGB 0, 0, 255
    std::uint32_t greenMark = 0x00008000u;  // RGB 0, 128, 0
    std::uint32_t lawMark = 0x000000FFu;    // RGB 255, 0, 0
    std::uint32_t cursor = 0x00000000u;     // the frame of the current cell
    bool operator==(const PageColours&) const = default;
};
