#pragma once

#include <string>
#include <vector>

// DayState of a day: 1 holiday (also on a weekend), else 2 Saturday,
// 3 Sunday, else 0.
enum DayState : int { kWorkingDay = 0, kHoliday = 1, kSaturday = 2, kSunday = 3 };

enum class TimeMark { None, Blue, Green };

// One shown row of a month, computed. Times are in days.
struct RowResult {
    int row = 0;      // store row 0..309
    int day = 1;      // 1..31
    int weekday = 0;  // 0 Monday .. 6 Sunday
    int dayState = kWorkingDay;
    double time = 0;       // after the break, never below 0
    double factor = 1;     // day factor
    double amount = 0;     // premium included
    double nightTime = 0;  // days, sum over the row's pairs
    bool hasOvertime = false;
    double overtime = 0;       // signed change of the account, days
    std::string overtimeText;  // "02:00", "-02:00" or ""
    TimeMark mark = TimeMark::None;
    bool operator==(const RowResult&) const = default;
};

struct TicketTotal {
    std::string name;  // Windows-1252 bytes as stored
    double time = 0;   // days
    bool operator==(const TicketTotal&) const = default;
};

struct MonthTotals {
    double time = 0;    // days
    double amount = 0;  // row amounts with premiums, plus the monthly premium
    bool monthlyRuleFired = false;
    double monthlyExcessHours = 0;  // hours above overtime.monthly.thresholdHours, when the monthly rule fired
    double monthlyPremium = 0;      // overtime.monthly.amountPerHour x excess, already in amount
    double nightTime = 0;           // days
    double remarkSum = 0;
    double vacationMonth = 0;   // days
    double vacationBefore = 0;  // January .. the month before
    double vacationYear = 0;    // all twelve months
    double vacationLeft = 0;    // vacationDaysPerYear - vacationYear
    int sickDays = 0;
    int freeDays = 0;
    bool operator==(const MonthTotals&) const = default;
};

// Everything the page shows of one month, computed without drawing.
struct MonthResult {
    int year = 2000;
    int month = 1;
    int days = 31;
    double carryOverHours = 0;
    std::vector<RowResult> rows;  // shown rows, in row order
    MonthTotals totals;
    double overtimeAccount = 0;        // days, carry-over included
    std::vector<TicketTotal> tickets;  // in order of first appearance
    bool operator==(const MonthResult&) const = default;
};
