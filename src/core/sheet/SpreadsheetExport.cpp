#include "sheet/SpreadsheetExport.h"

#include "sheet/MonthCsv.h"
#include "sheet/MonthXlsx.h"

#include <algorithm>
#include <cctype>

SpreadsheetKind SpreadsheetKindOf(std::string_view path)
{
    constexpr std::string_view kXlsx = ".xlsx";
    const bool xlsx = path.size() >= kXlsx.size() &&
                      std::equal(kXlsx.begin(), kXlsx.end(), path.end() - static_cast<std::ptrdiff_t>(kXlsx.size()),
                                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return xlsx ? SpreadsheetKind::Xlsx : SpreadsheetKind::Csv;
}

std::string SpreadsheetBytes(SpreadsheetKind kind, const TimeStore& store, const SettingsVersions& settings, int year,
                             int firstMonth, int lastMonth, std::string& error, const YearOverview* yearPage)
{
    if (kind == SpreadsheetKind::Xlsx)
        return MonthsXlsx(store, settings, year, firstMonth, lastMonth, error, yearPage);
    return MonthsCsv(store, settings, year, firstMonth, lastMonth);
}

std::string ExportFileName(int year, int month, SpreadsheetKind kind)
{
    std::string name = "Arbeitszeit_" + std::to_string(year);
    if (month >= 1 && month <= 12)
        name += (month < 10 ? "-0" : "-") + std::to_string(month);
    return name + (kind == SpreadsheetKind::Xlsx ? ".xlsx" : ".csv");
}
