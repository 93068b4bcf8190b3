#include "core/persistence/TempFolder.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

void SetTime(TimeStore& store, int year, int month, int row, int column, double hours)
{
    store.MutableData(year, month, row, column) = {hours / 24, 0, 1, kCodeTime};
}

void SetCode(TimeStore& store, int year, int month, int row, int column, DayCode code)
{
    TimeCell& cell = store.MutableData(year, month, row, column);
    cell.isSet = 1;
    cell.code = code;
}

void SetText(TextCell& cell, std::string_view bytes)
{
    cell.isSet = 1;
    cell.SetText(bytes);
}

constexpr double kTolerance = 1e-12;

// March 2024 (the 4th is a Monday) with the daily and the monthly rule on.
class ReportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.overtime.daily.enabled = true;  // 8 hours, factor 1.2
        m_settings.overtime.monthly.enabled = true;
        m_settings.overtime.monthly.thresholdHours = 10;  // fires at 18 hours: 8 above

        // Day 4: 08:00-18:00 with ticket and remark; a shown extra row of 2
        // hours; a hidden extra row marked U.
        SetTime(m_store, 2024, 3, 30, 0, 8);
        SetTime(m_store, 2024, 3, 30, 1, 18);
        SetText(m_store.MutableTicket(2024, 3, 30), "A-1");
        SetText(m_store.MutableRemark(2024, 3, 30), "+12,50");
        SetTime(m_store, 2024, 3, 31, 0, 13);
        SetTime(m_store, 2024, 3, 31, 1, 15);
        m_store.MutableData(2024, 3, 31, 1).rowShown = 1;
        SetText(m_store.MutableTicket(2024, 3, 31), "a-1");
        SetText(m_store.MutableRemark(2024, 3, 31), "");
        for (int c = 0; c < kTimeColumns; ++c)
            SetCode(m_store, 2024, 3, 32, c, kCodeVacation);
        // Day 5: U. Day 6: Von only, HU. Day 7: a ticket with an umlaut.
        for (int c = 0; c < kTimeColumns; ++c)
            SetCode(m_store, 2024, 3, 40, c, kCodeVacation);
        SetTime(m_store, 2024, 3, 50, 0, 8);
        SetCode(m_store, 2024, 3, 50, 5, kCodeHalfVacation);
        SetTime(m_store, 2024, 3, 60, 0, 9);
        SetTime(m_store, 2024, 3, 60, 1, 10);
        SetText(m_store.MutableTicket(2024, 3, 60), "\xC4rger");
        m_store.SetCarryOverHours(2024, 3, 1.5);
        // Another month for the sum.
        SetTime(m_store, 2031, 7, 0, 0, 6);
        SetTime(m_store, 2031, 7, 0, 1, 7.5);

        const WriteResult written =
            SaveDocumentFile(m_folder.Path("month.stz"), SettingsVersions(m_settings), m_store, PrinterCodes{});
        ASSERT_TRUE(written.ok) << written.message;
    }

    std::string File() const { return "'" + m_folder.Path("month.stz") + "'"; }

    TempFolder m_folder;
    Settings m_settings;
    TimeStore m_store;
};

}  // namespace

TEST_F(ReportCommandTest, ReportsTheShownRowsOfTheMonth)
{
    const CliRun run = RunCli("report " + File() + " --month 2024-03");
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["year"], 2024);
    EXPECT_EQ(json["month"], 3);
    EXPECT_EQ(json["days"], 31);
    EXPECT_EQ(json["carry_over_hours"], 1.5);

    const auto& rows = json["rows"];
    ASSERT_EQ(rows.size(), 32u);  // 31 first rows and the shown extra row
    const auto& first = rows[0];
    EXPECT_EQ(first["row"], 0);
    EXPECT_EQ(first["day"], 1);
    EXPECT_EQ(first["weekday"], 4);
    EXPECT_EQ(first["day_state"], 0);
    EXPECT_EQ(first["cells"], nlohmann::json::array({"", "", "", "", "", ""}));
    EXPECT_TRUE(first["ticket"].is_null());
    EXPECT_TRUE(first["remark"].is_null());
    EXPECT_EQ(first["time_days"], 0.0);
    EXPECT_EQ(first["factor"], 1.0);
    EXPECT_TRUE(first["overtime_days"].is_null());
    EXPECT_EQ(first["overtime_text"], "");
    EXPECT_EQ(first["mark"], "");
    EXPECT_EQ(rows[1]["day_state"], 2);  // Saturday
    EXPECT_EQ(rows[2]["day_state"], 3);  // Sunday
    EXPECT_EQ(rows[2]["factor"], 1.5);

    const auto& day4 = rows[3];
    EXPECT_EQ(day4["row"], 30);
    EXPECT_EQ(day4["weekday"], 0);
    EXPECT_EQ(day4["cells"], nlohmann::json::array({"08:00", "18:00", "", "", "", ""}));
    EXPECT_EQ(day4["ticket"], "A-1");
    EXPECT_EQ(day4["remark"], "+12,50");
    EXPECT_NEAR(day4["time_days"].get<double>() * 24, 10, kTolerance);
    EXPECT_NEAR(day4["amount"].get<double>(), 104, kTolerance);
    EXPECT_NEAR(day4["overtime_days"].get<double>() * 24, 2, kTolerance);
    EXPECT_EQ(day4["overtime_text"], "02:00");

    const auto& extra = rows[4];
    EXPECT_EQ(extra["row"], 31);
    EXPECT_EQ(extra["day"], 4);
    EXPECT_EQ(extra["ticket"], "a-1");
    EXPECT_EQ(extra["remark"], "");                 // entered but empty
    EXPECT_TRUE(extra["overtime_days"].is_null());  // below 8 hours, no deduction

    EXPECT_EQ(rows[5]["row"], 40);  // the hidden row 32 is not listed
    EXPECT_EQ(rows[5]["cells"], nlohmann::json::array({"U", "U", "U", "U", "U", "U"}));
    EXPECT_NEAR(rows[5]["time_days"].get<double>() * 24, 5, kTolerance);
    EXPECT_EQ(rows[6]["cells"], nlohmann::json::array({"08:00", "", "", "", "", "HU"}));
    EXPECT_EQ(rows[7]["ticket"], "\xC3\x84rger");

    const auto& totals = json["totals"];
    EXPECT_NEAR(totals["time_days"].get<double>() * 24, 18, kTolerance);
    EXPECT_NEAR(totals["monthly_excess_hours"].get<double>(), 8, kTolerance);
    EXPECT_NEAR(totals["amount"].get<double>(), 104 + 20 + 50 + 10 + 5 * 8, kTolerance);
    EXPECT_NEAR(totals["overtime_account_days"].get<double>() * 24, 1.5 + 2, kTolerance);
    EXPECT_EQ(totals["night_days"], 0.0);
    EXPECT_EQ(totals["remark_sum"], 12.5);
    EXPECT_EQ(totals["vacation_month"], 2.5);  // U, hidden U, HU
    EXPECT_EQ(totals["vacation_before"], 0.0);
    EXPECT_EQ(totals["vacation_year"], 2.5);
    EXPECT_EQ(totals["vacation_left"], 27.5);
    EXPECT_EQ(totals["sick_days"], 0);
    EXPECT_EQ(totals["free_days"], 0);
    const auto& tickets = totals["tickets"];
    ASSERT_EQ(tickets.size(), 3u);
    EXPECT_EQ(tickets[0]["name"], "A-1");
    EXPECT_NEAR(tickets[0]["time_days"].get<double>() * 24, 10, kTolerance);
    EXPECT_EQ(tickets[1]["name"], "a-1");
    EXPECT_EQ(tickets[2]["name"], "\xC3\x84rger");
}

TEST_F(ReportCommandTest, MonthlyExcessIsNullWhenTheRuleDoesNotFire)
{
    const CliRun run = RunCli("report " + File() + " --month 2031-07");
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["rows"].size(), 31u);
    EXPECT_EQ(json["rows"][0]["cells"], nlohmann::json::array({"06:00", "07:30", "", "", "", ""}));
    EXPECT_TRUE(json["totals"]["monthly_excess_hours"].is_null());
    EXPECT_EQ(json["totals"]["tickets"], nlohmann::json::array());
    EXPECT_EQ(json["carry_over_hours"], 0.0);
}

TEST_F(ReportCommandTest, SumAddsTheTimeOfEveryMonth)
{
    const CliRun run = RunCli("sum " + File());
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_NEAR(json["time_days"].get<double>() * 24, 18 + 1.5, kTolerance);
}

TEST_F(ReportCommandTest, RefusesBadArgumentsAndUnreadableFiles)
{
    struct Case {
        std::string name;
        std::string args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"month 13", "report " + File() + " --month 2024-13", 2},
        {"year before the store", "report " + File() + " --month 1999-12", 2},
        {"year after the store", "report " + File() + " --month 2101-01", 2},
        {"month without leading zero", "report " + File() + " --month 2024-3", 2},
        {"no month", "report " + File(), 2},
        {"no file", "report --month 2024-03", 2},
        {"missing file", "report '" + m_folder.Path("none.stz") + "' --month 2024-03", 1},
        {"sum without file", "sum", 2},
        {"sum of a missing file", "sum '" + m_folder.Path("none.stz") + "'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, "");
    }
}
