#pragma once

#include "holidays/HolidayPresets.h"

#include <array>
#include <vector>

// Whether these are the statutory days of `preset`: its ticks exactly, and of
// the days presets add to the own holidays just those it ticks, ticked (a day
// only a part of a Land keeps counts either way).
bool HasStatutoryDaysOf(const HolidayPreset& preset, const std::array<bool, kHolidayCount>& ticks,
                        const std::vector<OwnHoliday>& own);

// The first preset, in the order of HolidayPresets(), whose statutory days
// these are. Länder with the same statutory days share them, so the first of
// them stands for all.
const HolidayPreset* PresetOfTicks(const std::array<bool, kHolidayCount>& ticks,
                                   const std::vector<OwnHoliday>& own = {});

// The preset whose statutory days the document keeps, for the law check:
// each of its ticks ticked, and each of its lasting own days ticked as an own
// day or as a list entry of that date (one-off days do not decide). Extra
// ticks are what the list is for: of the presets kept, the one that leaves
// the fewest ticked days over wins, the first of equals. nullptr when the
// document keeps no preset's days.
const HolidayPreset* LandOfTicks(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own);

// The days every German Land keeps: the ticks all German presets share.
std::array<bool, kHolidayCount> NationwideHolidayTicks();
// And the own days every German Land keeps besides (a one-off day such as
// 31 October 2017).
std::vector<OwnHoliday> NationwideOwnHolidays();
