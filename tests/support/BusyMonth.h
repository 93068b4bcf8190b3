#pragma once

#include "settings/Settings.h"
#include "store/TimeStore.h"

#include <string>
#include <vector>

// How full a month of the printed-sheet tests is.
struct BusyMonthShape {
    int year = 2026;
    int month = 7;
    int rowsPerDay = 3;  // 1..10, on every day
    // When not 0, the rows shown in all: one on every day, the rest on the
    // latest days, ten a day, so that the month's very last row is shown.
    int shownRows = 0;
    int ticketNames = 5;  // names taken in turn by the rows; 0 none, -1 a name of its own per row
    double marginMm = 15;
    std::int32_t tableFontSize = 8;  // points
};

// A month as a busy user fills it: times in every shown row (three-digit day
// amounts), night work, a vacation, a sick and a free day, vacation earlier in
// the year, signed remarks, tickets and the monthly overtime rule, so that
// every line below the table shows.
struct BusyMonth {
    TimeStore store;
    Settings settings;
    int year = 2026;
    int month = 7;
    std::vector<std::string> ticketNames;  // UTF-8, in order of first appearance
    // The start of each line below the table but the ticket table's, each
    // drawn once.
    std::vector<std::string> summaryLines;
};

BusyMonth MakeBusyMonth(const BusyMonthShape& shape);
