#pragma once

#include "holidays/HolidayPresets.h"
#include "settings/TSettings.h"

#include <array>

// The first preset, in the order of HolidayPresets(), whose ticks are exactly
// `ticks`, or nullptr. Länder with the same statutory days share their ticks,
// so the first of them stands for all.
const HolidayPreset* PresetOfTicks(const std::array<bool, kHolidayCount>& ticks);

// The days every German Land keeps: the ticks all German presets share.
std::array<bool, kHolidayCount> NationwideHolidayTicks();
