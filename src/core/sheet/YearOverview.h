#pragma once

#include "settings/SettingsVersions.h"
#include "store/TimeStore.h"
#include "text/RegionalFormat.h"

#include <array>

// One line of the year overview: a month's totals as its page shows them.
// Times are in days.
struct YearLine {
    int month = 0;  // 1..12; 0 for the totals line
    double time = 0;
    double amount = 0;
    double overtime = 0;         // what the month's rows added to the account
    double overtimeAccount = 0;  // at month end, carry-over included
    double vacationMonth = 0;    // days taken
    double vacationLeft = 0;     // vacationDaysPerYear - the whole year's vacation
    int sickDays = 0;
    int freeDays = 0;
    double remarkSum = 0;
    double nightTime = 0;
    int lawFindings = 0;  // working-time law findings, when checked
};

struct YearOverview {
    int year = 2000;
    std::array<YearLine, 12> months;
    // Sums of the months; the account is December's (at the end of the year),
    // the vacation left the year's.
    YearLine total;
    bool lawChecked = false;  // the lines carry the law check's findings
};

// The twelve months of `year` (2000..2100) by the month computation alone,
// each with the settings valid in it, without drawing; the format is
// ComputeMonth's.
YearOverview ComputeYear(const TimeStore& store, const SettingsVersions& settings, int year,
                         const RegionalFormat& format);
