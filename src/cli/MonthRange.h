#pragma once

#include "holidays/IsFeiertag.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// Digits only, the whole text, within [low, high].
bool ParseWholeNumber(std::string_view text, int low, int high, int& value);
// The German message for a `value` of `option` that is no month or year.
void ReportBadMonthRange(std::ostream& err, std::string_view command, std::string_view option, std::string_view value);
// The option args[i] ("--month" or "--year") of `command` with its value:
// reads the value into `range` and steps i onto it. False, with a German
// message on `err`, when the value is none or missing.
bool ReadMonthRange(const std::vector<std::string>& args, std::size_t& i, std::string_view command, std::ostream& err,
                    MonthRange& range);
