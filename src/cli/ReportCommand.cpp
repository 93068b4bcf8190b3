/*
 * Prints one month of a document as indented JSON. The output holds each computed row with its
 * time cells, ticket and remark texts and computed values, followed by the month's totals and the
 * time per ticket. RunReport parses FILE and --month, loads the document, picks the settings valid
 * for that month and passes everything to MonthReport. MonthReport calls ComputeMonth once and
 * reads the raw cells, tickets and remarks from the store. Exit codes are 2 for bad arguments, 1
 * when loading fails and 0 otherwise.
 */
#include "cli/Command.h"
#include "cli/MonthRange.h"

#include "cli/LoadDocument.h"
#include "sheet/CellTexts.h"
#include "sheet/ComputeMonth.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <ostream>

namespace {

using Json = nlohmann::ordered_json;

struct ReportArgs {
    std::string file;
    int year = 0;
    int month = 0;
};

// The first argument not starting with "--" is the file, and a --month given last without its
// value is reported as unexpected. Only the first month of a range is used.
std::optional<ReportArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    ReportArgs parsed;
    bool haveMonth = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--month" && i + 1 < args.size()) {
            MonthRange month;
            if (!ReadMonthRange(args, i, "report", err, month))
                return std::nullopt;
            parsed.year = month.year;
            parsed.month = month.firstMonth;
            haveMonth = true;
        } else if (parsed.file.empty() && !args[i].starts_with("--")) {
            parsed.file = args[i];
        } else {
            err << "rerareraveded-cli report: unerwartetes Argument '" << args[i] << "'\n";
            return std::nullopt;
        }
    }
    if (parsed.file.empty() || !haveMonth) {
        err << "Aufruf: rerareraveded-cli report FILE --month YYYY-MM\n";
        return std::nullopt;
    }
    return parsed;
}

// An unset cell becomes JSON null, which keeps an empty text apart from no text. A set text is
// converted from Windows-1252 to UTF-8.
Json TextOrNull(const TextCell& cell)
{
    if (!cell.isSet)
        return nullptr;
    return Win1252ToUtf8(cell.Text());
}

// Any mark other than blue or green comes out as an empty string.
const char* MarkName(TimeMark mark)
{
    switch (mark) {
        case TimeMark::Blue:
            return "blue";
        case TimeMark::Green:
            return "green";
        default:
            return "";
    }
}

Json MonthReport(const TimeStore& store, const Settings& settings, int year, int month, const RegionalFormat& format)
{
    const MonthResult result = ComputeMonth(store, settings, year, month, format);
    Json rows = Json::array();
    for (const RowResult& row : result.rows) {
        Json cells = Json::array();
        for (int c = 0; c < kTimeColumns; ++c)
            cells.push_back(TimeCellText(store.Data(year, month, row.row, c), format));
        // Ticket and remark are null when unset, and overtime_days is null rather than zero when
        // the row has no overtime.
        rows.push_back({{"row", row.row},
                        {"day", row.day},
                        {"weekday", row.weekday},
                        {"day_state", row.dayState},
                        {"cells", std::move(cells)},
                        {"ticket", TextOrNull(store.Ticket(year, month, row.row))},
                        {"remark", TextOrNull(store.Remark(year, month, row.row))},
                        {"time_days", row.time},
                        {"factor", row.factor},
                        {"amount", row.amount},
                        {"overtime_days", row.hasOvertime ? Json(row.overtime) : Json(nullptr)},
                        {"overtime_text", row.overtimeText},
                        {"mark", MarkName(row.mark)}});
    }
    const MonthTotals& t = result.totals;
    Json tickets = Json::array();
    for (const TicketTotal& ticket : result.tickets)
        tickets.push_back({{"name", Win1252ToUtf8(ticket.name)}, {"time_days", ticket.time}});
    // monthly_excess_hours is null unless the monthly rule fired for this month.
    Json totals = {{"time_days", t.time},
                   {"amount", t.amount},
                   {"monthly_excess_hours", t.monthlyRuleFired ? Json(t.monthlyExcessHours) : Json(nullptr)},
                   {"overtime_account_days", result.overtimeAccount},
                   {"night_days", t.nightTime},
                   {"remark_sum", t.remarkSum},
                   {"vacation_month", t.vacationMonth},
                   {"vacation_before", t.vacationBefore},
                   {"vacation_year", t.vacationYear},
                   {"vacation_left", t.vacationLeft},
                   {"sick_days", t.sickDays},
                   {"free_days", t.freeDays},
                   {"tickets", std::move(tickets)}};
    return {{"year", result.year},     {"month", result.month},
            {"days", result.days},     {"carry_over_hours", result.carryOverHours},
            {"rows", std::move(rows)}, {"totals", std::move(totals)}};
}

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<ReportArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    Document document;
    if (!LoadDocumentForCli(parsed->file, document, err))
        return 1;
    // Uses the settings valid for the requested month; dump(2) indents by two spaces.
    out << MonthReport(document.store, document.settings.For(parsed->year, parsed->month), parsed->year, parsed->month,
                       RegionalFormat::German())
               .dump(2)
        << "\n";
    return 0;
}

const CliCommandRegistrar kReport{{"report", "report FILE --month YYYY-MM", RunReport}};

}  // namespace
