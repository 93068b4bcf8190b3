/*
 * Checks the holidays command's JSON for 2024: thirty entries in position order with their dates
 * and default ticks. It also checks the refusal of bad years and extra arguments, and the --preset
 * option, whose ticks replace the defaults.
 */
#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

TEST(HolidaysCommandTest, ListsEveryEntryWithItsDates)
{
    const CliRun run = RunCli("holidays 2024");
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["year"], 2024);
    const auto& entries = json["entries"];
    ASSERT_EQ(entries.size(), 30u);
    for (std::size_t p = 0; p < entries.size(); ++p) {
        EXPECT_EQ(entries[p]["position"], p);
        // By default the first 27 positions are ticked and the last three are not.
        EXPECT_EQ(entries[p]["ticked"], p < 27) << "position " << p;
    }

    EXPECT_EQ(entries[0]["name"], "Neujahr");
    EXPECT_EQ(entries[0]["dates"], nlohmann::json::array({"2024-01-01"}));
    // Easter Sunday 2024 is 31 March; Aschermittwoch falls on Valentinstag.
    EXPECT_EQ(entries[3]["dates"], nlohmann::json::array({"2024-02-14"}));
    EXPECT_EQ(entries[6]["dates"], nlohmann::json::array({"2024-03-31"}));
    EXPECT_EQ(entries[19]["name"], "Bu\xC3\x9F- u. Bettag");
    EXPECT_EQ(entries[19]["dates"], nlohmann::json::array({"2024-11-20"}));
    // Entry 22 carries four dates, the Sundays from 1 to 22 December 2024.
    EXPECT_EQ(entries[22]["dates"], nlohmann::json::array({"2024-12-01", "2024-12-08", "2024-12-15", "2024-12-22"}));
    EXPECT_EQ(entries[24]["dates"], nlohmann::json::array({"2024-12-25", "2024-12-26"}));
    // Unticked entries still show their dates.
    EXPECT_EQ(entries[29]["name"], "Mari\xC3\xA4 Empf\xC3\xA4ngnis");
    EXPECT_EQ(entries[29]["dates"], nlohmann::json::array({"2024-12-08"}));
}

TEST(HolidaysCommandTest, RejectsABadYear)
{
    // Each of these must give exit 2: no year, a non-number, years below and above the allowed
    // range, and a third argument after FILE.
    for (const char* args :
         {"holidays", "holidays 20x4", "holidays 1200", "holidays 10000", "holidays 2024 a.stz extra"}) {
        SCOPED_TRACE(args);
        // Redirections apply left to right: stderr goes to the captured pipe, then stdout to
        // /dev/null, so only the error text is checked.
        const CliRun run = RunCli(args, "2>&1 >/dev/null");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.out.find("holidays:"), std::string::npos) << run.out;
    }
}

TEST(HolidaysCommandTest, PresetTicksWinOverTheDefaults)
{
    const CliRun run = RunCli("holidays 2024 --preset SN");
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json json = nlohmann::json::parse(run.out);
    // The positions whose ticked is true, collected in output order.
    std::vector<int> ticked;
    for (const auto& entry : json["entries"])
        if (entry["ticked"] == true)
            ticked.push_back(entry["position"]);
    // The nine days of all Germany, Reformationstag and Buß- u. Bettag.
    EXPECT_EQ(ticked, (std::vector<int>{0, 4, 7, 8, 10, 12, 15, 16, 19, 24}));
}

TEST(HolidaysCommandTest, RejectsAnUnknownPresetListingTheCodes)
{
    // An unknown code, a lower-case one that matches none, and --preset with no code all fail
    // alike.
    for (const char* args : {"holidays 2024 --preset XX", "holidays 2024 --preset b", "holidays 2024 --preset"}) {
        SCOPED_TRACE(args);
        const CliRun run = RunCli(args, "2>&1 >/dev/null");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.out.find("unbekanntes Land"), std::string::npos) << run.out;
        // The message lists every known code in this order.
        EXPECT_NE(run.out.find("BW BY BE BB HB HH HE MV NI NW RP SL SN ST SH TH AT"), std::string::npos) << run.out;
    }
    // The code in any case.
    EXPECT_EQ(RunCli("holidays 2024 --preset sn").out, RunCli("holidays 2024 --preset SN").out);
}
