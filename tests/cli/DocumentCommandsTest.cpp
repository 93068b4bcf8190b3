// convert and the FILE of holidays: documents read through the shared loader.

#include "core/persistence/TempFolder.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

TEST(ConvertCommandTest, WritesWhatItReadInTheCurrentLayout)
{
    TempFolder dir;
    Document doc;
    doc.settings.Single().name = u"Jörg";
    doc.store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
    ASSERT_TRUE(SaveDocumentFile(dir.Path("in.stz"), doc).ok);

    const CliRun run = RunCli("convert " + Quote(dir.Path("in.stz")) + " " + Quote(dir.Path("out.stz")), "2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    Document out;
    ASSERT_EQ(LoadTimeSheetFile(dir.Path("out.stz"), out).status, ReadStatus::Read);
    EXPECT_EQ(out.settings.Single().name, u"Jörg");
    EXPECT_TRUE(out.store == doc.store);
}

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
