#pragma once

#include "holidays/HolidayList.h"
#include "holidays/OwnHoliday.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

// A day of a Land's law that no entry of the list holds: the preset adds it to
// the own holidays.
struct PresetHoliday {
    std::string_view name;  // UTF-8
    OwnHolidayKind kind;
    int month;
    int day;
    int firstYear;
    int lastYear;
    bool ticked;  // false: kept in a part of the Land only, offered unticked

    OwnHoliday ToOwnHoliday() const;
};

// The statutory public holidays of one German Land or of Austria, as ticks of
// the 30 holiday list entries and the own holidays it adds.
struct HolidayPreset {
    std::string_view code;  // "BY"; the command line's name for it
    std::string_view name;  // "Bayern", as the settings page shows it
    std::array<bool, kHolidayCount> ticks{};
    std::span<const PresetHoliday> own;
    // Days kept only in some communities, and whether the preset ticks them;
    // "" when there are none.
    std::string_view partly;

    // The Land's statutory own holidays (those it ticks).
    std::vector<OwnHoliday> StatutoryOwnHolidays() const;
};

// The 16 Länder in alphabetical order of their full names, then Austria.
std::span<const HolidayPreset> HolidayPresets();

// The preset with this code, in any case ("by" is Bayern), or nullptr.
const HolidayPreset* FindHolidayPreset(std::string_view code);

// Whether some preset adds this day (by its rule, whatever its tick).
bool IsPresetHoliday(const OwnHoliday& holiday);

// The preset's ticks for the list; in `own`, the days any preset added give
// way to this preset's, and the user's own days stay as they are.
void ApplyHolidayPreset(const HolidayPreset& preset, std::array<bool, kHolidayCount>& ticks,
                        std::vector<OwnHoliday>& own);
