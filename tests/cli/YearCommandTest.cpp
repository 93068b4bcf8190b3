/*
 * Builds a pseudo-random 2024 document from a fixed seed and checks that each of the `year`
 * command's twelve month lines matches the `report` command's totals for that month. The generator
 * switches on every rule that feeds a total, so the comparison covers them all. A second test
 * checks that malformed `year` arguments exit with code 2.
 */
#include "core/persistence/TempFolder.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <string>

namespace {

// A year of 2024 drawn from a fixed seed: times, extra rows, day codes,
// remark amounts and carry-overs, with every rule that feeds a total on.
std::string WriteGeneratedDocument(const TempFolder& folder)
{
    Settings settings;
    settings.overtime.daily.enabled = true;
    settings.overtime.deductShortfall = true;
    settings.overtime.monthly.enabled = true;
    settings.overtime.monthly.thresholdHours = 120;
    settings.night.enabled = true;
    settings.vacationDaysPerYear = 28;
    TimeStore store;
    // Seed 13 makes every run build the same document; pick(n) yields 0 to n − 1 by modulo.
    std::mt19937 random(13);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int month = 1; month <= 12; ++month) {
        // Carry-over from −10 to +10 hours, plus 0, 0.25, 0.5 or 0.75.
        store.SetCarryOverHours(2024, month, pick(21) - 10 + 0.25 * pick(4));
        for (int day = 0; day < 28; ++day) {
            // One day in five uses its first extra row, at ten rows to a day, which is marked
            // shown so that it is drawn.
            const int row = 10 * day + (pick(5) == 0 ? 1 : 0);
            if (row % 10 == 1)
                store.MutableData(2024, month, row, 0).rowShown = 1;
            const int kind = pick(10);
            if (kind < 6) {
                // Start runs from 3:00 to about 14:52 and end from 12:00 to 35:45: pick 0 gives
                // (24/96)/2 = 0.125 days, which is 3:00, and 48/96 = 0.5 days, which is 12:00.
                store.MutableData(2024, month, row, 0) = {(pick(96) + 24) / 96.0 / 2, 0, 1, kCodeTime};
                store.MutableData(2024, month, row, 1) = {(pick(96) + 48) / 96.0, 0, 1, kCodeTime};
                // A quarter of the timed rows get a code in column 5 instead of a time.
                if (pick(4) == 0) {
                    TimeCell& last = store.MutableData(2024, month, row, 5);
                    last = {};
                    last.isSet = 1;
                    last.code = pick(2) == 0 ? kCodeDeductionAsOvertime : kCodeHalfVacation;
                }
            } else if (kind < 9) {
                // Kinds 6 to 8 fill the whole row with one day code; kind 9 leaves the day empty.
                const DayCode code = kind == 6 ? kCodeVacation : kind == 7 ? kCodeSick : kCodeDayOff;
                for (int c = 0; c < kTimeColumns; ++c) {
                    TimeCell& cell = store.MutableData(2024, month, row, c);
                    cell.isSet = 1;
                    cell.code = code;
                }
            }
            // One row in six gets a signed remark amount such as "+37,4", which feeds remark_sum.
            if (pick(6) == 0) {
                TextCell& remark = store.MutableRemark(2024, month, row);
                remark.isSet = 1;
                remark.SetText((pick(2) == 0 ? "+" : "-") + std::to_string(pick(100)) + "," + std::to_string(pick(10)));
            }
        }
    }
    const std::string path = folder.Path("year.stz");
    const WriteResult written = SaveDocumentFile(path, SettingsVersions(settings), store, PrinterCodes{});
    // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function; a failed save is
    // still reported.
    EXPECT_TRUE(written.ok) << written.message;
    return path;
}

}  // namespace

TEST(YearCommandTest, EqualsTheTwelveMonthReports)
{
    TempFolder folder;
    const std::string file = Quote(WriteGeneratedDocument(folder));
    const CliRun run = RunCli("year " + file + " --year 2024");
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json year = nlohmann::json::parse(run.out);
    EXPECT_EQ(year["year"], 2024);
    ASSERT_EQ(year["months"].size(), 12u);
    double vacation = 0;
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        char arg[16];
        std::snprintf(arg, sizeof arg, "2024-%02d", month);
        const nlohmann::json report = nlohmann::json::parse(RunCli("report " + file + " --month " + arg).out);
        const nlohmann::json& totals = report["totals"];
        const nlohmann::json& line = year["months"][static_cast<std::size_t>(month - 1)];
        EXPECT_EQ(line["month"], month);
        // Each month line holds exactly 11 fields.
        EXPECT_EQ(line.size(), 11u);
        // A line's own overtime is the report's account minus the carry-over, converted from hours
        // to days.
        EXPECT_DOUBLE_EQ(line["overtime_days"].get<double>(),
                         totals["overtime_account_days"].get<double>() - report["carry_over_hours"].get<double>() / 24);
        // The other nine fields must equal the report's totals exactly.
        for (const char* name : {"time_days", "amount", "overtime_account_days", "vacation_month", "vacation_left",
                                 "sick_days", "free_days", "remark_sum", "night_days"}) {
            EXPECT_EQ(line[name], totals[name]) << name;
        }
        vacation += line["vacation_month"].get<double>();
    }
    // The generator did fill the totals, so the comparison above meant something.
    EXPECT_GT(vacation, 0);
    // For this seed, January's remarks and June's night hours must be non-zero.
    EXPECT_NE(year["months"][0]["remark_sum"], 0.0);
    EXPECT_NE(year["months"][5]["night_days"], 0.0);
}

TEST(YearCommandTest, RejectsBadArguments)
{
    // No file and no year, no --year, a year out of range, a malformed year, --year given twice,
    // and no file name.
    for (const char* args : {"year", "year a.stz", "year a.stz --year 1999", "year a.stz --year 20x4",
                             "year a.stz --year 2024 --year 2025", "year --year 2024"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunCli(args).exitCode, 2);
    }
}
