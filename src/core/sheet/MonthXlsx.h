#pragma once

#include "settings/SettingsVersions.h"
#include "sheet/YearOverview.h"
#include "store/TimeStore.h"

#include <string>

// The months `firstMonth` to `lastMonth` (1..12) of `year` (2000..2100) as an
// XLSX workbook that keeps the types a spreadsheet would otherwise guess:
// dates, times of day, durations as [h]:mm that keep whole days, factors and
// amounts as numbers with two decimals, tickets and remarks always as text.
// Each month is a sheet named after it: a bold frozen header, the shown rows
// in page order, the page's "Summe:" row and the lines below it with the
// ticket table. The whole year adds the sheet "Jahr" in front: the year
// page's columns and labels, from `yearPage` when given (with the findings
// of the law check when it ran), else from the store alone. Every value is the one the page shows (amounts to the cent,
// times to the minute).
// Returns the file's bytes; empty, with `error` set (in German), when the
// workbook could not be made.
std::string MonthsXlsx(const TimeStore& store, const SettingsVersions& settings, int year, int firstMonth,
                       int lastMonth, std::string& error, const YearOverview* yearPage = nullptr);
