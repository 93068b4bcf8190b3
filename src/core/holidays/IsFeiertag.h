#pragma once

#include "holidays/HolidayList.h"

#include <array>
#include <cstdint>
#include <vector>

// A whole-day date.
struct HolidayDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const HolidayDate&) const = default;
};

bool IsSchaltjahr(std::int32_t year);
// Days of the month; 0 for a month outside 1 to 12.
std::uint8_t GetMonthDays(std::int32_t year, std::uint8_t month);

// Easter Sunday as a day number counted from 1 March (32 is 1 April).
std::int32_t GetOstersonntag(std::int32_t year);
// The date `offset` days from Easter Sunday, found by stepping day by day
// from 1 March; a step past December or before January goes on in the next or
// previous year.
void GetOsterDatum(std::uint16_t year, std::int32_t offset, std::uint16_t& day, std::uint16_t& month);

HolidayDate GetAdvent1(int year);
HolidayDate GetAdvent2(int year);
HolidayDate GetAdvent3(int year);
HolidayDate GetAdvent4(int year);
HolidayDate GetTotensonntag(int year);
HolidayDate GetBussUndBettag(int year);
// The second Sunday of May (8 to 14 May), as its day of May.
int GetMuttertag(int year);

// Weekday of a date, 0 Monday .. 6 Sunday.
int WeekdayIndex(int year, int month, int day);

// Bit d set when the rule of a ticked entry of the holiday list yields day d
// of the month.
std::uint32_t FeiertagDays(const std::array<bool, kHolidayCount>& ticks, int year, int month);

// True when the rule of at least one ticked entry of the holiday list yields
// this date.
bool IsFeiertag(const std::array<bool, kHolidayCount>& ticks, std::uint16_t year, std::uint16_t month,
                std::uint16_t day);

// Every date of `year` that the rule of list entry `position` (0 to 29) yields,
// in order: two for "Weihnachten", four for "Advent", one otherwise; none for
// a position outside the list.
std::vector<HolidayDate> HolidayEntryDates(int position, int year);
