/*
 * Evaluates the user's own holidays. It checks that a rule can yield a date, finds that date in a
 * given year, and ORs the ticked ones into the list's monthly bitmask from FeiertagDays; IsHoliday
 * reads one day of that combined mask.
 */
#include "holidays/OwnHoliday.h"

bool OwnHoliday::SameDay(const OwnHoliday& other) const
{
    // Copies other and gives it this tick, so the defaulted == compares every other field,
    // including name, offset and years.
    OwnHoliday alike = other;
    alike.ticked = ticked;
    return alike == *this;
}

bool IsValidOwnHoliday(const OwnHoliday& holiday)
{
    if (holiday.firstYear > holiday.lastYear)
        return false;
    switch (holiday.kind) {
        case OwnHolidayKind::Fixed:
            // 29 February counts: leap years have it.
            return holiday.month >= 1 && holiday.month <= 12 && holiday.day >= 1 &&
                   holiday.day <= GetMonthDays(2000, static_cast<std::uint8_t>(holiday.month));
        case OwnHolidayKind::FromEaster:
            // Only the offset is checked; month and day play no part for this kind.
            return holiday.easterOffset >= kMinEasterOffset && holiday.easterOffset <= kMaxEasterOffset;
        case OwnHolidayKind::OneDate:
            // The day is checked against the entry's own year, so 29 February passes only in a
            // leap year.
            return holiday.firstYear == holiday.lastYear && holiday.month >= 1 && holiday.month <= 12 &&
                   holiday.day >= 1 &&
                   holiday.day <= GetMonthDays(holiday.firstYear, static_cast<std::uint8_t>(holiday.month));
    }
    return false;
}

std::optional<HolidayDate> OwnHolidayDate(const OwnHoliday& holiday, int year)
{
    if (year < holiday.firstYear || year > holiday.lastYear || !IsValidOwnHoliday(holiday))
        return std::nullopt;
    if (holiday.kind == OwnHolidayKind::FromEaster) {
        std::uint16_t day = 0;
        std::uint16_t month = 0;
        GetOsterDatum(static_cast<std::uint16_t>(year), holiday.easterOffset, day, month);
        return HolidayDate{year, month, day};
    }
    // A valid Fixed rule for 29 February fails here in a common year, which has no such date.
    if (holiday.day > GetMonthDays(year, static_cast<std::uint8_t>(holiday.month)))
        return std::nullopt;
    return HolidayDate{year, holiday.month, holiday.day};
}

std::uint32_t HolidayDays(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own, int year,
                          int month)
{
    // Starts from the list's mask; own entries OR in their bits, so a day held by both stays one
    // set bit.
    std::uint32_t days = FeiertagDays(ticks, year, month);
    for (const OwnHoliday& holiday : own)
        if (holiday.ticked)
            if (const std::optional<HolidayDate> date = OwnHolidayDate(holiday, year); date && date->month == month)
                days |= 1u << date->day;
    return days;
}

bool IsHoliday(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own, int year, int month,
               int day)
{
    return day >= 0 && day < 32 && (HolidayDays(ticks, own, year, month) >> day & 1u) != 0;
}
