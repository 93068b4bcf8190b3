#pragma once

#include "holidays/IsFeiertag.h"

#include <optional>
#include <string>
#include <string_view>

// The months a command works on: one month or a whole year.
struct MonthRange {
    int year = 0;
    int firstMonth = 1;
    int lastMonth = 12;

    HolidayDate First() const { return {year, firstMonth, 1}; }
    HolidayDate Last() const { return {year, lastMonth, GetMonthDays(year, static_cast<std::uint8_t>(lastMonth))}; }
};

// The value of "--month" (YYYY-MM) or "--year" (YYYY), within 2000..2100;
// nullopt when it is none.
std::optional<MonthRange> ParseMonthRange(std::string_view option, std::string_view value);
// What is wrong with such a value, in German.
std::string MonthRangeError(std::string_view option, std::string_view value);
