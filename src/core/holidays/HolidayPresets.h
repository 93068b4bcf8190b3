#pragma once

#include "holidays/HolidayList.h"

#include <array>
#include <span>
#include <string_view>

// The statutory public holidays of one German Land or of Austria, as ticks of
// the 30 holiday list entries.
struct HolidayPreset {
    std::string_view code;  // "BY"; the command line's name for it
    std::string_view name;  // "Bayern", as the settings page shows it
    std::array<bool, kHolidayCount> ticks{};
    // Statutory days that no list entry holds, "" when there are none.
    std::string_view notInList;
    // Days kept only in some communities, and whether the preset ticks them;
    // "" when there are none.
    std::string_view partly;
};

// The 16 Länder in alphabetical order of their full names, then Austria.
std::span<const HolidayPreset> HolidayPresets();

// The preset with this code (exact, upper case), or nullptr.
const HolidayPreset* FindHolidayPreset(std::string_view code);
