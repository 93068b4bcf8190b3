/*
 * Exports a stored document to an .xlsx workbook through the command-line tool and compares the
 * workbook with the tool's JSON `report` and `year` output. The fixture builds one document with
 * March and July 2024 data and overtime, pay and night settings, saved in a temporary folder. Each
 * test runs `export`, and an embedded Python script reads the workbook back into JSON. Small
 * helpers look cells up in that JSON and compare their kind, value and number format. Other
 * helpers turn the report's raw day fractions into what the page shows, so each cell must hold the
 * page's rounded value.
 */
#include "core/persistence/TempFolder.h"
#include "persistence/OptionsFile.h"
#include "text/TextFormats.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// `export … --out X.xlsx`, read back by a spreadsheet library (Debian's
// python3-openpyxl) and compared cell by cell with `report` and `year`.
namespace {

using Json = nlohmann::json;

// Every sheet of a workbook: its name, frozen cell, column widths and cells
// by row (1-based) and column letter. Dates, times and durations come back
// as their serial numbers in days.
constexpr const char* kDumpWorkbook = R"(
import datetime, json, sys
import openpyxl
from openpyxl.utils.datetime import to_excel
sheets = []
for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:
    rows = {}
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                continue
            if isinstance(v, str):
                kind = 'text'
            elif isinstance(v, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
                kind, v = 'serial', to_excel(v)
            else:
                kind = 'number'
            rows.setdefault(str(c.row), {})[c.column_letter] = {
                'kind': kind, 'value': v, 'format': c.number_format, 'bold': bool(c.font.b)}
    widths = {k: d.width for k, d in ws.column_dimensions.items()}
    sheets.append({'name': ws.title, 'freeze': ws.freeze_panes, 'widths': widths, 'rows': rows})
print(json.dumps(sheets))
)";

// Stores `hours` as a fraction of a day, the unit time cells hold: 18.25 hours becomes 18.25 / 24
// ≈ 0.7604.
void SetTime(TimeStore& store, int month, int row, int column, double hours)
{
    store.MutableData(2024, month, row, column) = {hours / 24, 0, 1, kCodeTime};
}

// Marks the text cell as entered and stores the given bytes; the fixture uses it for tickets and
// remarks alike.
void SetText(TextCell& cell, std::string_view bytes)
{
    cell.isSet = 1;
    cell.SetText(bytes);
}

// A day serial of the spreadsheets: days since 30 December 1899.
double DateSerial(int month, int day)
{
    static const int kDaysBefore[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};  // 2024, a leap year
    // For 4 March: 45292 + 60 + 4 − 1 = 45355; month must be 1 to 12, as it indexes the table
    // unchecked.
    return 45292 + kDaysBefore[month - 1] + day - 1;  // 1 January 2024 is 45292
}

// The page's texts as numbers: what each cell must hold.
double PageAmount(double value)
{
    // Formats the value as the German page does and parses it back, so the expected value carries
    // the page's rounding: a page text of "12,35" yields 12.35.
    std::string text = FormatTwoDecimals(value, RegionalFormat::German());
    // std::stod reads a dot, not a comma, as the decimal point here.
    text[text.find(',')] = '.';
    return std::stod(text);
}
double PageGeneral(double value)
{
    // General output may have no decimals, for example a whole number of vacation days, so the
    // comma is replaced only when present.
    std::string text = FormatGeneral(value, RegionalFormat::German());
    if (const auto comma = text.find(','); comma != std::string::npos)
        text[comma] = '.';
    return std::stod(text);
}
// "hh:nn" of a row, whole days kept: minutes cut.
double RowMinutes(double days)
{
    // Goes through whole milliseconds so that float noise cannot drop a minute, then truncates the
    // minutes of the magnitude and restores the sign: −0.25 days is 21,600,000 ms, 360 minutes,
    // −0.25 again, while 90.5 minutes gives 90 and −90.5 gives −90, not −91.
    return std::copysign(std::floor(std::nearbyint(std::fabs(days) * 86'400'000) / 60'000), days) / 1440;
}
// "H:MM" of a sum: minutes rounded.
double SumMinutes(double days)
{
    // Rounds to the nearest minute, halves away from zero as std::lround does: half a minute
    // becomes one minute.
    return static_cast<double>(std::lround(days * 1440)) / 1440;
}

// Builds and saves m.stz afresh for each test in its own temporary folder; a test that changes the
// store must save again before exporting.
class XlsxExportTest : public ::testing::Test {
protected:
    // March 2024 (the 4th is a Monday): a carry-over, overtime taken back,
    // a 24-hour vacation day, night work, the monthly rule, and texts a
    // spreadsheet would turn into numbers, dates or formulas.
    void SetUp() override
    {
        // The readback needs python3 with openpyxl; without it every test of this fixture is
        // skipped rather than failed.
        if (RunShell("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null").exitCode != 0)
            GTEST_SKIP() << "python3-openpyxl is not installed";
        // Switches on each rule that the month sheet's block below the table shows: daily and
        // monthly overtime, shortfall deduction, pay, vacation hours per day and night work.
        m_settings.overtime.daily.enabled = true;
        m_settings.overtime.deductShortfall = true;
        m_settings.overtime.monthly.enabled = true;
        m_settings.overtime.monthly.thresholdHours = 20;
        m_settings.pay.hourlyWage = 38.5;
        m_settings.pay.vacationDayHours = 24;
        m_settings.night.enabled = true;
        // March starts with 1.5 hours carried over, which the account total on the "Summe:" line
        // includes.
        m_store.SetCarryOverHours(2024, 3, 1.5);
        // Row 30 is day 4's first row, at ten rows to a day: 08:00 to 18:15, with a number-like
        // ticket and a formula-like remark.
        SetTime(m_store, 3, 30, 0, 8);
        SetTime(m_store, 3, 30, 1, 18.25);
        SetText(m_store.MutableTicket(2024, 3, 30), "0815");
        SetText(m_store.MutableRemark(2024, 3, 30), "=HYPERLINK(\"x\")");
        // Row 31, day 4's first extra row, runs 13:00 to 15:00; setting rowShown on its column-1
        // cell draws it, so it gets a sheet row of its own.
        SetTime(m_store, 3, 31, 0, 13);
        SetTime(m_store, 3, 31, 1, 15);
        m_store.MutableData(2024, 3, 31, 1).rowShown = 1;
        SetText(m_store.MutableTicket(2024, 3, 31), "1E5");
        SetText(m_store.MutableRemark(2024, 3, 31), "+12,50");
        // A vacation code in every time column of row 40 makes day 5 a vacation day, counted at
        // the 24 hours set above.
        for (int c = 0; c < kTimeColumns; ++c)
            m_store.MutableData(2024, 3, 40, c) = {0, 0, 1, kCodeVacation};
        SetText(m_store.MutableRemark(2024, 3, 40), "12.03.");
        // Day 6 runs 18:00 to 23:30 and repeats ticket 0815, so the ticket block has two entries
        // and one of them sums two rows.
        SetTime(m_store, 3, 50, 0, 18);
        SetTime(m_store, 3, 50, 1, 23.5);
        SetText(m_store.MutableTicket(2024, 3, 50), "0815");
        // The remark starts with a byte in the store's Windows-1252 encoding; sheet row 8 expects
        // it converted for the workbook.
        SetText(m_store.MutableRemark(2024, 3, 50), "\x80 5,00");
        // July's 22:00 to 06:00 crosses midnight and gives the year sheet night hours outside
        // March.
        SetTime(m_store, 7, 0, 0, 22);
        SetTime(m_store, 7, 0, 1, 6);
        const WriteResult written =
            SaveDocumentFile(m_folder.Path("m.stz"), SettingsVersions(m_settings), m_store, PrinterCodes{});
        ASSERT_TRUE(written.ok) << written.message;
    }

    // The saved document's path, quoted for the shell.
    std::string File() const { return Quote(m_folder.Path("m.stz")); }

    // The sheets of an exported workbook, read back.
    Json Export(const std::string& range, const std::string& name)
    {
        const std::string out = m_folder.Path(name);
        // stderr is merged into the output so that a failing export shows its message in the
        // assertion.
        const CliRun run = RunCli("export " + File() + " " + range + " --out " + Quote(out), "2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        // Each call rewrites dump.py and runs it with the workbook path as its only argument; the
        // sheets come back as the JSON the script prints.
        std::ofstream(m_folder.Path("dump.py")) << kDumpWorkbook;
        const CliRun dump = RunShell("/usr/bin/python3 " + Quote(m_folder.Path("dump.py")) + " " + Quote(out));
        EXPECT_EQ(dump.exitCode, 0);
        return Json::parse(dump.out);
    }

    Json Report(int month) const
    {
        // Sixteen bytes hold "2024-MM" with room to spare; month 3 becomes "2024-03".
        char arg[16];
        std::snprintf(arg, sizeof arg, "2024-%02d", month);
        return Json::parse(RunCli("report " + File() + " --month " + arg).out);
    }

    TempFolder m_folder;
    Settings m_settings;
    TimeStore m_store;
};

// The cell at `column` of `row`, or an empty object.
const Json& Cell(const Json& sheet, int row, const char* column)
{
    // A static empty object lets the returned reference outlive the call; a missing cell then
    // fails the Expect helpers through their default kind.
    static const Json kNone = Json::object();
    // Row keys are strings, because the Python script writes JSON object keys.
    const Json& rows = sheet["rows"];
    const auto r = rows.find(std::to_string(row));
    if (r == rows.end() || !r->contains(column))
        return kNone;
    return (*r)[column];
}

void ExpectText(const Json& cell, const std::string& text)
{
    EXPECT_EQ(cell.value("kind", ""), "text") << cell.dump();
    EXPECT_EQ(cell.value("value", ""), text) << cell.dump();
}

void ExpectSerial(const Json& cell, double days, const std::string& format)
{
    EXPECT_EQ(cell.value("kind", ""), "serial") << cell.dump();
    // The −1e9 default makes a missing value fail instead of matching zero.
    EXPECT_NEAR(cell.value("value", -1e9), days, 1e-9) << cell.dump();
    EXPECT_EQ(cell.value("format", ""), format) << cell.dump();
}

void ExpectNumber(const Json& cell, double value, const std::string& format = "0.00")
{
    EXPECT_EQ(cell.value("kind", ""), "number") << cell.dump();
    EXPECT_NEAR(cell.value("value", -1e9), value, 1e-9) << cell.dump();
    EXPECT_EQ(cell.value("format", ""), format) << cell.dump();
}

}  // namespace

TEST_F(XlsxExportTest, MonthSheetHoldsTheReportInTypedCells)
{
    const Json book = Export("--month 2024-03", "Arbeitszeit_2024-03.XLSX");
    // A month export holds one sheet, named after the month and frozen below the header row.
    ASSERT_EQ(book.size(), 1u);
    const Json& sheet = book[0];
    EXPECT_EQ(sheet["name"], "März");
    EXPECT_EQ(sheet["freeze"], "A2");
    const char* const columns[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"};
    const char* const titles[] = {"Datum", "Tag", "Von",    "Bis",    "Von",          "Bis",    "Von",
                                  "Bis",   "Std", "Faktor", "Betrag", "\xC3\x9C.Std", "Ticket", "Bemerkungen"};
    // The 14 headers, A to N, must each be bold text.
    for (int c = 0; c < 14; ++c) {
        ExpectText(Cell(sheet, 1, columns[c]), titles[c]);
        EXPECT_TRUE(Cell(sheet, 1, columns[c]).value("bold", false)) << titles[c];
    }

    const Json report = Report(3);
    const Json& rows = report["rows"];
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const std::string hours = "[h]:mm;-[h]:mm";
    int r = 2;
    // Sheet rows follow the report's rows in order from row 2, so r advances with each report row.
    for (const Json& row : rows) {
        SCOPED_TRACE("row " + std::to_string(row["row"].get<int>()));
        // The date is a real date serial: the 4th of March expects 45355 with format dd.mm.yyyy.
        ExpectSerial(Cell(sheet, r, "A"), DateSerial(3, row["day"]), "dd.mm.yyyy");
        ExpectText(Cell(sheet, r, "B"), kDays[row["weekday"].get<int>()]);
        for (std::size_t c = 0; c < 6; ++c) {
            // The report's six time cells map to columns C to H: an empty one has no cell, a time
            // becomes a time-of-day serial, and anything else, such as a code letter, stays text.
            const std::string shown = row["cells"][c];
            const Json& cell = Cell(sheet, r, columns[2 + c]);
            if (shown.empty()) {
                EXPECT_TRUE(cell.empty()) << cell.dump();
            } else if (shown.find(':') != std::string::npos) {
                // Reads "hh:mm" by position: "18:15" is (18·60 + 15) / 1440 ≈ 0.7604.
                const double day = (std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3))) / 1440.0;
                ExpectSerial(cell, day, "hh:mm");
            } else {
                ExpectText(cell, shown);
            }
        }
        // Row times use truncated minutes and sums use rounded ones; see RowMinutes and
        // SumMinutes.
        ExpectSerial(Cell(sheet, r, "I"), RowMinutes(row["time_days"]), hours);
        ExpectNumber(Cell(sheet, r, "J"), PageAmount(row["factor"]));
        ExpectNumber(Cell(sheet, r, "K"), PageAmount(row["amount"]));
        // A row with no overtime text must have no L cell at all, not a zero.
        if (row["overtime_text"] == "")
            EXPECT_TRUE(Cell(sheet, r, "L").empty());
        else
            ExpectSerial(Cell(sheet, r, "L"), RowMinutes(row["overtime_days"]), hours);
        // Ticket and remark are text cells only where the report has them; a null field means no
        // cell.
        for (const auto& [column, field] : {std::pair{"M", "ticket"}, std::pair{"N", "remark"}}) {
            if (row[field].is_null())
                EXPECT_TRUE(Cell(sheet, r, column).empty());
            else
                ExpectText(Cell(sheet, r, column), row[field]);
        }
        ++r;
    }
    // The rows a spreadsheet used to get wrong: texts stay as typed, the
    // 24-hour vacation day keeps its day, overtime taken back stays negative.
    ExpectText(Cell(sheet, 5, "M"), "0815");
    // Days 1 to 3 take sheet rows 2 to 4, day 4's first row is row 5 and its extra row is row 6,
    // so days 5 and 6 fall on rows 7 and 8.
    ExpectText(Cell(sheet, 5, "N"), "=HYPERLINK(\"x\")");
    ExpectText(Cell(sheet, 6, "M"), "1E5");
    // Day 4's extra row holds −6 hours of overtime, kept negative through the format's second
    // section.
    ExpectSerial(Cell(sheet, 6, "L"), -6.0 / 24, hours);
    ExpectText(Cell(sheet, 7, "C"), "U");
    // The vacation day's time is exactly 1.0 days, the 24 vacation hours set in SetUp.
    ExpectSerial(Cell(sheet, 7, "I"), 1, hours);
    ExpectText(Cell(sheet, 7, "N"), "12.03.");
    ExpectText(Cell(sheet, 8, "N"), "\xE2\x82\xAC 5,00");

    // The page's block below the table: the monthly rule, "Summe:" with the
    // premium in its amount and the account, the lines, the tickets.
    const Json& totals = report["totals"];
    // The block starts right below the last table row.
    ExpectText(Cell(sheet, r, "A"),
               "\xC3\x9C"
               "berstunden:");
    ExpectNumber(Cell(sheet, r, "I"), PageAmount(totals["monthly_excess_hours"]));
    // K holds five times the excess hours, rounded to two decimals after multiplying.
    ExpectNumber(Cell(sheet, r, "K"), PageAmount(5 * totals["monthly_excess_hours"].get<double>()));
    ++r;
    ExpectText(Cell(sheet, r, "A"), "Summe:");
    EXPECT_TRUE(Cell(sheet, r, "A").value("bold", false));
    ExpectSerial(Cell(sheet, r, "I"), SumMinutes(totals["time_days"]), hours);
    ExpectNumber(Cell(sheet, r, "K"), PageAmount(totals["amount"]));
    ExpectSerial(Cell(sheet, r, "L"), SumMinutes(totals["overtime_account_days"]), hours);
    // Skips one blank row after "Summe:".
    r += 2;
    // The second line adds March's own vacation days to those of the months before March.
    const double vacationSoFar = totals["vacation_before"].get<double>() + totals["vacation_month"].get<double>();
    const std::vector<std::pair<std::string, double>> lines = {
        {"Urlaubstage dieser Monat:", totals["vacation_month"]},
        {"Urlaubstage in diesem Jahr bis zu diesem Monat:", vacationSoFar},
        {"Urlaubstage in diesem Jahr gesamt genommen:", totals["vacation_year"]},
        {"Resturlaub in diesem Jahr:", totals["vacation_left"]},
    };
    // These four lines use the General format, so whole days show no decimals.
    for (const auto& [label, value] : lines) {
        ExpectText(Cell(sheet, r, "A"), label);
        ExpectNumber(Cell(sheet, r, "I"), PageGeneral(value), "General");
        ++r;
    }
    ExpectText(Cell(sheet, r, "A"), "Nachtstunden:");
    ExpectSerial(Cell(sheet, r, "I"), SumMinutes(totals["night_days"]), hours);
    ++r;
    ExpectText(Cell(sheet, r, "A"), "Summe der unter Bemerkungen eingegebenen Betr\xC3\xA4ge:");
    ExpectNumber(Cell(sheet, r, "I"), PageGeneral(totals["remark_sum"]), "General");
    // One more blank row before the ticket table.
    r += 2;
    ExpectText(Cell(sheet, r, "A"), "Ticket");
    ExpectText(Cell(sheet, r, "I"), "Gesamtzeit");
    ++r;
    // Two tickets: 0815 on days 4 and 6, and 1E5 on day 4's extra row.
    ASSERT_EQ(totals["tickets"].size(), 2u);
    for (const Json& ticket : totals["tickets"]) {
        ExpectText(Cell(sheet, r, "A"), ticket["name"]);
        ExpectSerial(Cell(sheet, r, "I"), SumMinutes(ticket["time_days"]), hours);
        ++r;
    }
    // r is one past the last ticket row, so the sheet spans r − 1 rows; the two blank rows have no
    // cells and the dump leaves them out.
    EXPECT_EQ(sheet["rows"].size(), static_cast<std::size_t>(r - 1 - 2));  // two blank rows

    // Every column is as wide as its widest table text.
    for (int row = 1; row <= 1 + static_cast<int>(rows.size()); ++row)
        for (const char* column : columns) {
            // Only the header and table rows are checked, not the block below.
            const Json& cell = Cell(sheet, row, column);
            if (cell.value("kind", "") != "text")
                continue;
            const std::string text = cell["value"];
            // Counts UTF-8 code points by skipping continuation bytes, whose top bits are 10, so a
            // two-byte letter counts once.
            const auto codePoints = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
            // A column without a width entry reads as 0 and fails for any non-empty text.
            EXPECT_GE(sheet["widths"].value(column, 0.0), static_cast<double>(codePoints)) << column << row;
        }
}

TEST_F(XlsxExportTest, YearIsItsOverviewAndTwelveMonthSheets)
{
    const Json book = Export("--year 2024", "Arbeitszeit_2024.xlsx");
    // A year export holds the year sheet first, then one sheet per month.
    ASSERT_EQ(book.size(), 13u);
    const char* const names[] = {"Jahr", "Januar", "Februar",   "M\xC3\xA4rz", "April",    "Mai",     "Juni",
                                 "Juli", "August", "September", "Oktober",     "November", "Dezember"};
    // Index 0 is the year sheet, so month m sits at index m under names[m]; March is book[3].
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_EQ(book[i]["name"], names[i]);
    // The month sheets are those of a month's export.
    EXPECT_EQ(book[3]["rows"], Export("--month 2024-03", "maerz.xlsx")[0]["rows"]);

    const Json& sheet = book[0];
    EXPECT_EQ(sheet["freeze"], "A2");
    // The year page's columns and labels; "Hinweise" only where the law
    // check ran, which the command line does not.
    const char* const titles[] = {"Monat",
                                  "Std",
                                  "Betrag",
                                  "Überstunden",
                                  "Überstunden-Konto",
                                  "Urlaub genommen",
                                  "Resturlaub",
                                  "Krankheitstage",
                                  "Freie Tage",
                                  "Nachtstunden",
                                  "Summe der Bemerkungen"};
    // Headers run from A to K, one per title; each letter is built as a one-character string from
    // 'A' + c.
    for (std::size_t c = 0; c < std::size(titles); ++c)
        ExpectText(Cell(sheet, 1, std::string(1, static_cast<char>('A' + c)).c_str()), titles[c]);
    EXPECT_TRUE(Cell(sheet, 1, "L").empty());
    // The year command's JSON lists the months in order, at index month − 1.
    const Json year = Json::parse(RunCli("year " + File() + " --year 2024").out);
    const std::string hours = "[h]:mm;-[h]:mm";
    double time = 0;
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        const Json& line = year["months"][static_cast<std::size_t>(month - 1)];
        // Row 1 is the header, so month m is on sheet row m + 1 and the totals are on row 14.
        const int r = month + 1;
        ExpectText(Cell(sheet, r, "A"), names[month]);
        ExpectSerial(Cell(sheet, r, "B"), SumMinutes(line["time_days"]), hours);
        ExpectNumber(Cell(sheet, r, "C"), PageAmount(line["amount"]));
        ExpectSerial(Cell(sheet, r, "D"), SumMinutes(line["overtime_days"]), hours);
        ExpectSerial(Cell(sheet, r, "E"), SumMinutes(line["overtime_account_days"]), hours);
        ExpectNumber(Cell(sheet, r, "F"), PageGeneral(line["vacation_month"]), "General");
        // Sick days are whole numbers and are compared raw, in General format.
        ExpectNumber(Cell(sheet, r, "H"), line["sick_days"], "General");
        ExpectSerial(Cell(sheet, r, "J"), SumMinutes(line["night_days"]), hours);
        // The raw day fractions are summed and rounded once, so the total is the rounded sum, not
        // the sum of twelve rounded months.
        time += line["time_days"].get<double>();
    }
    ExpectText(Cell(sheet, 14, "A"), "Summe");
    EXPECT_TRUE(Cell(sheet, 14, "A").value("bold", false));
    ExpectSerial(Cell(sheet, 14, "B"), SumMinutes(time), hours);
    // The account of the totals line is December's, the year's end, and says so.
    const Json& account = Cell(sheet, 14, "E");
    EXPECT_NEAR(account.value("value", -1e9), SumMinutes(year["months"][11]["overtime_account_days"]), 1e-9)
        << account.dump();
    // Both sections of the number format carry a text prefix, so the cell stays a number while
    // naming the date its account refers to.
    EXPECT_EQ(account.value("format", ""), R"("Stand 31.12.: "[h]:mm;"Stand 31.12.: "-[h]:mm)");
}

// A spreadsheet reads "_x0041_" in a text as "A": typed texts that look like
// such an escape must reach it with their underscore escaped.
TEST_F(XlsxExportTest, TextsThatLookLikeEscapesComeBackAsTyped)
{
    // May's row 0 gets one exact escape look-alike and a remark mixing an upper-case X, a code too
    // short to be one, and doubled underscores.
    SetText(m_store.MutableTicket(2024, 5, 0), "_x0041_");
    SetText(m_store.MutableRemark(2024, 5, 0), "a_X00e4_b _x12_ __x0041__");
    // The fixture's file is saved again so that the export sees these texts.
    ASSERT_TRUE(SaveDocumentFile(m_folder.Path("m.stz"), SettingsVersions(m_settings), m_store, PrinterCodes{}).ok);
    const std::string out = m_folder.Path("mai.xlsx");
    ASSERT_EQ(RunCli("export " + File() + " --month 2024-05 --out " + Quote(out)).exitCode, 0);
    // The raw shared-strings XML is read from the zip, because openpyxl would unescape what is
    // stored there and hide the difference.
    const CliRun strings = RunShell(
        "/usr/bin/python3 -c 'import sys, zipfile; "
        "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(\"xl/sharedStrings.xml\")"
        ".decode())' " +
        Quote(out));
    ASSERT_EQ(strings.exitCode, 0);
    // The underscore opening an escape look-alike is written as _x005F_, the escape of an
    // underscore itself.
    EXPECT_NE(strings.out.find(">_x005F_x0041_<"), std::string::npos) << strings.out;
    // Upper-case X is escaped too, "_x12_" with only two hex digits is left alone, and in
    // "__x0041__" only the underscore right before x is escaped.
    EXPECT_NE(strings.out.find(">a_x005F_X00e4_b _x12_ __x005F_x0041__<"), std::string::npos) << strings.out;
}

TEST_F(XlsxExportTest, NoRoomForTheWorkbookIsReportedAndWritesNothing)
{
    const std::string out = m_folder.Path("x.xlsx");
    // TMPDIR names a folder that does not exist, so the export fails before writing its output;
    // RunShell sets that variable for this one call.
    const CliRun run = RunShell("TMPDIR=" + Quote(m_folder.Path("fehlt")) + " '" + RERA_CLI_PATH + "' export " +
                                File() + " --month 2024-03 --out " + Quote(out) + " 2>&1");
    // Exit code 1 marks a failed run, apart from the 2 the year command gives for bad arguments.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Die Arbeitsmappe kann nicht angelegt werden"), std::string::npos) << run.out;
    // No workbook may be left at the target path.
    EXPECT_FALSE(std::filesystem::exists(out));
}
