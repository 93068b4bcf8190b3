// convert and the FILE of holidays: documents read through the shared loader;
// the month and year every command reads the same way.

#include "core/persistence/TempFolder.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

// convert loads IN and saves OUT; reading OUT back must give the same name, its non-ASCII letter
// included, and a store equal by its own operator==.
TEST(ConvertCommandTest, WritesWhatItReadInTheCurrentLayout)
{
    TempFolder dir;
    Document doc;
    doc.settings.Single().name = u"Jörg";
    // A time is kept as a fraction of a day, so 8.0 / 24 is 08:00 in the first time column of row
    // 30; the 1 marks it set.
    doc.store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
    ASSERT_TRUE(SaveDocumentFile(dir.Path("in.stz"), doc).ok);

    const CliRun run = RunCli("convert " + Quote(dir.Path("in.stz")) + " " + Quote(dir.Path("out.stz")), "2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    Document out;
    ASSERT_EQ(LoadTimeSheetFile(dir.Path("out.stz"), out).status, ReadStatus::Read);
    EXPECT_EQ(out.settings.Single().name, u"Jörg");
    EXPECT_TRUE(out.store == doc.store);
}

// 100 copies of byte 0x07 are no readable document, and missing.stz does not exist. Either gives
// exit 1, a message naming the input path, and no OUT; a single argument is a usage error, exit 2.
TEST(ConvertCommandTest, ADamagedInputGivesAnErrorAndNoOutput)
{
    TempFolder dir;
    WriteBytes(dir.Path("in.stz"), std::string(100, '\x07'));
    for (const char* in : {"in.stz", "missing.stz"}) {
        SCOPED_TRACE(in);
        const CliRun run = RunCli("convert " + Quote(dir.Path(in)) + " " + Quote(dir.Path("out.stz")), "2>&1");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.out.find(dir.Path(in)), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.Path("out.stz")));
    }
    EXPECT_EQ(RunCli("convert only-one").exitCode, 2);
}

TEST(HolidaysFileTest, TicksComeFromTheFile)
{
    TempFolder dir;
    Document doc;
    // Every tick is cleared first, so the one set below must be the only ticked entry in the
    // output; position 29 is what HolidayPosition is expected to return for that name.
    doc.settings.Single().holidayTicks.fill(false);
    doc.settings.Single().holidayTicks[HolidayPosition("Mariä Empfängnis")] = true;
    ASSERT_TRUE(SaveDocumentFile(dir.Path("t.stz"), doc).ok);

    const CliRun run = RunCli("holidays 2024 " + Quote(dir.Path("t.stz")), "2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    for (std::size_t p = 0; p < 30; ++p)
        EXPECT_EQ(json["entries"][p]["ticked"], p == 29) << p;

    const CliRun missing = RunCli("holidays 2024 " + Quote(dir.Path("none.stz")), "2>&1");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("none.stz"), std::string::npos);
}

TEST(MonthOptionTest, EveryCommandRefusesAMonthOrYearOutsideTheSheetAlike)
{
    TempFolder dir;
    const std::string file = Quote(dir.Path("doc.stz"));
    // A default document is saved so that reading FILE succeeds and only the month or year
    // argument can fail.
    ASSERT_TRUE(SaveDocumentFile(dir.Path("doc.stz"), Document{}).ok);
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"report " + file + " --month 2026-13", "report: '2026-13' ist kein Monat JJJJ-MM von 2000 bis 2100"},
        {"report " + file + " --month 1999-12", "report: '1999-12' ist kein Monat JJJJ-MM"},
        {"render " + file + " --month 2026-7 --out " + Quote(dir.Path("p.png")), "render: '2026-7' ist kein Monat"},
        {"export " + file + " --month 2101-01 --out " + Quote(dir.Path("x.csv")), "export: '2101-01' ist kein Monat"},
        {"check " + file + " --month 2026-00", "check: '2026-00' ist kein Monat"},
        {"year " + file + " --year 20x6", "year: '20x6' ist kein Jahr JJJJ von 2000 bis 2100"},
        // Holidays are computed for any Gregorian year, not only the sheet's.
        {"holidays 1582", "holidays: '1582' ist kein Jahr JJJJ von 1583 bis 9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = RunCli(c.args, "2>&1");
        EXPECT_EQ(run.exitCode, 2);
        // This uses find, not equality: each message only has to hold the program name, the
        // command and the rejected text, so some cases check a shorter prefix.
        EXPECT_NE(run.out.find("rerareraveded-cli " + c.message), std::string::npos) << run.out;
    }
    // render and export must refuse the month before creating their --out files.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("p.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x.csv")));
}
