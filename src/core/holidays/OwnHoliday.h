#pragma once

#include "holidays/IsFeiertag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How an own holiday finds its date in a year.
enum class OwnHolidayKind : std::uint8_t {
    Fixed,       // every year on `day`.`month`.
    FromEaster,  // `easterOffset` days from Easter Sunday
    OneDate,     // once, on `day`.`month`.`firstYear`
};

// A holiday of the user's own, kept below the 30 entries of the holiday list:
// a Land's day the list has no rule for, a one-off day, a company's day off.
// Ticked, it is a holiday like a ticked entry of the list.
struct OwnHoliday {
    std::u16string name;
    OwnHolidayKind kind = OwnHolidayKind::Fixed;
    int month = 1;
    int day = 1;
    int easterOffset = 0;
    // The years it is kept, both included; a one-off day keeps one.
    int firstYear = 2000;
    int lastYear = 2100;
    bool ticked = true;

    // The same day by the same rule, whatever its tick.
    bool SameDay(const OwnHoliday& other) const;
    bool operator==(const OwnHoliday&) const = default;
};

// Days from Easter Sunday that stay within Easter's year whatever its date
// (22 March to 25 April).
constexpr int kMinEasterOffset = -80;
constexpr int kMaxEasterOffset = 250;

// Whether the rule can yield a date: a month and a day that some year has,
// an offset within the limits above, first year not after the last, and one
// year for a one-off day.
bool IsValidOwnHoliday(const OwnHoliday& holiday);

// The date of the holiday in `year`, ticked or not; none outside its years,
// for 29 February of a common year and for an invalid rule.
std::optional<HolidayDate> OwnHolidayDate(const OwnHoliday& holiday, int year);

// Bit d set when day d of the month is a holiday by the list's ticked entries
// or a ticked own entry.
std::uint32_t HolidayDays(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own, int year,
                          int month);

// A date by the list's calendar or an own entry: the day state's holiday.
bool IsHoliday(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own, int year, int month,
               int day);
