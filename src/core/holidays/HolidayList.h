#pragma once

#include "settings/TSettings.h"

#include <array>
#include <string>
#include <string_view>

// The texts of the 30 holiday list entries by list position, UTF-8, before
// any date is put behind them. The position selects the entry's rule
// (IsFeiertag); the default tick states are TSettings::DefaultHolidayTicks().
const std::array<std::string_view, kHolidayCount>& HolidayNames();

// The same names as strings, the starting texts of the list.
std::array<std::string, kHolidayCount> DefaultHolidayTexts();
