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

// The days every German Land keeps: the ticks all German presets share.
std::array<bool, kHolidayCount> NationwideHolidayTicks();
