#include "persistence/Backups.h"

#include "core/persistence/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// Gives the file a modification time of `hour`:`minute` on 15 March 2024, local.
void SetModified(const std::string& path, int hour, int minute)
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(BackupsTest, EachSaveKeepsThePreviousVersionUnderItsTime)
{
    TempFolder dir;
    const std::string doc = dir.Path("März 2024.stz");
    const std::string backups = dir.Path("data/Sicherungen");
    // Nothing there yet: nothing to keep, no folder made.
    EXPECT_TRUE(BackupDocument(doc, backups).ok);
    EXPECT_FALSE(std::filesystem::exists(backups));

    WriteBytes(doc, "erste Fassung");
    SetModified(doc, 9, 5);
    ASSERT_TRUE(BackupDocument(doc, backups).ok);
    WriteBytes(doc, "zweite");
    SetModified(doc, 9, 5);  // the same second: a second name, not a replaced copy
    ASSERT_TRUE(BackupDocument(doc, backups).ok);

    const std::vector<BackupEntry> list = ListBackups(backups);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].document, "März 2024.stz");
    EXPECT_EQ(list[0].stamp, "2024-03-15 09:05:00");
    EXPECT_EQ(ReadBytes(list[0].path), "zweite");
    EXPECT_EQ(list[0].size, 6u);
    EXPECT_EQ(ReadBytes(list[1].path), "erste Fassung");
    EXPECT_EQ(std::filesystem::path(list[1].path).filename(), "März 2024_2024-03-15_09-05-00.stz");
    EXPECT_EQ(ReadBytes(doc), "zweite") << "the document itself stays";
}

TEST(BackupsTest, OnlyTheNewestCopiesOfEachDocumentStay)
{
    TempFolder dir;
    const std::string backups = dir.Path("Sicherungen");
    const std::string a = dir.Path("a.stz");
    const std::string b = dir.Path("b.stz");
    WriteBytes(b, "b");
    SetModified(b, 8, 0);
    ASSERT_TRUE(BackupDocument(b, backups, 3).ok);
    for (int minute = 0; minute < 5; ++minute) {
        WriteBytes(a, std::to_string(minute));
        SetModified(a, 10, minute);
        ASSERT_TRUE(BackupDocument(a, backups, 3).ok);
    }
    WriteBytes(dir.Path("Sicherungen/notiz.txt"), "kein Name einer Sicherung");

    const std::vector<BackupEntry> list = ListBackups(backups);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(ReadBytes(list[0].path), "4");
    EXPECT_EQ(ReadBytes(list[1].path), "3");
    EXPECT_EQ(ReadBytes(list[2].path), "2");
    EXPECT_EQ(list[3].document, "b.stz") << "another document's copies are not pruned";
}

TEST(BackupsTest, FolderThatCannotBeMadeIsReported)
{
    TempFolder dir;
    const std::string doc = dir.Path("a.stz");
    WriteBytes(doc, "a");
    WriteBytes(dir.Path("file"), "x");
    const BackupResult result = BackupDocument(doc, dir.Path("file/Sicherungen"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(doc), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("kein Ordner"), std::string::npos) << result.message;
    EXPECT_TRUE(ListBackups(dir.Path("missing")).empty());
}

}  // namespace
