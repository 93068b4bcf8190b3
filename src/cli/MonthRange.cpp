/*
 * Parses the --month and --year options shared by the commands into a MonthRange and reports bad
 * values in German. ReadMonthRange reads an option together with its value. ParseMonthRange checks
 * the value's form and limits, using ParseWholeNumber for each numeric part.
 */
#include "cli/MonthRange.h"

#include "store/TimeStore.h"

#include <charconv>
#include <ostream>

bool ParseWholeNumber(std::string_view text, int low, int high, int& value)
{
    // from_chars accepts a leading minus, which the range check then rejects for a positive `low`.
    // The whole text must be consumed, so "12a" fails.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
           value <= high;
}

std::optional<MonthRange> ParseMonthRange(std::string_view option, std::string_view value)
{
    MonthRange range;
    if (option == "--year")
        return ParseWholeNumber(value, kFirstYear, kLastYear, range.year) ? std::optional(range) : std::nullopt;
    int month = 0;
    // Exactly seven characters with the dash at index 4. "2024-3" fails, while "2024-03" gives
    // year 2024 and months 3 to 3.
    if (value.size() != 7 || value[4] != '-' ||
        !ParseWholeNumber(value.substr(0, 4), kFirstYear, kLastYear, range.year) ||
        !ParseWholeNumber(value.substr(5), 1, 12, month))
        return std::nullopt;
    range.firstMonth = month;
    range.lastMonth = month;
    return range;
}

bool ReadMonthRange(const std::vector<std::string>& args, std::size_t& i, std::string_view command, std::ostream& err,
                    MonthRange& range)
{
    const std::string& option = args[i];
    // A missing value becomes an empty string, which fails to parse and is reported like any other
    // bad value.
    const std::string value = i + 1 < args.size() ? args[++i] : std::string();
    if (const std::optional<MonthRange> read = ParseMonthRange(option, value)) {
        range = *read;
        return true;
    }
    ReportBadMonthRange(err, command, option, value);
    return false;
}

void ReportBadMonthRange(std::ostream& err, std::string_view command, std::string_view option, std::string_view value)
{
    // The message names a year or a month format according to the option, together with the limits
    // kFirstYear and kLastYear.
    err << "rerareraveded-cli " << command << ": '" << value << "' ist kein "
        << (option == "--year" ? "Jahr JJJJ" : "Monat JJJJ-MM") << " von " << kFirstYear << " bis " << kLastYear
        << "\n";
}
