#include "app/TodayStatus.h"
#include "core/persistence/TempFolder.h"
#include "persistence/DocumentLock.h"
#include "persistence/DocumentReader.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// "stamp" on a file no running program has open: its own data folder, so no
// program of the user is asked.
class StampCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings settings;
        settings.overtime.daily.enabled = true;  // 8 hours
        settings.breaks[4] = 0.5 / 24;           // Fridays
        TimeStore store;
        store.SetCarryOverHours(2024, 3, 2);
        const WriteResult written = SaveDocumentFile(File(), SettingsVersions(settings), store, PrinterCodes{});
        ASSERT_TRUE(written.ok) << written.message;
    }

    std::string File() const { return m_folder.Path("zeit.stz"); }

    CliRun Run(const std::string& args) const
    {
        return RunShell("XDG_DATA_HOME=" + Quote(m_folder.Path("data")) + " '" + RERA_CLI_PATH + "' " + args +
                        " 2>/dev/null");
    }

    CliRun Stamp(const std::string& at, const std::string& more = "") const
    {
        return Run("stamp " + Quote(File()) + " --at " + at + more);
    }

    std::string Bytes() const
    {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TempFolder m_folder;
};

}  // namespace

TEST_F(StampCommandTest, StampsADayIntoTheFileAndItsFiguresMatchTheReport)
{
    struct Case {
        const char* at;
        const char* more;
        const char* date;
        int row;
        const char* field;
        const char* time;
    };
    const Case cases[] = {
        {"2024-03-14T22:00", "", "2024-03-14", 130, "von1", "22:00"},
        // The shift over midnight ends on the day of its Von.
        {"2024-03-15T06:02", "", "2024-03-14", 130, "bis1", "06:02"},
        {"2024-03-15T07:58", " --round 5", "2024-03-15", 140, "von1", "08:00"},
        // Left open on the 16th at 09:00; at 10:00 on the 17th that is no
        // night shift: the stamp is the 17th's Kommen.
        {"2024-03-16T09:00", "", "2024-03-16", 150, "von1", "09:00"},
        {"2024-03-17T10:00", "", "2024-03-17", 160, "von1", "10:00"},
        {"2024-03-15T12:07", " --round 15", "2024-03-15", 140, "bis1", "12:00"},
        {"2024-03-15T12:31", "", "2024-03-15", 140, "von2", "12:31"},
        {"2024-03-15T17:01", "", "2024-03-15", 140, "bis2", "17:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const CliRun run = Stamp(c.at, c.more);
        ASSERT_EQ(run.exitCode, 0);
        const nlohmann::json json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json["date"], c.date);
        EXPECT_EQ(json["row"], c.row);
        EXPECT_EQ(json["field"], c.field);
        EXPECT_EQ(json["time"], c.time);
    }

    // The status line's figures of the 15th, from the file, against report.
    Document doc;
    ASSERT_EQ(LoadTimeSheetFile(File(), doc).status, ReadStatus::Read);
    const auto status = ComputeTodayStatus(doc.store, doc.settings, {{2024, 3, 15}, 18 * 60}, RegionalFormat::German());
    ASSERT_TRUE(status);
    const CliRun report = Run("report " + Quote(File()) + " --month 2024-03");
    ASSERT_EQ(report.exitCode, 0);
    const nlohmann::json json = nlohmann::json::parse(report.out);
    double today = 0;
    double account = json["carry_over_hours"].get<double>() / 24;
    for (const auto& row : json["rows"]) {
        if (row["day"].get<int>() > 15)
            break;
        if (!row["overtime_days"].is_null())
            account += row["overtime_days"].get<double>();
        if (row["day"] == 15)
            today += row["time_days"].get<double>();
    }
    EXPECT_NEAR(status->todayTime, today, 1e-9);
    EXPECT_NEAR(status->account, account, 1e-9);
    // 8:30 less the break on the 15th; the night shift's 2 minutes over on the 14th.
    EXPECT_EQ(TodayStatusText(*status), "Heute 8:00 Std. · Konto +2:02 · Soll erreicht");
}

TEST_F(StampCommandTest, ABadTimeFileOrRoundingChangesNothing)
{
    const std::string before = Bytes();
    const char* const bad[] = {"--at 2024-02-30T08:00", "--at 2024-03-15T24:00",           "--at 2024-3-15T08:00",
                               "--at 1999-12-31T08:00", "--at 2024-03-15T08:00 --round 7", "--at"};
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run("stamp " + Quote(File()) + " " + args).exitCode, 2);
    }
    const CliRun missing = RunShell("XDG_DATA_HOME=" + Quote(m_folder.Path("data")) + " '" + RERA_CLI_PATH +
                                    "' stamp " + Quote(m_folder.Path("fehlt.stz")) + " --at 2024-03-15T08:00 2>&1");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.out.find("wurde nicht gefunden"), std::string::npos) << missing.out;
    std::ofstream(m_folder.Path("kaputt.stz")) << "kein Dokument";
    EXPECT_EQ(Run("stamp " + Quote(m_folder.Path("kaputt.stz")) + " --at 2024-03-15T08:00").exitCode, 2);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(StampCommandTest, AnotherProgramsLockIsRespected)
{
    const std::string before = Bytes();
    ASSERT_TRUE(WriteLock(File(), LockOwner{"jemand", "anderer-rechner", 4242, "2024-03-15T07:00:00"}).ok);
    EXPECT_EQ(Stamp("2024-03-15T08:00").exitCode, 1);
    EXPECT_EQ(Bytes(), before);

    // A lock of this machine's own, gone process is no hindrance.
    RemoveLock(File(), LockOwner{"jemand", "anderer-rechner", 4242, "2024-03-15T07:00:00"});
    EXPECT_EQ(Stamp("2024-03-15T08:00").exitCode, 0);
    EXPECT_NE(Bytes(), before);
    EXPECT_FALSE(LockExists(File()));
}

TEST_F(StampCommandTest, AStampKeepsWhatALaterVersionWroteAndLeavesADamagedBlockAlone)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a wrong checksum" : "a block of version 2");
        Document doc;
        Settings older;
        older.pay.hourlyWage = 11.5;
        ASSERT_TRUE(doc.settings.Assign({{kFirstSettingsMonth, older}, {{2024, 1}, Settings{}}}));
        ASSERT_TRUE(SaveDocumentFile(File(), doc).ok);
        std::string bytes = Bytes();
        const std::size_t at = bytes.find("RRVX\r\n\x1a\n");
        ASSERT_NE(at, std::string::npos);
        if (damaged)
            bytes.back() = static_cast<char>(bytes.back() ^ 0x10);
        else
            bytes[at + 8] = 2;  // the block's format version
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
        const std::string block = bytes.substr(at);

        const CliRun run = Stamp("2024-03-15T08:00");
        if (damaged) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(Bytes(), bytes);
        } else {
            EXPECT_EQ(run.exitCode, 0);
            const std::string after = Bytes();
            EXPECT_NE(after, bytes);
            EXPECT_NE(after.find(block), std::string::npos) << "the later version's block is written back whole";
        }
    }
}
