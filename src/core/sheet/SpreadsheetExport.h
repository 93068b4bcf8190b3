#pragma once

#include "settings/SettingsVersions.h"
#include "sheet/YearOverview.h"
#include "store/TimeStore.h"

#include <string>
#include <string_view>

// The two files a month or a year is exported to: CSV, a machine format, and
// XLSX, a workbook that keeps types.
enum class SpreadsheetKind { Csv, Xlsx };

// XLSX for a file name ending in ".xlsx" (any case), CSV for any other.
SpreadsheetKind SpreadsheetKindOf(std::string_view path);

// The file of the months `firstMonth` to `lastMonth` (1..12) of `year`
// (2000..2100), each with the settings valid in it: MonthsCsv or MonthsXlsx,
// the workbook's year sheet from `yearPage` when given. Empty, with `error`
// set (German), when it could not be made.
std::string SpreadsheetBytes(SpreadsheetKind kind, const TimeStore& store, const SettingsVersions& settings, int year,
                             int firstMonth, int lastMonth, std::string& error, const YearOverview* yearPage = nullptr);

// Default file names: "Arbeitszeit_2024-03.csv" for one month (month 1..12),
// "Arbeitszeit_2024.xlsx" for the whole year (month 0).
std::string ExportFileName(int year, int month, SpreadsheetKind kind);
