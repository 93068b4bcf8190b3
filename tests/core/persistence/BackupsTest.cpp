/*
 * Checks BackupDocument and ListBackups in a temporary folder. Each backup copies the document's
 * current bytes into a backup folder, under a name built from the document name and its
 * modification time. ListBackups reads these copies back newest first, with the document name,
 * stamp, size, path and the folder of the original. SetModified pins modification times so the
 * stamps can be predicted. The tests then cover pruning to a count per document, keeping an
 * unchanged version once, keeping same-named documents in different folders apart, failure
 * messages, and never listing a copy cut short by SIGKILL.
 */
#include "persistence/Backups.h"

#include "core/persistence/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// Gives the file a modification time of `hour`:`minute` on 15 March 2024, local.
void SetModified(const std::string& path, int hour, int minute)
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // tm_mon counts from zero, so 2 is the third month, and tm_year counts from 1900.
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = hour;
    local.tm_min = minute;
    // -1 lets mktime work out whether daylight saving applies, so the local hour given is the hour
    // that ends up in the stamp.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // utimensat takes the access time first and then the modification time; whole seconds leave
    // the stamp without a fraction.
    const timespec times[2] = {{when, 0}, {when, 0}};
    // A failing ASSERT here ends only this helper, not the calling test.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(BackupsTest, EachSaveKeepsThePreviousVersionUnderItsTime)
{
    TempFolder dir;
    // A non-ASCII name shows that the document name passes unchanged into the copy's file name and
    // into the listing.
    const std::string doc = dir.Path("März 2024.stz");
    // Two levels that do not exist yet; the first real backup has to make both.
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
    // The stamp comes from the modification time set above, not from the moment of the backup.
    EXPECT_EQ(list[0].stamp, "2024-03-15 09:05:00");
    EXPECT_EQ(ReadBytes(list[0].path), "zweite");
    EXPECT_EQ(list[0].size, 6u);
    EXPECT_EQ(ReadBytes(list[1].path), "erste Fassung");
    // The older copy has the plain name: document stem, underscore, date and time with dashes,
    // then the extension. The newer copy of the same second therefore got another name.
    EXPECT_EQ(std::filesystem::path(list[1].path).filename(), "März 2024_2024-03-15_09-05-00.stz");
    // documentFolder is the folder the original document lies in, recorded with the copy.
    EXPECT_EQ(list[1].documentFolder, dir.Path());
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
    // A keep count of 3 per document; b has a single copy, so none of b's copies go.
    ASSERT_TRUE(BackupDocument(b, backups, 3).ok);
    // Five versions of a, a minute apart; with 3 kept, the copies of minutes 0 and 1 are removed.
    for (int minute = 0; minute < 5; ++minute) {
        WriteBytes(a, std::to_string(minute));
        SetModified(a, 10, minute);
        ASSERT_TRUE(BackupDocument(a, backups, 3).ok);
    }
    // A name that does not follow the backup pattern is never listed.
    WriteBytes(dir.Path("Sicherungen/notiz.txt"), "kein Name einer Sicherung");
    // A copy kept by name alone, as older versions of the program did.
    WriteBytes(dir.Path("Sicherungen/c_2020-01-01_10-00-00.stz"), "c");

    const std::vector<BackupEntry> list = ListBackups(backups);
    // Three copies of a, one of b and the name-only copy of c; notiz.txt is left out.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(ReadBytes(list[0].path), "4");
    EXPECT_EQ(ReadBytes(list[1].path), "3");
    EXPECT_EQ(ReadBytes(list[2].path), "2");
    EXPECT_EQ(list[3].document, "b.stz") << "another document's copies are not pruned";
    EXPECT_EQ(list[4].document, "c.stz");
    EXPECT_EQ(list[4].documentFolder, "") << "its folder is not known";
}

TEST(BackupsTest, FolderThatCannotBeMadeIsReported)
{
    TempFolder dir;
    const std::string doc = dir.Path("a.stz");
    WriteBytes(doc, "a");
    WriteBytes(dir.Path("file"), "x");
    // The backup folder would lie inside a regular file, so it cannot be made.
    const BackupResult result = BackupDocument(doc, dir.Path("file/Sicherungen"));
    EXPECT_FALSE(result.ok);
    // The message names the document's path as well as the reason.
    EXPECT_NE(result.message.find(doc), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("kein Ordner"), std::string::npos) << result.message;
    // Listing a folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListBackups(dir.Path("missing")).empty());
}

TEST(BackupsTest, AnUnchangedVersionIsKeptOnce)
{
    TempFolder dir;
    const std::string backups = dir.Path("Sicherungen");
    const std::string doc = dir.Path("a.stz");
    // Versions 0..11, then the last one saved over and over.
    for (int version = 0; version < 12; ++version) {
        WriteBytes(doc, "Fassung " + std::to_string(version));
        SetModified(doc, 10, version);
        ASSERT_TRUE(BackupDocument(doc, backups).ok);
    }
    // Same bytes and the same time each round. Had these calls added copies, all ten kept would be
    // version 11.
    for (int again = 0; again < 10; ++again)
        ASSERT_TRUE(BackupDocument(doc, backups).ok);

    const std::vector<BackupEntry> list = ListBackups(backups);
    ASSERT_EQ(list.size(), 10u);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(ReadBytes(list[i].path), "Fassung " + std::to_string(11 - i));
}

TEST(BackupsTest, DocumentsOfOneNameInTwoFoldersKeepTheirOwnCopies)
{
    TempFolder dir;
    const std::string backups = dir.Path("Sicherungen");
    std::filesystem::create_directories(dir.Path("eins"));
    std::filesystem::create_directories(dir.Path("zwei"));
    for (int version = 0; version < 12; ++version) {
        for (const char* folder : {"eins", "zwei"}) {
            const std::string doc = dir.Path(std::string(folder) + "/A.stz");
            // The content starts with the folder name and grows by one '+' per version, so each
            // copy's origin and size can be told apart.
            WriteBytes(doc, std::string(folder) + std::string(static_cast<std::size_t>(version), '+'));
            SetModified(doc, 11, version);
            ASSERT_TRUE(BackupDocument(doc, backups).ok);
        }
    }
    const std::vector<BackupEntry> list = ListBackups(backups);
    // Ten kept per document folder, 2 x 10, not ten for the shared name.
    ASSERT_EQ(list.size(), 20u);
    int eins = 0;
    for (const BackupEntry& entry : list) {
        EXPECT_EQ(entry.document, "A.stz");
        const std::string bytes = ReadBytes(entry.path);
        EXPECT_EQ(entry.size, bytes.size()) << "the exact size";
        const std::string folder = entry.documentFolder == dir.Path("eins") ? "eins" : "zwei";
        EXPECT_TRUE(bytes.starts_with(folder)) << entry.documentFolder << ": " << bytes;
        eins += folder == "eins" ? 1 : 0;
    }
    EXPECT_EQ(eins, 10);
    // The same document reached through a link and a relative path is one document.
    std::filesystem::create_symlink(dir.Path("eins/A.stz"), dir.Path("link.stz"));
    WriteBytes(dir.Path("eins/A.stz"), "eins, neu");
    // The link resolves to eins/A.stz, so this copy counts against eins's ten and the total stays
    // 20.
    ASSERT_TRUE(BackupDocument(dir.Path("link.stz"), backups).ok);
    const std::vector<BackupEntry> after = ListBackups(backups);
    ASSERT_EQ(after.size(), 20u);
    // The newest entry names the resolved folder eins, not the folder that holds the link.
    EXPECT_EQ(after[0].documentFolder, dir.Path("eins"));
}

// Killed at any moment while copying, a listed copy is always whole: the copy
// gets its name only once it is complete.
TEST(BackupsTest, ACopyCutShortIsNeverListed)
{
    TempFolder dir;
    const std::string backups = dir.Path("Sicherungen");
    const std::string doc = dir.Path("big.stz");
    // 48 MiB, so that the copy takes long enough for a kill to land in the middle of it.
    const std::string content(std::size_t{48} << 20, 'x');
    WriteBytes(doc, content);
    for (const int delayUs : {0, 2000, 10000, 30000, 80000}) {
        SCOPED_TRACE(delayUs);
        // Each round starts without a backup folder, so a copy from an earlier round cannot take
        // part in the check.
        std::filesystem::remove_all(backups);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child does the backup and leaves through _exit, which skips the test framework's
            // exit handlers.
            BackupDocument(doc, backups);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(child, SIGKILL);
        // The child is reaped before listing, so it can no longer write anything.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        // An empty list passes; anything listed must be full size, both as reported and on disk.
        for (const BackupEntry& entry : ListBackups(backups)) {
            EXPECT_EQ(entry.size, content.size()) << entry.path;
            EXPECT_EQ(std::filesystem::file_size(entry.path), content.size()) << entry.path;
        }
    }
    // A temporary file a program without unnamed files left behind is no copy.
    ASSERT_TRUE(BackupDocument(doc, backups).ok);
    // The folder the listed copy actually lies in.
    const std::string folder = std::filesystem::path(ListBackups(backups).at(0).path).parent_path().string();
    // A hidden, temporary-looking name in that folder must not count as a backup.
    WriteBytes(folder + "/.rerareraveded-abcdefghij", "xx");
    EXPECT_EQ(ListBackups(backups).size(), 1u);
}

TEST(BackupsTest, AFailedCopySaysWhy)
{
    TempFolder dir;
    const std::string doc = dir.Path("a.stz");
    WriteBytes(doc, std::string(5000, 'a'));
    const std::string backups = dir.Path("Sicherungen");
    BackupResult result;
    {
        // A file size limit of 1000 for this scope makes writing the 5000-byte copy fail; it ends
        // with the block.
        const ScopedFileSizeLimit limit(1000);
        // Without the limit in force, the test would prove nothing.
        ASSERT_TRUE(limit.Active());
        result = BackupDocument(doc, backups);
    }

    EXPECT_FALSE(result.ok);
    // The message carries the reason the write failed.
    EXPECT_NE(result.message.find("Die Datei wird zu groß"), std::string::npos) << result.message;
    // The failed copy leaves nothing that ListBackups would list.
    EXPECT_TRUE(ListBackups(backups).empty());
}

}  // namespace
