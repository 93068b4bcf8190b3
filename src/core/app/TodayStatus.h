#pragma once

#include "app/Platform.h"
#include "settings/SettingsVersions.h"
#include "store/TimeStore.h"
#include "text/RegionalFormat.h"

#include <optional>
#include <string>
#include <vector>

// Today's figures for the status line, from ComputeMonth of today's month; a
// pair stamped in and not out counts as if it ended now.
struct TodayStatus {
    double todayTime = 0;  // days, today's rows after the break rule
    double account = 0;    // days: the month's carry-over and its rows' overtime through today
    // While stamped in: the minute of the Von, today's or an open night
    // shift's of yesterday.
    std::optional<int> stampedInSince;
    // The overtime rules' hours of today, nullopt without a rule for it.
    std::optional<double> targetHours;
    // While stamped in today and below the target: the minute it is reached
    // at, nullopt when that is after midnight.
    std::optional<int> targetReachedAt;
};

// nullopt when `now` lies outside 2000..2100.
std::optional<TodayStatus> ComputeTodayStatus(const TimeStore& store, const SettingsVersions& settings, WallTime now,
                                              const RegionalFormat& format);

// "Heute 6:12 Std. · Konto +12:30 · Soll erreicht um 16:45", and
// "Eingestempelt seit 08:03" in front while stamped in.
std::string TodayStatusText(const TodayStatus& status);

// A notice due while stamped in; `key` names it so it is shown once.
struct StampReminder {
    std::string key;
    std::string text;
};

// At 6 hours since the open pair's Von without a break, and at 10 hours of
// the day (8 with the youth rule). Nothing while not stamped in, nor for a
// pair open 10 hours or more.
std::vector<StampReminder> DueReminders(const TodayStatus& status, int nowMinute, bool youthRule);
