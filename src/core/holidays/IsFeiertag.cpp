/*
 * Computes the dates that the holiday list's rules yield: fixed days, days counted from Easter
 * Sunday, Mother's Day, and the Advent-based Sundays and Buß- und Bettag. Dates become day numbers
 * counted from 1 January 1970 and are converted back, so offsets cross month and year ends by
 * plain addition. FeiertagDays builds one month's bitmask of the ticked entries' days, and
 * IsFeiertag reads one bit of it. HolidayEntryDates gives the dates of a single entry as a list.
 */
#include "holidays/IsFeiertag.h"

#include <cstddef>

namespace {

// Days since 1 January 1970 of a proleptic Gregorian date. 64-bit so that any
// 32-bit year is safe.
std::int64_t DayNumber(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Counts the year from March, so the leap day falls last and month starts follow the 153/5
    // pattern; January and February belong to the previous year. Trace for 1 January 1970: year
    // 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 × 146097 + 135080 − 719468
    // gives 0.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so negative years are shifted first to round the era
    // down.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

HolidayDate DateOfDayNumber(std::int64_t days)
{
    // Inverse of DayNumber: shifts to 1 March of year 0, splits off 400-year eras of 146097 days,
    // then finds the year in the era and a March-based month index mp, where 0 is March and 10 is
    // January.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

HolidayDate AddDays(const HolidayDate& date, std::int64_t days)
{
    return DateOfDayNumber(DayNumber(date.year, date.month, date.day) + days);
}

// GetOsterDatum for any 32-bit year.
HolidayDate OsterDatum(std::int32_t year, std::int32_t offset)
{
    // n counts days with 1 meaning 1 March, and the loops walk one day at a time using
    // GetMonthDays for leap years. Example: 2024 with offset −46 gives n = 31 − 46 = −15, and
    // sixteen steps back from 1 March end on 14 February.
    std::int64_t n = static_cast<std::int64_t>(GetOstersonntag(year)) + offset;
    std::int32_t y = year;
    int month = 3;
    int day = 1;
    while (n > 1) {
        if (day < GetMonthDays(y, static_cast<std::uint8_t>(month))) {
            ++day;
        } else {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++y;
            }
        }
        --n;
    }
    while (n < 1) {
        if (day > 1) {
            --day;
        } else {
            if (--month < 1) {
                month = 12;
                --y;
            }
            day = GetMonthDays(y, static_cast<std::uint8_t>(month));
        }
        ++n;
    }
    return {y, month, day};
}

}  // namespace

bool IsSchaltjahr(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::uint8_t GetMonthDays(std::int32_t year, std::uint8_t month)
{
    static constexpr std::array<std::uint8_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsSchaltjahr(year))
        return 29;
    return kDays[month - 1u];
}

std::int32_t GetOstersonntag(std::int32_t year)
{
    // Gauss's formula in Lichtenberg's form; 64-bit because Year + Year div 4
    // overflows 32 bits near the top of the range.
    const std::int64_t y = year;
    // Traced for 2024: k 20, m 24, s −13, a 10, d 4, r 0, og 25, sz 3, oe 6, giving 31, which is
    // 31 March.
    const std::int64_t k = y / 100;
    const std::int64_t m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
    const std::int64_t s = 2 - (3 * k + 3) / 4;
    const std::int64_t a = y % 19;
    const std::int64_t d = (19 * a + m) % 30;
    const std::int64_t r = d / 29 + (d / 28 - d / 29) * (a / 11);
    const std::int64_t og = 21 + d - r;
    const std::int64_t sz = 7 - (y + y / 4 + s) % 7;
    const std::int64_t oe = 7 - (og - sz) % 7;
    return static_cast<std::int32_t>(og + oe);
}

void GetOsterDatum(std::uint16_t year, std::int32_t offset, std::uint16_t& day, std::uint16_t& month)
{
    const HolidayDate date = OsterDatum(year, offset);
    day = static_cast<std::uint16_t>(date.day);
    month = static_cast<std::uint16_t>(date.month);
}

int WeekdayIndex(int year, int month, int day)
{
    // 1 January 1970 was a Thursday (index 3).
    const std::int64_t index = (DayNumber(year, month, day) + 3) % 7;
    // The remainder is negative for dates before 1970, so 7 is added to keep the result within 0
    // to 6.
    return static_cast<int>(index < 0 ? index + 7 : index);
}

HolidayDate GetAdvent1(int year)
{
    // Weekday of Christmas numbered 2 Monday .. 7 Saturday, with Sunday as 8.
    const int w = WeekdayIndex(year, 12, 25) + 2;
    // Subtracting w + 20 lands on the fourth Sunday before Christmas Day, between 27 November and
    // 3 December. For Christmas on a Monday, w is 2 and Advent 1 is 3 December; for Christmas on a
    // Sunday, w is 8 and it is 27 November.
    return AddDays({year, 12, 25}, -(w + 20));
}

HolidayDate GetAdvent2(int year)
{
    return AddDays(GetAdvent1(year), 7);
}
HolidayDate GetAdvent3(int year)
{
    return AddDays(GetAdvent1(year), 14);
}
HolidayDate GetAdvent4(int year)
{
    return AddDays(GetAdvent1(year), 21);
}
HolidayDate GetTotensonntag(int year)
{
    return AddDays(GetAdvent1(year), -7);
}
HolidayDate GetBussUndBettag(int year)
{
    // Eleven days before Advent 1 is a Wednesday, between 16 and 22 November.
    return AddDays(GetAdvent1(year), -11);
}

int GetMuttertag(int year)
{
    int sundays = 0;
    for (int day = 1; day <= 31; ++day)
        if (WeekdayIndex(year, 5, day) == 6 && ++sundays == 2)
            return day;
    return 0;  // unreachable: every May has five weeks
}

std::vector<HolidayDate> HolidayEntryDates(int position, int year)
{
    // Positions outside the list give an empty result instead of indexing past kHolidayList.
    if (position < 0 || position >= kHolidayCount)
        return {};
    const HolidayRule& rule = kHolidayList[static_cast<std::size_t>(position)].rule;
    switch (rule.kind) {
        case HolidayRuleKind::Fixed:
            return {{year, rule.month, rule.day}};
        case HolidayRuleKind::Easter:
            // This uses the stepping OsterDatum, so an offset reaching past the year's ends yields
            // a date in the neighbouring year.
            return {OsterDatum(year, rule.offset)};
        case HolidayRuleKind::Muttertag:
            return {{year, 5, GetMuttertag(year)}};
        case HolidayRuleKind::BussUndBettag:
            return {GetBussUndBettag(year)};
        case HolidayRuleKind::Totensonntag:
            return {GetTotensonntag(year)};
        case HolidayRuleKind::Advent:
            return {GetAdvent1(year), GetAdvent2(year), GetAdvent3(year), GetAdvent4(year)};
        case HolidayRuleKind::Weihnachten:
            return {{year, 12, 25}, {year, 12, 26}};
    }
    return {};
}

std::uint32_t FeiertagDays(const std::array<bool, kHolidayCount>& ticks, int year, int month)
{
    // Runs for every month drawn and every month the law check reads, so it
    // allocates nothing and finds the Easter and Advent dates once by day
    // arithmetic; the dates equal those of GetOsterDatum's stepping.
    std::uint32_t days = 0;
    // Sets bit date.day only for dates in the requested month; valid days use bits 1 to 31, so bit
    // 0 stays clear.
    const auto add = [&days, month](const HolidayDate& date) {
        if (date.month == month)
            days |= 1u << date.day;
    };
    const auto y = static_cast<std::uint16_t>(year);
    // Easter as a day number is 1 March plus GetOstersonntag − 1, so a result of 31 is 31 March.
    const std::int64_t easter = DayNumber(y, 3, 1) + GetOstersonntag(y) - 1;
    // This matches GetAdvent1 in day numbers: w + 20 with w = WeekdayIndex + 2 equals WeekdayIndex
    // + 22.
    const std::int64_t advent1 = DayNumber(y, 12, 25) - (WeekdayIndex(year, 12, 25) + 22);
    for (std::size_t p = 0; p < kHolidayList.size(); ++p) {
        // Each ticked entry is evaluated whatever month is asked for, and add discards the dates
        // that fall outside it.
        if (!ticks[p])
            continue;
        const HolidayRule& rule = kHolidayList[p].rule;
        switch (rule.kind) {
            case HolidayRuleKind::Fixed:
                add({year, rule.month, rule.day});
                break;
            case HolidayRuleKind::Easter:
                add(DateOfDayNumber(easter + rule.offset));
                break;
            case HolidayRuleKind::Muttertag:
                add({year, 5, GetMuttertag(year)});
                break;
            case HolidayRuleKind::BussUndBettag:
                add(DateOfDayNumber(advent1 - 11));
                break;
            case HolidayRuleKind::Totensonntag:
                add(DateOfDayNumber(advent1 - 7));
                break;
            case HolidayRuleKind::Advent:
                for (int week = 0; week < 4; ++week)
                    add(DateOfDayNumber(advent1 + 7 * week));
                break;
            case HolidayRuleKind::Weihnachten:
                add({year, 12, 25});
                add({year, 12, 26});
                break;
        }
    }
    return days;
}

bool IsFeiertag(const std::array<bool, kHolidayCount>& ticks, std::uint16_t year, std::uint16_t month,
                std::uint16_t day)
{
    // The day < 32 guard keeps the shift below the mask's 32 bits, where a larger shift would be
    // undefined.
    return day < 32 && (FeiertagDays(ticks, year, month) >> day & 1u) != 0;
}
