/*
 * Builds a filled month of times, codes, tickets and remarks plus matching settings from a
 * BusyMonthShape, for tests of the printed sheet. It first decides how many rows each day uses,
 * then writes each row through the TimeStore, then adds remarks, a vacation day in the month
 * before and the expected starts of the summary lines. Rows are addressed as 10 * (day - 1) + k,
 * so each day owns a block of ten rows and k counts from the day's first row.
 */
#include "support/BusyMonth.h"

#include "holidays/IsFeiertag.h"

#include <algorithm>
#include <cstdio>

namespace {

// Writes one from/to pair into columns 2*pair and 2*pair+1; hours are divided by 24 so the stored
// value is a fraction of a day, e.g. 12 becomes 0.5.
void SetPair(TimeStore& store, int year, int month, int row, int pair, double from, double to)
{
    store.MutableData(year, month, row, 2 * pair) = {from / 24, 0, 1, kCodeTime};
    store.MutableData(year, month, row, 2 * pair + 1) = {to / 24, 0, 1, kCodeTime};
}

// Marks every time column of the row as set with the same day code, so the row carries a code
// instead of times.
void SetCode(TimeStore& store, int year, int month, int row, DayCode code)
{
    for (int c = 0; c < kTimeColumns; ++c) {
        TimeCell& cell = store.MutableData(year, month, row, c);
        cell.isSet = 1;
        cell.code = code;
    }
}

void SetText(TextCell& cell, const std::string& bytes)
{
    cell.isSet = 1;
    cell.SetText(bytes);
}

}  // namespace

BusyMonth MakeBusyMonth(const BusyMonthShape& shape)
{
    BusyMonth m;
    m.year = shape.year;
    m.month = shape.month;
    Settings& s = m.settings;
    s.pay.hourlyWage = 38.5;
    s.layout.marginMm = shape.marginMm;
    s.fonts.table.size = shape.tableFontSize;
    s.night.enabled = true;
    s.overtime.monthly.enabled = true;

    const int days = GetMonthDays(m.year, static_cast<std::uint8_t>(m.month));
    // Each day has ten rows, hence the clamp to 1..10.
    std::vector<int> rowsOfDay(static_cast<std::size_t>(days), std::clamp(shape.rowsPerDay, 1, 10));
    // Each day keeps one row and the surplus goes to the latest days, at most 9 more each. Example
    // with 31 days and shownRows 50: extra is 19, day 31 gets 9, day 30 gets 9 and day 29 gets 1.
    // A shownRows below the day count leaves one row per day.
    if (shape.shownRows > 0) {
        std::fill(rowsOfDay.begin(), rowsOfDay.end(), 1);
        int extra = shape.shownRows - days;
        for (int day = days; day >= 1 && extra > 0; --day) {
            const int added = std::min(9, extra);
            rowsOfDay[static_cast<std::size_t>(day - 1)] += added;
            extra -= added;
        }
    }

    int ticket = 0;
    for (int day = 1; day <= days; ++day) {
        for (int k = 0; k < rowsOfDay[static_cast<std::size_t>(day - 1)]; ++k) {
            const int row = 10 * (day - 1) + k;
            // Only the first row of days 20, 21 and 22 takes a code: vacation, sick and day off in
            // that order; their later rows still get evening pairs.
            if (k == 0 && (day == 20 || day == 21 || day == 22)) {
                SetCode(m.store, m.year, m.month, row, day == 20 ? kCodeVacation : day == 21 ? kCodeSick : kCodeDayOff);
            } else if (k == 0) {
                // 8 to 12 and 12.5 to 16.75 make 8.25 hours on every other day's first row.
                SetPair(m.store, m.year, m.month, row, 0, 8, 12);
                SetPair(m.store, m.year, m.month, row, 1, 12.5, 16.75);
                if (day == 3)
                    SetPair(m.store, m.year, m.month, row, 2, 20, 23.5);  // night work
            } else {
                // Later rows get a half hour moved a quarter later per row: k = 1 gives 17.25 to
                // 17.75, k = 9 gives 19.25 to 19.75.
                SetPair(m.store, m.year, m.month, row, 0, 17 + 0.25 * k, 17.5 + 0.25 * k);
                m.store.MutableData(m.year, m.month, row, 1).rowShown = 1;
            }
            if (shape.ticketNames != 0) {
                // A negative count numbers every row on its own; a positive one cycles, so with 5
                // the rows take 0..4 again and again.
                const int n = shape.ticketNames < 0 ? ticket++ : ticket++ % shape.ticketNames;
                char name[32];
                std::snprintf(name, sizeof name, "Kundenportal-Wartung-%03d", n + 1);
                // A number equal to the list size is one not seen before, so each name is appended
                // once, in order of first use.
                if (static_cast<int>(m.ticketNames.size()) == n)
                    m.ticketNames.emplace_back(name);
                SetText(m.store.MutableTicket(m.year, m.month, row), name);
            }
        }
    }
    // Rows 10 and 80 are the first rows of days 2 and 9.
    SetText(m.store.MutableRemark(m.year, m.month, 10), "+12,50");
    SetText(m.store.MutableRemark(m.year, m.month, 80), "-3");
    // January wraps to month 12 with the year unchanged; row 40 is the first row of day 5.
    SetCode(m.store, m.year, m.month > 1 ? m.month - 1 : 12, 40, kCodeVacation);

    m.summaryLines = {"Überstunden:",
                      "Summe:",
                      "Urlaubstage dieser Monat:",
                      "Urlaubstage in diesem Jahr bis zu diesem Monat:",
                      "Urlaubstage in diesem Jahr gesamt genommen:",
                      "Resturlaub in diesem Jahr:",
                      "Krankheitstage:",
                      "Freie Tage:",
                      "Nachtstunden:",
                      "Summe der unter Bemerkungen eingegebenen Beträge:"};
    return m;
}
