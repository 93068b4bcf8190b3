#include "core/persistence/TempFolder.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

using Json = nlohmann::json;

namespace {

void Work(TimeStore& store, int year, int month, int day, double from, double to)
{
    store.MutableData(year, month, 10 * (day - 1), 0) = {from / 24, 0, 1, 0};
    store.MutableData(year, month, 10 * (day - 1), 1) = {to / 24, 0, 1, 0};
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// June and July 2026 worked. "plain" has one version; "raised" a raise and
// an hour's Monday break from 07/2026 on; "all" the same for every month.
class SettingsCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Document doc;
        doc.settings.Single().pay.hourlyWage = 20;
        for (int month : {6, 7})
            for (int day = 1; day <= 30; ++day)
                Work(doc.store, 2026, month, day, 7.5, 17.25);
        Work(doc.store, 2026, 1, 6, 8, 12);   // Heilige drei Könige, Bayern's only
        Work(doc.store, 2026, 8, 15, 8, 12);  // Maria Himmelfahrt, a Saturday
        ASSERT_TRUE(SaveDocumentFile(Path("plain"), doc).ok);
        const std::string change = " --set pay.hourlyWage=30 --set breaks.monday=01:00 --preset BY --out ";
        ASSERT_EQ(Cli("settings " + Quote(Path("plain")) + " --from 2026-07" + change + Quote(Path("raised"))).exitCode,
                  0);
        ASSERT_EQ(Cli("settings " + Quote(Path("plain")) + " --from 2000-01" + change + Quote(Path("all"))).exitCode,
                  0);
    }

    std::string Path(const std::string& name) const { return m_folder.Path(name + ".stz"); }
    static CliRun Cli(const std::string& args) { return RunCli(args, "2>&1"); }
    Json CliJson(const std::string& command, const std::string& name, const std::string& rest)
    {
        const CliRun run = Cli(command + " " + Quote(Path(name)) + " " + rest);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return Json::parse(run.out, nullptr, false);
    }

    TempFolder m_folder;
};

TEST_F(SettingsCommandTest, PrintsTheVersionsWithTheirMonthsAndValues)
{
    const Json json = CliJson("settings", "raised", "");
    ASSERT_EQ(json["versions"].size(), 2u);
    const Json& first = json["versions"][0];
    const Json& second = json["versions"][1];
    EXPECT_EQ(first["from"], "2000-01");
    EXPECT_EQ(first["until"], "2026-06");
    EXPECT_EQ(second["from"], "2026-07");
    EXPECT_EQ(second["until"], "2100-12");
    EXPECT_EQ(first["pay.hourlyWage"], 20);
    EXPECT_EQ(second["pay.hourlyWage"], 30);
    EXPECT_EQ(first["breaks.monday"], "00:00");
    EXPECT_EQ(second["breaks.monday"], "01:00");
    EXPECT_EQ(second["holidayTicks"]["Fronleichnam"], true);
    ASSERT_EQ(second["ownHolidays"].size(), 2u);
    EXPECT_EQ(second["ownHolidays"][0]["name"], "Augsburger Friedensfest");
    EXPECT_EQ(second["ownHolidays"][0]["ticked"], false);
    EXPECT_EQ(second["ownHolidays"][1]["name"], "Reformationstag");
    // Layout and name hold for the whole document.
    EXPECT_TRUE(json["document"].contains("name"));
    EXPECT_FALSE(first.contains("name"));

    // A version changed again in place; an own holiday as JSON.
    const CliRun run = Cli("settings " + Quote(Path("raised")) +
                           " --from 2026-07 --set 'ownHolidays=[{\"name\":\"Firmentag\",\"month\":6,\"day\":12}]'"
                           " --out " +
                           Quote(Path("again")));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The name holds for the whole document: no month.
    const CliRun named = Cli("settings " + Quote(Path("again")) + " --set name=Jörg --out " + Quote(Path("again")));
    ASSERT_EQ(named.exitCode, 0) << named.out;
    const Json again = CliJson("settings", "again", "");
    ASSERT_EQ(again["versions"].size(), 2u);
    EXPECT_EQ(again["versions"][1]["pay.hourlyWage"], 30);
    EXPECT_EQ(again["versions"][1]["ownHolidays"][0]["name"], "Firmentag");
    EXPECT_EQ(again["document"]["name"], "Jörg");

    // The own holidays follow the 30 entries in "holidays".
    const Json holidays = CliJson("holidays 2027", "again", "");
    ASSERT_EQ(holidays["entries"].size(), 31u);
    EXPECT_EQ(holidays["entries"][30]["name"], "Firmentag");
    EXPECT_EQ(holidays["entries"][30]["own"], true);
    EXPECT_EQ(holidays["entries"][30]["ticked"], true);
    EXPECT_EQ(holidays["entries"][30]["dates"], Json::array({"2027-06-12"}));
    EXPECT_FALSE(holidays["entries"][29].contains("own"));
}

TEST_F(SettingsCommandTest, RefusesWhatItCannotSet)
{
    const std::string in = Quote(Path("plain"));
    const std::string out = " --out " + Quote(Path("x"));
    for (const std::string& args :
         {in + " --from 2026-07 --set pay.nothing=1" + out, in + " --from 2026-07 --set pay.hourlyWage=viel" + out,
          in + " --from 2026-07 --set breaks.monday=25:00" + out, in + " --from 2026-13 --set pay.hourlyWage=1" + out,
          in + " --from 2026-07 --set pay.hourlyWage=1", in + " --set pay.hourlyWage=1" + out}) {
        SCOPED_TRACE(args);
        const CliRun run = Cli("settings " + args);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out, "");
    }
    EXPECT_FALSE(std::ifstream(Path("x")).good());
}

TEST_F(SettingsCommandTest, RefusesImplausibleValuesAndAMonthForTheWholeDocument)
{
    const std::string in = Quote(Path("plain"));
    const std::string out = " --out " + Quote(Path("x"));
    const std::vector<std::pair<std::string, std::string>> refused = {
        {" --from 2026-07 --set pay.hourlyWage=-1", "nicht negativ"},
        {" --from 2026-07 --set vacationDaysPerYear=367", "366"},
        {" --from 2026-07 --set vacationDaysPerYear=-1", "nicht negativ"},
        {" --from 2026-07 --set pay.holidayFactor=101", "Faktor"},
        {" --from 2026-07 --set night.factor=-0.5", "Faktor"},
        {" --from 2026-07 --set layout.marginMm=10", "gilt für das ganze Dokument"},
        {" --from 2026-07 --set colours.weekend=255", "gilt für das ganze Dokument"},
    };
    for (const auto& [args, message] : refused) {
        SCOPED_TRACE(args);
        const CliRun run = Cli("settings " + in + args + out);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
    }
    EXPECT_FALSE(std::ifstream(Path("x")).good());
    // The edges are values, and a document-wide setting goes without a month.
    EXPECT_EQ(Cli("settings " + in + " --from 2026-07 --set vacationDaysPerYear=366 --set pay.holidayFactor=100" + out)
                  .exitCode,
              0);
    const CliRun wide = Cli("settings " + in + " --set layout.marginMm=10" + out);
    ASSERT_EQ(wide.exitCode, 0) << wide.out;
    EXPECT_EQ(Json::parse(Cli("settings " + Quote(Path("x"))).out)["document"]["layout.marginMm"], 10);
}

// Every command computes each month with the version valid in it: June of
// "raised" is June of "plain", July is July of "all".
TEST_F(SettingsCommandTest, ReportTakesTheMonthsVersion)
{
    EXPECT_EQ(CliJson("report", "raised", "--month 2026-06"), CliJson("report", "plain", "--month 2026-06"));
    EXPECT_EQ(CliJson("report", "raised", "--month 2026-07"), CliJson("report", "all", "--month 2026-07"));
    EXPECT_NE(CliJson("report", "raised", "--month 2026-07"), CliJson("report", "plain", "--month 2026-07"));
}

TEST_F(SettingsCommandTest, SumTakesEachMonthsVersion)
{
    const auto time = [this](const std::string& name, const std::string& month) {
        return CliJson("report", name, "--month " + month)["totals"]["time_days"].get<double>();
    };
    const double expected =
        time("plain", "2026-01") + time("plain", "2026-06") + time("all", "2026-07") + time("all", "2026-08");
    EXPECT_NEAR(CliJson("sum", "raised", "")["time_days"].get<double>(), expected, 1e-9);
    EXPECT_LT(CliJson("sum", "all", "")["time_days"].get<double>(), expected);
}

TEST_F(SettingsCommandTest, ExportTakesEachMonthsVersion)
{
    for (const char* name : {"raised", "plain", "all"}) {
        const CliRun run = Cli(std::string("export ") + Quote(Path(name)) + " --year 2026 --out " +
                               Quote(m_folder.Path(std::string(name) + ".csv")));
        ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    // The CSV of a year is its months one after the other.
    const std::string raised = FileText(m_folder.Path("raised.csv"));
    const std::string plain = FileText(m_folder.Path("plain.csv"));
    const std::string all = FileText(m_folder.Path("all.csv"));
    const auto julyAt = [](const std::string& csv) { return csv.find("07.2026"); };
    ASSERT_NE(julyAt(raised), std::string::npos);
    EXPECT_EQ(raised.substr(0, julyAt(raised)), plain.substr(0, julyAt(plain)));
    EXPECT_NE(raised.substr(julyAt(raised)), plain.substr(julyAt(plain)));
    EXPECT_EQ(raised.substr(julyAt(raised)), all.substr(julyAt(all)));
}

TEST_F(SettingsCommandTest, YearTakesEachMonthsVersion)
{
    const Json raised = CliJson("year", "raised", "--year 2026")["months"];
    const Json plain = CliJson("year", "plain", "--year 2026")["months"];
    const Json all = CliJson("year", "all", "--year 2026")["months"];
    for (std::size_t m = 0; m < 12; ++m) {
        SCOPED_TRACE(m + 1);
        EXPECT_EQ(raised[m]["amount"], (m < 6 ? plain : all)[m]["amount"]);
    }
    EXPECT_NE(raised[6]["amount"], plain[6]["amount"]);
}

TEST_F(SettingsCommandTest, CheckTakesEachMonthsHolidays)
{
    // Berlin's days until 06/2026, Bayern's from 07/2026 on: 15 August is a
    // holiday worked, 6 January and Fronleichnam (4 June) are not yet.
    ASSERT_EQ(
        Cli("settings " + Quote(Path("plain")) + " --from 2000-01 --preset BE --out " + Quote(Path("berlin"))).exitCode,
        0);
    ASSERT_EQ(
        Cli("settings " + Quote(Path("berlin")) + " --from 2026-07 --preset BY --out " + Quote(Path("moved"))).exitCode,
        0);
    const Json check = CliJson("check", "moved", "--year 2026");
    std::vector<std::string> holidaysWorked;
    for (const Json& finding : check["findings"])
        if (finding["rule"] == "DE-9-holiday")
            holidaysWorked.push_back(finding["date"]);
    EXPECT_EQ(holidaysWorked, std::vector<std::string>{"2026-08-15"});
}
