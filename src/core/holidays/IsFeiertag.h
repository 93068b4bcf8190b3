#pragma once

#include "settings/TSettings.h"

#include <cstdint>

// A whole-day date.
struct HolidayDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const HolidayDate&) const = default;
};

bool IsSchaltjahr(std::int32_t year);
std::uint8_t GetMonthDays(std::int32_t year, std::uint8_t month);

// Easter Sunday as a day number counted from 1 March (32 is 1 April).
std::int32_t GetOstersonntag(std::int32_t year);
// The date `offset` days from Easter Sunday.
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

// True when the rule of at least one ticked entry of the holiday list yields
// this date.
bool IsFeiertag(const std::array<bool, kHolidayCount>& ticks, std::uint16_t year, std::uint16_t month,
                std::uint16_t day);
