#pragma once

#include "holidays/HolidayList.h"
#include "text/RegionalFormat.h"

#include <array>
#include <string>

// The list texts with this year's dates behind the ticked entries: the text,
// " (", the date in the short date format, ")". "Weihnachten" gets 25 and 26
// December joined by "/", "Advent" the first Advent Sunday only. Unticked
// entries keep their text. `year` is the year of today's date, not of the page.
std::array<std::string, kHolidayCount> RenameFeitertage(const std::array<std::string, kHolidayCount>& texts,
                                                        const std::array<bool, kHolidayCount>& ticks, int year,
                                                        const RegionalFormat& format);
