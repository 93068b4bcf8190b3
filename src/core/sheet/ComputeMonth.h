#pragma once

#include "settings/Settings.h"
#include "settings/SettingsVersions.h"
#include "sheet/MonthResult.h"
#include "store/TimeStore.h"
#include "text/RegionalFormat.h"

#include <optional>

// DayState of a date with the holiday ticks and own holidays of the settings.
int GetDayState(const Settings& settings, int year, int month, int day);

// Overtime threshold of a day in hours, nullopt without an overtime rule for
// it: unlike the premium, a holiday or Sunday without a rule of its own falls
// back to the daily rule.
std::optional<double> OvertimeThreshold(const Settings& s, int dayState);

// Computes every shown row of a month (2000..2100), its overtime and the
// month's totals, vacation counts and ticket sums. Pure: reads the store and
// the settings, changes nothing. The format gives the time separator of the
// overtime texts and the decimal separator of the remark numbers.
MonthResult ComputeMonth(const TimeStore& store, const Settings& settings, int year, int month,
                         const RegionalFormat& format);

// Sum of the month time of all 1,212 months, each with the settings valid in
// it, in days.
double SumAllMonths(const TimeStore& store, const SettingsVersions& settings);
