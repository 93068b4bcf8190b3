/*
 * Runs the merge command on three saved documents, BASE, MINE and THEIRS, and checks the merged
 * OUT or the conflicts printed as JSON on stdout. WriteVersion saves a document that differs only
 * in the time of the first row of 3 July 2026, the hourly wage and an optional second settings
 * version; ReadOut loads a result back. The tests cover cell merges with and without --prefer,
 * settings conflicts, an empty BASE and versions keyed by their month. They also cover BASE, MINE
 * or THEIRS cut short after any section from 16 on.
 */
#include "core/persistence/TempFolder.h"
#include "persistence/OptionsFile.h"
#include "support/SettingChanges.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// "Von" of the first row of 3 July 2026 in hours; nullopt: empty.
using Von = std::optional<double>;

// A version of the settings from a month on, with its own hourly wage.
struct Raise {
    SettingsMonth from;
    double wage;
};

// The time goes into row 20, column 0 of July 2026 as a fraction of a day, and a nullopt Von
// leaves the cell unset. A raise adds a version from its month with its own wage, while the first
// version keeps wage.
std::string WriteVersion(const TempFolder& dir, const std::string& name, Von von, double wage = 10,
                         std::optional<Raise> raise = std::nullopt)
{
    Document doc;
    doc.settings.Single().pay.hourlyWage = wage;
    if (raise)
        doc.settings.Edit(doc.settings.AddFrom(raise->from), [&](Settings& s) { s.pay.hourlyWage = raise->wage; });
    if (von)
        doc.store.MutableData(2026, 7, 20, 0) = {*von / 24, 0, 1, 0};
    const std::string path = dir.Path(name);
    EXPECT_TRUE(SaveDocumentFile(path, doc).ok);
    return path;
}

Document ReadOut(const std::string& path)
{
    Document doc;
    EXPECT_EQ(LoadTimeSheetFile(path, doc).status, ReadStatus::Read);
    return doc;
}

}  // namespace

TEST(MergeCommandTest, MergesCellByCellAndReportsConflictsAsJson)
{
    struct Case {
        const char* name;
        Von base, mine, theirs;
        const char* prefer;  // nullptr: none
        int exitCode;
        Von written;  // in OUT; unused when nothing is written
        bool conflict;
    };
    // A one-sided change wins, equal changes agree, clearing counts as a change, and differing
    // changes conflict; --prefer settles a conflict for OUT, but the JSON is still printed.
    const std::vector<Case> cases = {
        {"only theirs changed", 8, 8, 8.5, nullptr, 0, 8.5, false},
        {"only mine changed", 8, 8.25, 8, nullptr, 0, 8.25, false},
        {"both the same", std::nullopt, 9, 9, nullptr, 0, 9, false},
        {"theirs cleared it", 8, 8, std::nullopt, nullptr, 0, std::nullopt, false},
        // Without --prefer a conflict writes nothing.
        {"conflict", 8, 8.25, 8.5, nullptr, 1, std::nullopt, true},
        {"conflict, mine preferred", 8, 8.25, 8.5, "mine", 0, 8.25, true},
        {"conflict, theirs preferred", 8, 8.25, 8.5, "theirs", 0, 8.5, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        const std::string base = WriteVersion(dir, "base.stz", row.base);
        const std::string mine = WriteVersion(dir, "mine.stz", row.mine);
        const std::string theirs = WriteVersion(dir, "theirs.stz", row.theirs);
        const std::string out = dir.Path("out.stz");
        std::string args = "merge " + Quote(base) + " " + Quote(mine) + " " + Quote(theirs) + " --out " + Quote(out);
        if (row.prefer)
            args += std::string(" --prefer ") + row.prefer;
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.out;
        if (row.conflict) {
            const nlohmann::json json = nlohmann::json::parse(run.out);
            // Times are reported as HH:MM, so 8.25 hours is 08:15, and the cell is named by its
            // day, row and field von1.
            const nlohmann::json expected = nlohmann::json::parse(R"({"conflicts": [{"month": "2026-07", "day": 3,
                "row": 20, "field": "von1", "base": "08:00", "mine": "08:15", "theirs": "08:30"}]})");
            EXPECT_EQ(json, expected);
        } else {
            // Without a conflict merge prints nothing.
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
        if (row.exitCode != 0) {
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        const TimeCell& cell = ReadOut(out).store.Data(2026, 7, 20, 0);
        // An unset cell in OUT matches an empty expectation, as in the theirs-cleared-it case.
        EXPECT_EQ(cell.isSet != 0, row.written.has_value());
        if (row.written) {
            EXPECT_EQ(cell.time * 24, *row.written);
        }
    }
}

TEST(MergeCommandTest, SettingsConflictByNameAndAnEmptyBaseMergesTwoWay)
{
    TempFolder dir;
    const std::string base = WriteVersion(dir, "base.stz", std::nullopt);
    const std::string mine = WriteVersion(dir, "mine.stz", std::nullopt, 40);
    const std::string theirs = WriteVersion(dir, "theirs.stz", std::nullopt, 45);
    const std::string out = dir.Path("out.stz");
    const CliRun run =
        RunCli("merge " + Quote(base) + " " + Quote(mine) + " " + Quote(theirs) + " --out " + Quote(out));
    // Only the wage differs, 40 against 45 from 10, so there is one conflict, named by its setting
    // and reported without a month key.
    ASSERT_EQ(run.exitCode, 1) << run.out;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["conflicts"].size(), 1u);
    EXPECT_EQ(json["conflicts"][0]["field"], "pay.hourlyWage");
    EXPECT_EQ(json["conflicts"][0]["base"], "10");
    EXPECT_FALSE(json["conflicts"][0].contains("month"));

    // git hands an empty BASE for a file both sides added: each difference is a conflict.
    WriteBytes(base, "");
    // THEIRS is rewritten with wage 40 like MINE and a 07:00 time, so against the empty BASE only
    // the time differs and conflicts, with a null base.
    const std::string sameWage = WriteVersion(dir, "theirs.stz", 7, 40);
    const CliRun twoWay =
        RunCli("merge " + Quote(base) + " " + Quote(mine) + " " + Quote(sameWage) + " --out " + Quote(out));
    ASSERT_EQ(twoWay.exitCode, 1) << twoWay.out;
    const nlohmann::json conflicts = nlohmann::json::parse(twoWay.out)["conflicts"];
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0]["field"], "von1");
    EXPECT_TRUE(conflicts[0]["base"].is_null());

    // Two documents instead of three, and an unknown --prefer value, are usage errors, exit 2.
    EXPECT_EQ(RunCli("merge " + Quote(base) + " " + Quote(mine) + " --out " + Quote(out)).exitCode, 2);
    EXPECT_EQ(RunCli("merge " + Quote(mine) + " " + Quote(mine) + " " + Quote(mine) + " --out " + Quote(out) +
                     " --prefer beide")
                  .exitCode,
              2);
}

TEST(MergeCommandTest, SettingsVersionsMergeByTheirMonth)
{
    constexpr SettingsMonth kMarch{2026, 3};
    struct Case {
        const char* name;
        std::optional<Raise> base, mine, theirs;
        Von theirsVon;
        const char* conflicts;  // the JSON printed; nullptr: none, and OUT holds the raise and theirs' time
    };
    // Without conflicts OUT must hold two versions, 10 before March and 12 from it, plus THEIRS'
    // 08:00 on 3 July. A version both sides change differently from BASE conflicts, and the report
    // carries its month.
    const std::vector<Case> cases = {
        {"a raise on one machine, times typed on the other", std::nullopt, Raise{kMarch, 12}, std::nullopt, 8, nullptr},
        {"the same version added on both alike", std::nullopt, Raise{kMarch, 12}, Raise{kMarch, 12}, 8, nullptr},
        {"the same version's wage changed differently", Raise{kMarch, 11}, Raise{kMarch, 13}, Raise{kMarch, 15},
         std::nullopt,
         R"({"conflicts": [{"month": "2026-03", "field": "pay.hourlyWage", "base": "11", "mine": "13",
             "theirs": "15"}]})"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        const std::string base = WriteVersion(dir, "base.stz", std::nullopt, 10, row.base);
        const std::string mine = WriteVersion(dir, "mine.stz", std::nullopt, 10, row.mine);
        const std::string theirs = WriteVersion(dir, "theirs.stz", row.theirsVon, 10, row.theirs);
        const std::string out = dir.Path("out.stz");
        const CliRun run =
            RunCli("merge " + Quote(base) + " " + Quote(mine) + " " + Quote(theirs) + " --out " + Quote(out));
        if (row.conflicts) {
            EXPECT_EQ(run.exitCode, 1) << run.out;
            EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(row.conflicts));
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const Document merged = ReadOut(out);
        ASSERT_EQ(merged.settings.Count(), 2u);
        EXPECT_EQ(merged.settings[1].from, kMarch);
        EXPECT_EQ(merged.settings.For(2026, 2).pay.hourlyWage, 10);
        EXPECT_EQ(merged.settings.For(2026, 3).pay.hourlyWage, 12);
        EXPECT_EQ(merged.store.Data(2026, 7, 20, 0).time * 24, 8);
    }
}

namespace {

// Bytes of sections 17 to 28, in order: what a file cut after section n lacks.
constexpr std::array<std::size_t, 12> kTailSections = {1, 1, 8, 34, 4, 4, 1, 30, 1212 * 8, 25, 10, 1};

// `doc` written, then cut after section `lastSection` (16..27); 28 is the
// whole file.
void WriteCut(const std::string& path, const Document& doc, int lastSection)
{
    // The whole document is saved first and its bytes are kept; a cut at 28 leaves the file whole.
    ASSERT_TRUE(SaveDocumentFile(path, doc).ok);
    if (lastSection == 28)
        return;
    std::string bytes = ReadBytes(path);
    // The sections end where a file without a block does: the newest version
    // alone, without what only the block keeps.
    ASSERT_TRUE(
        SaveDocumentFile(path, SettingsVersions(SectionsOnly(doc.settings.Newest())), doc.store, *doc.printer).ok);
    // The second save leaves a file whose size marks where section 28 ends. Each kTailSections
    // entry past lastSection is taken off it, with s - 17 indexing from section 17: for 27 only
    // the last entry, 1, is subtracted, and for 16 all twelve are.
    std::size_t end = ReadBytes(path).size();
    for (std::size_t s = 28; s > static_cast<std::size_t>(lastSection); --s)
        end -= kTailSections[s - 17];
    // The kept original bytes are cut to that length and written back over the measuring file.
    bytes.resize(end);
    WriteBytes(path, bytes);
}

}  // namespace

TEST(MergeCommandTest, WhatAShortFileLacksIsUnchangedOnItsSide)
{
    // BASE: vacation days, a carry-over, the printer, a raise from March and
    // an own holiday, none of them at its start value.
    Document base;
    base.settings.Single().vacationDaysPerYear = 24;
    base.settings.Single().ownHolidays = {OwnHoliday{u"Betriebsausflug", OwnHolidayKind::Fixed, 6, 12}};
    base.settings.Edit(base.settings.AddFrom({2026, 3}), [](Settings& s) { s.pay.hourlyWage = 12; });
    base.store.SetCarryOverHours(2026, 7, 5.5);
    base.printer = PrinterCodes{8, 2};
    base.store.MutableData(2026, 7, 20, 0) = {8.0 / 24, 0, 1, 0};

    const std::vector<const char*> roles = {"BASE", "MINE", "THEIRS"};
    // Each of the three roles is cut in turn after each section from 16 to 28, 39 runs in all,
    // each in a fresh folder.
    for (std::size_t cut = 0; cut < roles.size(); ++cut) {
        for (int lastSection = 16; lastSection <= 28; ++lastSection) {
            SCOPED_TRACE(std::string(roles[cut]) + " ends after section " + std::to_string(lastSection));
            TempFolder dir;
            // MINE types the 4th, THEIRS the 5th; the whole of MINE, or of
            // THEIRS when MINE is cut, changes a carry-over too.
            Document mine = base;
            mine.store.MutableData(2026, 7, 30, 0) = {9.0 / 24, 0, 1, 0};
            Document theirs = base;
            theirs.store.MutableData(2026, 7, 40, 0) = {10.0 / 24, 0, 1, 0};
            (cut == 1 ? theirs : mine).store.SetCarryOverHours(2026, 8, 3);
            std::vector<std::string> paths;
            const std::vector<const Document*> docs = {&base, &mine, &theirs};
            for (std::size_t role = 0; role < roles.size(); ++role) {
                paths.push_back(dir.Path(std::string(roles[role]) + ".stz"));
                if (role == cut)
                    WriteCut(paths.back(), *docs[role], lastSection);
                else
                    ASSERT_TRUE(SaveDocumentFile(paths.back(), *docs[role]).ok);
            }
            const std::string out = dir.Path("out.stz");
            const CliRun run = RunCli(
                "merge " + Quote(paths[0]) + " " + Quote(paths[1]) + " " + Quote(paths[2]) + " --out " + Quote(out),
                "2>&1");
            // The merge must succeed silently: what a cut file lacks counts as unchanged on its
            // side, so BASE's values hold and both sides' edits survive.
            ASSERT_EQ(run.exitCode, 0) << run.out;
            EXPECT_TRUE(run.out.empty()) << run.out;
            const Document merged = ReadOut(out);
            EXPECT_EQ(merged.settings.Newest().vacationDaysPerYear, 24);
            ASSERT_EQ(merged.settings.Count(), 2u);
            EXPECT_EQ(merged.settings.For(2026, 2).pay.hourlyWage, 10);
            EXPECT_EQ(merged.settings.For(2026, 3).pay.hourlyWage, 12);
            EXPECT_EQ(merged.settings.Newest().ownHolidays, base.settings.Newest().ownHolidays);
            EXPECT_EQ(merged.store.CarryOverHours(2026, 7), 5.5);
            EXPECT_EQ(merged.store.CarryOverHours(2026, 8), 3);
            EXPECT_EQ(merged.printer, (PrinterCodes{8, 2}));
            // Rows 20, 30 and 40 are the 3rd, 4th and 5th: BASE's time, MINE's and THEIRS'.
            for (const int row : {20, 30, 40})
                EXPECT_EQ(merged.store.Data(2026, 7, row, 0).isSet, 1) << row;
        }
    }
}
