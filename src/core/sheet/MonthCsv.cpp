#include "sheet/MonthCsv.h"

#include "sheet/CellTexts.h"
#include "sheet/ComputeMonth.h"
#include "text/CalendarNames.h"
#include "text/CsvField.h"
#include "text/TextFormats.h"

#include <array>
#include <cassert>
#include <string_view>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kHeader = "Datum;Tag;Von;Bis;Von;Bis;Von;Bis;Std;Faktor;Betrag;Ü.Std;Ticket;Bemerkungen";

void AppendMonth(std::string& csv, const TimeStore& store, const Settings& settings, int year, int month)
{
    // The spreadsheet is German whatever the desktop's locale is.
    const RegionalFormat german = RegionalFormat::German();
    const MonthResult result = ComputeMonth(store, settings, year, month, german);
    for (const RowResult& row : result.rows) {
        std::array<std::string, 14> fields;
        fields[0] = FormatShortDate(year, month, row.day, german);
        fields[1] = kWeekdayNames[static_cast<std::size_t>(row.weekday) % kWeekdayNames.size()];
        for (int c = 0; c < kTimeColumns; ++c)
            fields[static_cast<std::size_t>(2 + c)] = TimeCellText(store.Data(year, month, row.row, c), german);
        fields[8] = FormatTimeOfDay(row.time, german);
        fields[9] = FormatTwoDecimals(row.factor, german);
        fields[10] = FormatTwoDecimals(row.amount, german);
        fields[11] = row.hasOvertime ? row.overtimeText : "";
        fields[12] = StoredText(store.Ticket(year, month, row.row));
        fields[13] = StoredText(store.Remark(year, month, row.row));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                csv += ';';
            csv += CsvField(fields[i]);
        }
        csv += "\r\n";
    }
}

}  // namespace

std::string MonthsCsv(const TimeStore& store, const SettingsVersions& settings, int year, int firstMonth, int lastMonth)
{
    assert(year >= kFirstYear && year <= kLastYear && firstMonth >= 1 && lastMonth <= 12);
    std::string csv(kBom);
    csv += kHeader;
    csv += "\r\n";
    for (int month = firstMonth; month <= lastMonth; ++month)
        AppendMonth(csv, store, settings.For(year, month), year, month);
    return csv;
}
