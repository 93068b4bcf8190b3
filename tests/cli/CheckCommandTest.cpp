#include "core/persistence/TempFolder.h"
#include "holidays/HolidayPresets.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<double, double>>;  // hours

void Work(TimeStore& store, int day, const Pairs& pairs)
{
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int column = 2 * static_cast<int>(i);
        store.MutableData(2026, 7, 10 * (day - 1), column) = {pairs[i].first / 24, 0, 1, kCodeTime};
        store.MutableData(2026, 7, 10 * (day - 1), column + 1) = {pairs[i].second / 24, 0, 1, kCodeTime};
    }
}

// July 2026 with one finding of each kind that a month of office work meets,
// holiday ticks of `preset`.
std::string WriteCraftedMonth(const TempFolder& folder, const char* preset)
{
    Settings settings;
    settings.holidayTicks = FindHolidayPreset(preset)->ticks;
    TimeStore store;
    Work(store, 2, {{13, 17}, {17.5, 22.5}});                     // 9:00 with 0:30, until 22:30
    Work(store, 3, {{7, 12}, {12 + 20 / 60.0, 15 + 50 / 60.0}});  // 8:30 with 0:20, 8:30 after 22:30
    Work(store, 5, {{10, 12}});                                   // a Sunday
    Work(store, 6, {{6, 12}, {12.75, 16 + 46 / 60.0}});           // 10:01
    Work(store, 7, {{8, 14 + 1 / 60.0}});                         // 6:01 without a break
    const std::string path = folder.Path("july.stz");
    const WriteResult written = SaveDocumentFile(path, SettingsVersions(settings), store, PrinterCodes{});
    EXPECT_TRUE(written.ok) << written.message;
    return path;
}

}  // namespace

TEST(CheckCommandTest, ReportsTheFindingsOfAMonth)
{
    TempFolder folder;
    const std::string file = Quote(WriteCraftedMonth(folder, "BY"));
    const CliRun run = RunCli("check " + file + " --month 2026-07");
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json expected = nlohmann::json::parse(R"json({
      "law": "DE", "land": "BY",
      "rules": ["DE-overlap", "DE-3-max10", "DE-3-avg8", "DE-4-pause", "DE-4-block6", "DE-5-rest11",
                "DE-9-sunday", "DE-9-holiday", "DE-11-sundays15", "DE-11-substitute"],
      "from": "2026-07-01", "to": "2026-07-31",
      "findings": [
        {"date": "2026-07-03", "rule": "DE-4-pause", "paragraph": "§ 4 ArbZG",
         "text": "8:30 Std. gearbeitet, 0:20 Std. Pause, mindestens 0:30",
         "worked_minutes": 510, "break_minutes": 20, "required_minutes": 30},
        {"date": "2026-07-03", "rule": "DE-5-rest11", "paragraph": "§ 5 ArbZG",
         "text": "8:30 Std. Ruhezeit nach Arbeitsende 22:30 am 02.07.2026, mindestens 11:00",
         "rest_minutes": 510, "required_minutes": 660},
        {"date": "2026-07-05", "rule": "DE-9-sunday", "paragraph": "§ 9 ArbZG",
         "text": "2:00 Std. Arbeit am Sonntag (0 bis 24 Uhr; Ausnahmen nach § 10 ArbZG möglich)",
         "worked_minutes": 120},
        {"date": "2026-07-06", "rule": "DE-3-max10", "paragraph": "§ 3 ArbZG",
         "text": "10:01 Std. gearbeitet, höchstens 10:00", "worked_minutes": 601, "limit_minutes": 600},
        {"date": "2026-07-07", "rule": "DE-4-pause", "paragraph": "§ 4 ArbZG",
         "text": "6:01 Std. gearbeitet, 0:00 Std. Pause, mindestens 0:30",
         "worked_minutes": 361, "break_minutes": 0, "required_minutes": 30},
        {"date": "2026-07-07", "rule": "DE-4-block6", "paragraph": "§ 4 ArbZG",
         "text": "6:01 Std. ohne Pause von mindestens 15 Min. (08:00–14:01), höchstens 6:00",
         "worked_minutes": 361, "limit_minutes": 360}
      ]})json");
    EXPECT_EQ(nlohmann::json::parse(run.out), expected) << run.out;
}

TEST(CheckCommandTest, LawAndLandFromTheTicksOrTheOptions)
{
    TempFolder folder;
    const std::string austrian = Quote(WriteCraftedMonth(folder, "AT"));
    const auto rules = [](const CliRun& run) {
        std::vector<std::string> found;
        const nlohmann::json json = nlohmann::json::parse(run.out);
        for (const auto& finding : json["findings"])
            found.push_back(finding["date"].get<std::string>().substr(8) + " " + finding["rule"].get<std::string>());
        return found;
    };
    // Austria's ticks mean Austria's law: every gap counts, 10 hours are allowed.
    const CliRun byTicks = RunCli("check " + austrian + " --month 2026-07");
    ASSERT_EQ(byTicks.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(byTicks.out)["law"], "AT");
    EXPECT_EQ(nlohmann::json::parse(byTicks.out)["land"], "AT");
    EXPECT_EQ(rules(byTicks),
              (std::vector<std::string>{"03 AT-11-pause", "03 AT-12-rest11", "05 AT-ARG-sunday", "07 AT-11-pause"}));
    const CliRun german = RunCli("check " + austrian + " --month 2026-07 --land BY");
    ASSERT_EQ(german.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(german.out)["law"], "DE");
    EXPECT_EQ(nlohmann::json::parse(german.out)["land"], "BY");
    EXPECT_EQ(nlohmann::json::parse(RunCli("check " + austrian + " --month 2026-07 --land DE").out)["land"], "DE");
    EXPECT_EQ(rules(german).size(), 6u);
    const CliRun year = RunCli("check " + austrian + " --year 2026 --law DE");
    ASSERT_EQ(year.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(year.out)["to"], "2026-12-31");
}

TEST(CheckCommandTest, RulesChosenOrSkipped)
{
    TempFolder folder;
    const std::string file = Quote(WriteCraftedMonth(folder, "BY"));
    const auto ids = [&](const std::string& options) {
        const CliRun run = RunCli("check " + file + " --month 2026-07" + options);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        std::vector<std::string> found;
        const nlohmann::json json = nlohmann::json::parse(run.out);
        for (const auto& finding : json["findings"])
            found.push_back(finding["date"].get<std::string>().substr(8) + " " + finding["rule"].get<std::string>());
        return found;
    };
    EXPECT_EQ(ids(" --rules DE-4-pause,DE-3-max10"),
              (std::vector<std::string>{"03 DE-4-pause", "06 DE-3-max10", "07 DE-4-pause"}));
    EXPECT_EQ(ids(" --skip DE-4-pause,DE-4-block6,DE-5-rest11"),
              (std::vector<std::string>{"05 DE-9-sunday", "06 DE-3-max10"}));
    // An opt-in rule only when named.
    EXPECT_EQ(ids(" --rules DE-JArbSchG-8"),
              (std::vector<std::string>{"02 DE-JArbSchG-8", "03 DE-JArbSchG-8", "06 DE-JArbSchG-8"}));
    const CliRun unknown = RunCli("check " + file + " --month 2026-07 --skip DE-4-pause,DE-99", "2>&1");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.out.find("'DE-99' ist keine Regel"), std::string::npos) << unknown.out;
}

TEST(CheckCommandTest, RefusesWhatItCannotRead)
{
    TempFolder folder;
    const std::string file = Quote(WriteCraftedMonth(folder, "BY"));
    for (const char* args : {" --month 2026-13", " --month 2026-07 --law CH", " --month 2026-07 --land XX",
                             " --month 2026-07 --land AT --law DE", "", " --month 2026-07 --oops"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunCli("check " + file + args).exitCode, 2);
    }
    EXPECT_EQ(RunCli("check " + Quote(folder.Path("missing.stz")) + " --month 2026-07").exitCode, 1);
}
