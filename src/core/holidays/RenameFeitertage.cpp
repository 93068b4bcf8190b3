/*
 * Builds the holiday list's display texts for one year by appending each ticked entry's dates,
 * formatted by FormatShortDate in the given regional format, to its text.
 */
#include "holidays/RenameFeitertage.h"

#include "holidays/IsFeiertag.h"
#include "text/TextFormats.h"

#include <vector>

namespace {

std::string ShortDate(const HolidayDate& date, const RegionalFormat& format)
{
    return FormatShortDate(date.year, date.month, date.day, format);
}

}  // namespace

std::array<std::string, kHolidayCount> RenameFeitertage(const std::array<std::string, kHolidayCount>& texts,
                                                        const std::array<bool, kHolidayCount>& ticks, int year,
                                                        const RegionalFormat& format)
{
    std::array<std::string, kHolidayCount> renamed = texts;
    for (int p = 0; p < kHolidayCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (!ticks[i])
            continue;
        std::vector<HolidayDate> dates = HolidayEntryDates(p, year);
        // The list has room for one Advent Sunday; the first stands for all four.
        if (kHolidayList[i].rule.kind == HolidayRuleKind::Advent)
            dates.resize(1);
        std::string joined;
        // A separator goes before every date but the first, so a single date gets no '/'.
        for (const HolidayDate& date : dates) {
            if (!joined.empty())
                joined += '/';
            joined += ShortDate(date, format);
        }
        renamed[i] = texts[i] + " (" + joined + ")";
    }
    return renamed;
}
