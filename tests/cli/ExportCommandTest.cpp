/*
 * Runs the export command on one saved document and checks its CSV against the report command's
 * JSON for the same month, field by field. It then covers a whole year, bad arguments, file
 * endings and the shared save targets. SetUp builds the document once per test from a Settings and
 * a TimeStore filled by the helpers below. ParseCsv splits the written bytes after a three-byte
 * prefix is checked and dropped, and HoursMinutes and TwoDecimals turn the report's numbers into
 * the text each CSV field is expected to hold.
 */
#include "core/persistence/SaveTargets.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Line = std::vector<std::string>;

void SetTime(TimeStore& store, int year, int month, int row, int column, double hours)
{
    // Times are stored as fractions of a day, so 8 hours is 8 / 24; the 1 marks the cell set and
    // the code is kCodeTime.
    store.MutableData(year, month, row, column) = {hours / 24, 0, 1, kCodeTime};
}

void SetCodes(TimeStore& store, int year, int month, int row, DayCode code)
{
    // The day code goes into every time column of the row, each marked set, so the whole row reads
    // as that code, U for vacation in the export.
    for (int c = 0; c < kTimeColumns; ++c) {
        TimeCell& cell = store.MutableData(year, month, row, c);
        cell.isSet = 1;
        cell.code = code;
    }
}

void SetText(TextCell& cell, std::string_view bytes)
{
    cell.isSet = 1;
    cell.SetText(bytes);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An RFC 4180 reader with ";" that insists on CRLF after every line.
std::vector<Line> ParseCsv(std::string_view text)
{
    std::vector<Line> lines;
    Line line;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes a doubled quote is one literal quote, a single quote closes the field, and
        // anything else, CR and LF included, is kept; that is how a two-line remark stays one
        // field.
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            line.push_back(std::move(field));
            field.clear();
        } else if (c == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a CR without LF at " << i;
            ++i;
            line.push_back(std::move(field));
            field.clear();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            EXPECT_NE(c, '\n') << "a bare LF at " << i;
            field += c;
        }
    }
    // Anything left over means the text did not end in CRLF; an empty text gives no lines and
    // passes.
    EXPECT_TRUE(line.empty() && field.empty()) << "the last line has no CRLF";
    return lines;
}

std::string TwoDecimals(double value)
{
    char text[64];
    // For example 12.5 gives 12.50, then 12,50 with the decimal comma the CSV uses.
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    if (const auto dot = s.find('.'); dot != std::string::npos)
        s[dot] = ',';
    return s;
}

std::string HoursMinutes(double days)
{
    // Days become whole minutes, rounded: 10.25 / 24 days is 615 minutes, 10:15. Hours wrap at 24,
    // so 1.5 days, 2160 minutes, gives 12:00.
    const long minutes = std::lround(days * 24 * 60);
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes / 60 % 24, minutes % 60);
    return text;
}

// March 2024 (the 4th is a Monday) with overtime, codes, an extra row and
// texts that need quoting or would run as formulas.
class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.overtime.daily.enabled = true;  // daily rule, 8 hours
        m_settings.overtime.deductShortfall = true;
        m_settings.pay.hourlyWage = 12.5;
        SetTime(m_store, 2024, 3, 30, 0, 8);
        SetTime(m_store, 2024, 3, 30, 1, 18.25);
        SetText(m_store.MutableTicket(2024, 3, 30), "A-1; \"dringend\"");
        SetText(m_store.MutableRemark(2024, 3, 30), "=HYPERLINK(\"x\")");
        SetTime(m_store, 2024, 3, 31, 0, 13);
        SetTime(m_store, 2024, 3, 31, 1, 15);
        // rowShown makes row 31 an extra row under 4 March, so it gets its own CSV line.
        m_store.MutableData(2024, 3, 31, 1).rowShown = 1;
        SetText(m_store.MutableRemark(2024, 3, 31), "+12,50");
        SetCodes(m_store, 2024, 3, 40, kCodeVacation);
        SetTime(m_store, 2024, 3, 50, 0, 9);
        SetTime(m_store, 2024, 3, 50, 1, 13);
        SetText(m_store.MutableRemark(2024, 3, 50), "zwei\r\nZeilen \xC4rger");
        // 1 July from 22:00 to 06:00, read by the year test as a span over midnight.
        SetTime(m_store, 2024, 7, 0, 0, 22);
        SetTime(m_store, 2024, 7, 0, 1, 6);
        const WriteResult written =
            SaveDocumentFile(m_folder.Path("month.stz"), SettingsVersions(m_settings), m_store, PrinterCodes{});
        ASSERT_TRUE(written.ok) << written.message;
    }

    std::string File() const { return Quote(m_folder.Path("month.stz")); }

    TempFolder m_folder;
    Settings m_settings;
    TimeStore m_store;
};

}  // namespace

TEST_F(ExportCommandTest, MonthMatchesTheReportFieldByField)
{
    const std::string out = m_folder.Path("Arbeitszeit_2024-03.csv");
    ASSERT_EQ(RunCli("export " + File() + " --month 2024-03 --out " + Quote(out)).exitCode, 0);
    const std::string bytes = ReadFile(out);
    // The file starts with a fixed three-byte prefix, checked here and skipped before parsing.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    const std::vector<Line> lines = ParseCsv(std::string_view(bytes).substr(3));

    const CliRun report = RunCli("report " + File() + " --month 2024-03");
    ASSERT_EQ(report.exitCode, 0);
    const nlohmann::json rows = nlohmann::json::parse(report.out)["rows"];
    // One header line comes first and then one line per report row in the same order, so line i +
    // 1 pairs with row i.
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0], (Line{"Datum", "Tag", "Von", "Bis", "Von", "Bis", "Von", "Bis", "Std", "Faktor", "Betrag",
                              "\xC3\x9C.Std", "Ticket", "Bemerkungen"}));
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const auto text = [](const nlohmann::json& value) { return value.is_null() ? "" : value.get<std::string>(); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& row = rows[i];
        const Line& line = lines[i + 1];
        SCOPED_TRACE("row " + std::to_string(row["row"].get<int>()));
        ASSERT_EQ(line.size(), 14u);
        char date[16];
        std::snprintf(date, sizeof date, "%02d.03.2024", row["day"].get<int>());
        EXPECT_EQ(line[0], date);
        EXPECT_EQ(line[1], kDays[row["weekday"].get<int>()]);
        for (std::size_t c = 0; c < 6; ++c)
            EXPECT_EQ(line[2 + c], row["cells"][c]);
        EXPECT_EQ(line[8], HoursMinutes(row["time_days"]));
        EXPECT_EQ(line[9], TwoDecimals(row["factor"]));
        EXPECT_EQ(line[10], TwoDecimals(row["amount"]));
        EXPECT_EQ(line[11], row["overtime_text"]);
        const std::string remark = text(row["remark"]);
        EXPECT_EQ(line[12], text(row["ticket"]));
        // A remark starting with = gets a leading apostrophe so it is not run as a formula; +12,50
        // on row 31 stays as it is.
        EXPECT_EQ(line[13], remark.starts_with("=") ? "'" + remark : remark);
    }

    // The rows that tell: 4 March with its extra row, the vacation day, 6 March.
    EXPECT_EQ(lines[4], (Line{"04.03.2024", "Mo", "08:00", "18:15", "", "", "", "", "10:15", "1,00", "133,75", "02:15",
                              "A-1; \"dringend\"", "'=HYPERLINK(\"x\")"}));
    EXPECT_EQ(lines[5], (Line{"04.03.2024", "Mo", "13:00", "15:00", "", "", "", "", "02:00", "1,00", "25,00", "-06:00",
                              "", "+12,50"}));
    EXPECT_EQ(lines[6][2], "U");
    // The CR LF inside the remark comes back within the quoted field, and the non-ASCII byte comes
    // back as the two bytes given here.
    EXPECT_EQ(lines[7][13], "zwei\r\nZeilen \xC3\x84rger");
}

TEST_F(ExportCommandTest, YearIsTheTwelveMonthsInTurn)
{
    const std::string out = m_folder.Path("Arbeitszeit_2024.csv");
    ASSERT_EQ(RunCli("export " + File() + " --year 2024 --out " + Quote(out)).exitCode, 0);
    const std::vector<Line> lines = ParseCsv(std::string_view(ReadFile(out)).substr(3));
    std::size_t rows = 0;
    for (int month = 1; month <= 12; ++month) {
        char arg[16];
        std::snprintf(arg, sizeof arg, "2024-%02d", month);
        // The expected line count is the sum of the twelve monthly reports' rows, plus one header
        // for the whole year.
        rows += nlohmann::json::parse(RunCli("report " + File() + " --month " + arg).out)["rows"].size();
    }
    ASSERT_EQ(lines.size(), rows + 1);
    EXPECT_EQ(lines[1][0], "01.01.2024");
    EXPECT_EQ(lines.back()[0], "31.12.2024");
    // 1 July, 22:00 to 06:00 over midnight.
    const auto july = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l[0] == "01.07.2024"; });
    ASSERT_NE(july, lines.end());
    EXPECT_EQ((*july)[8], "08:00");
}

TEST_F(ExportCommandTest, RejectsBadArgumentsAndUnwritableTargets)
{
    // Each of these must give exit 2: no month or year, month 13, a year before 2000, both --month
    // and --year, and no --out.
    for (const std::string& args :
         {"export " + File() + " --out x.csv", "export " + File() + " --month 2024-13 --out x.csv",
          "export " + File() + " --year 1999 --out x.csv",
          "export " + File() + " --month 2024-03 --year 2024 --out x.csv", "export " + File() + " --month 2024-03"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunCli(args).exitCode, 2);
    }
    // The ending says what is written, in any case; nothing is written under another.
    const struct {
        const char* name;
        int exitCode;
    } targets[] = {{"x.CSV", 0}, {"x.Xlsx", 0}, {"x.pdf", 2}, {"x.ods", 2}, {"x", 2}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        const std::string out = m_folder.Path(target.name);
        EXPECT_EQ(RunCli("export " + File() + " --month 2024-03 --out " + Quote(out)).exitCode, target.exitCode);
        // A file exists afterwards exactly when the command succeeded.
        EXPECT_EQ(std::ifstream(out).good(), target.exitCode == 0);
    }
    // The folder missing does not exist, so saving fails with exit 1 and the German
    // could-not-be-saved message on the captured stderr.
    const CliRun unwritable =
        RunCli("export " + File() + " --month 2024-03 --out " + Quote(m_folder.Path("missing/x.csv")), "2>&1");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.out.find("konnte nicht gespeichert werden"), std::string::npos) << unwritable.out;
}

// The export and convert write like every other writer: a pipe, a device or a
// read-only file stays what it is, and the exit code says so.
TEST_F(ExportCommandTest, EveryTargetIsTreatedAsADocumentIs)
{
    for (const char* command : {"export", "convert"}) {
        // Each SaveTarget row prepares out.csv in a fresh folder; SaveTargetProblems returns an
        // empty string when the outcome, the success flag and the output fit that row.
        for (const SaveTarget& row : SaveTargets()) {
            SCOPED_TRACE(std::string(command) + ": " + row.name);
            TempFolder dir;
            const std::string target = dir.Path("out.csv");
            ASSERT_TRUE(row.make(dir, target));
            const std::string args = std::string(command) == "export"
                                         ? "export " + File() + " --month 2024-03 --out " + Quote(target)
                                         : "convert " + File() + " " + Quote(target);
            const CliRun run = RunCli(args, "2>&1");
            EXPECT_EQ(SaveTargetProblems(row, dir, target, run.exitCode == 0, run.out), "");
            // A failure must be exit 1, a write error, never a usage error.
            if (run.exitCode != 0) {
                EXPECT_EQ(run.exitCode, 1);
            }
        }
    }
}
