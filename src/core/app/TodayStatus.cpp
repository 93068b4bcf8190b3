/*
 * Builds the status-line figures for today from a month computation: the time worked today, the
 * running account and the day's target hours. When today has a pair with a Von and no Bis, the
 * month is recomputed in a copy of the store with that Bis set to the current minute, so the open
 * pair counts as if it ended now. From that point the copy's Bis is moved forward, up to three
 * times, to find the minute the target is reached. TodayStatusText turns the result into the
 * German status line, and DueReminders picks the break and maximum-hours notices from it.
 */
#include "app/TodayStatus.h"

#include "editing/TimeClock.h"
#include "holidays/IsFeiertag.h"
#include "sheet/ComputeMonth.h"
#include "text/TextFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Store times are fractions of a day, so one minute is 1/1440.
constexpr int kMinutesPerDay = 24 * 60;

// The hour wraps at 24, so 1500 gives 25 % 24 = 1 and "01:00".
std::string ClockText(int minute)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60 % 24, minute % 60);
    return text;
}

// All times in days: todayTime sums today's rows, account runs through today, and dayState comes
// from today's last row.
struct DayFigures {
    double todayTime = 0;
    double account = 0;
    int dayState = 0;
};

// The walk stops at the first later row, so rows must come in day order; rows of earlier days add
// only their overtime to the account.
DayFigures FiguresOf(const MonthResult& result, int day)
{
    DayFigures figures;
    // Carry-over is kept in hours and row figures in days: 12 hours become 0.5.
    figures.account = result.carryOverHours / 24;
    for (const RowResult& row : result.rows) {
        if (row.day > day)
            break;
        if (row.hasOvertime)
            figures.account += row.overtime;
        if (row.day == day) {
            figures.todayTime += row.time;
            // With several rows for the day, the last one's state wins.
            figures.dayState = row.dayState;
        }
    }
    return figures;
}

// The month of the open pair with its Bis at `minute`, in a store of that
// month alone: the document's store stays untouched.
class OpenPairProbe {
public:
    // The carry-over is copied with the month, so ComputeMonth on the copy starts from the same
    // account.
    OpenPairProbe(const TimeStore& store, int year, int month, int row, int bisColumn)
        : m_year(year), m_month(month), m_row(row), m_column(bisColumn)
    {
        m_scratch.MutableMonth(year, month) = *store.Month(year, month);
        m_scratch.SetCarryOverHours(year, month, store.CarryOverHours(year, month));
    }
    // Each call overwrites the same Bis cell, so one probe serves any number of minutes. Marking
    // it set with a time code makes ComputeMonth count it.
    MonthResult At(int minute, const Settings& settings, const RegionalFormat& format)
    {
        TimeCell& bis = m_scratch.MutableData(m_year, m_month, m_row, m_column);
        // For example, 990 minutes become 0.6875 of a day.
        bis.time = minute / static_cast<double>(kMinutesPerDay);
        bis.isSet = 1;
        bis.code = kCodeTime;
        return ComputeMonth(m_scratch, settings, m_year, m_month, format);
    }

private:
    TimeStore m_scratch;
    int m_year;
    int m_month;
    int m_row;
    int m_column;
};

}  // namespace

std::optional<TodayStatus> ComputeTodayStatus(const TimeStore& store, const SettingsVersions& versions, WallTime now,
                                              const RegionalFormat& format)
{
    const CalendarDate today = now.date;
    // Outside the store's year range nothing is computed.
    if (today.year < kFirstYear || today.year > kLastYear)
        return std::nullopt;
    const Settings& settings = versions.For(today.year, today.month);
    TodayStatus status;
    const std::optional<StampCell> open = OpenPairOfDay(store, today.year, today.month, today.day);
    if (!open) {
        const DayFigures figures = FiguresOf(ComputeMonth(store, settings, today.year, today.month, format), today.day);
        status.todayTime = figures.todayTime;
        status.account = figures.account;
        status.targetHours = OvertimeThreshold(settings, figures.dayState);
        // The look back to yesterday happens only on a day with no time at all. An open night
        // shift then gives stampedInSince, but adds nothing to today's time.
        if (!DayHasTime(store, today.year, today.month, today.day)) {
            // A night shift of yesterday still open.
            CalendarDate before{today.year, today.month, today.day - 1};
            // Day 1 steps back to the last day of the previous month; 1 January goes to 31
            // December of the year before.
            if (before.day == 0) {
                before.month = today.month == 1 ? 12 : today.month - 1;
                before.year = today.month == 1 ? today.year - 1 : today.year;
                before.day = GetMonthDays(before.year, static_cast<std::uint8_t>(before.month));
            }
            if (before.year >= kFirstYear)
                if (const auto shift = OpenPairOfDay(store, before.year, before.month, before.day))
                    status.stampedInSince = static_cast<int>(std::lround(
                        store.Data(before.year, before.month, shift->row, shift->column).time * kMinutesPerDay));
        }
        return status;
    }

    // Rounded to the nearest minute: 0.3354 of a day gives 482.98, which becomes 483, shown as
    // 08:03.
    const int von = static_cast<int>(
        std::lround(store.Data(today.year, today.month, open->row, open->column).time * kMinutesPerDay));
    status.stampedInSince = von;
    // The Bis is the column right after the open Von.
    OpenPairProbe probe(store, today.year, today.month, open->row, open->column + 1);
    // Before its Von the pair would run over midnight: it counts nothing yet.
    const int until = std::max(now.minute, von);
    DayFigures figures = FiguresOf(probe.At(until, settings, format), today.day);
    status.todayTime = figures.todayTime;
    status.account = figures.account;
    status.targetHours = OvertimeThreshold(settings, figures.dayState);
    // Without a target there is no reached time to look for.
    if (!status.targetHours)
        return status;
    // The day's time grows with the open pair minute for minute once the
    // break is covered; a break that still eats it needs one more look.
    int minute = until;
    // Each look takes the target minus today's time and moves the Bis on by that many minutes. For
    // example, with a target of 8 h, 7.5 h done at 900 (15:00) gives 930; if the break rule then
    // takes 15 more minutes, the next look gives 945.
    for (int look = 0; look < 3; ++look) {
        const double missing = *status.targetHours / 24 - figures.todayTime;
        // Half a minute absorbs the rounding of day fractions.
        if (missing <= 0.5 / kMinutesPerDay) {
            // A target already met at `until` gets no time; only a later minute is reported.
            if (minute > until)
                status.targetReachedAt = minute;
            return status;
        }
        // Taking off 1e-6 keeps 30.0000001 minutes from rounding up to 31.
        minute += static_cast<int>(std::ceil(missing * kMinutesPerDay - 1e-6));
        // When the target falls after midnight, targetReachedAt stays empty.
        if (minute >= kMinutesPerDay)
            return status;
        figures = FiguresOf(probe.At(minute, settings, format), today.day);
    }
    return status;
}

std::string TodayStatusText(const TodayStatus& status)
{
    std::string text;
    if (status.stampedInSince)
        text = "Eingestempelt seit " + ClockText(*status.stampedInSince) + " · ";
    // Stored values are in days, so 24 times them gives hours.
    text += "Heute " + FormatHoursMinutes(24 * status.todayTime) + " Std. · Konto ";
    const std::string account = FormatHoursMinutes(24 * status.account);
    // A zero or positive account gets a "+"; a negative one keeps its own minus.
    text += account.starts_with('-') ? account : "+" + account;
    // Without a reached minute, the plain notice appears once today's hours come within half a
    // minute (1/120 h) of the target.
    if (status.targetReachedAt)
        text += " · Soll erreicht um " + ClockText(*status.targetReachedAt);
    else if (status.targetHours && 24 * status.todayTime + 1.0 / 120 >= *status.targetHours)
        text += " · Soll erreicht";
    return text;
}

std::vector<StampReminder> DueReminders(const TodayStatus& status, int nowMinute, bool youthRule)
{
    std::vector<StampReminder> due;
    if (!status.stampedInSince)
        return due;
    const int since = *status.stampedInSince;
    // A shift over midnight began on the evening before.
    const int stint = (nowMinute - since + kMinutesPerDay) % kMinutesPerDay;
    // Open longer than the longest working day, a pair is no stint but a Gehen
    // forgotten or a Von typed ahead (yesterday's row typed in the morning).
    if (stint >= 6 * 60 && stint < 10 * 60)
        due.push_back(
            {"pause-" + ClockText(since),
             "Seit " + ClockText(since) + " 6 Stunden ohne Pause: nach § 4 ArbZG ist jetzt eine Pause fällig."});
    // The key holds the limit, so the 8 and 10 hour notices are told apart.
    const int limit = youthRule ? 8 : 10;
    // The half-minute margin (0.5/60 h) lets a rounded 9:59.7 count as 10 hours.
    if (24 * status.todayTime + 0.5 / 60 >= limit)
        due.push_back({"limit-" + std::to_string(limit),
                       "Heute " + std::to_string(limit) + " Stunden gearbeitet: die Höchstarbeitszeit ist erreicht."});
    return due;
}
