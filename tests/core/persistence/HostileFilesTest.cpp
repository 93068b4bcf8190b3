// Files the program finds beside a document or in its data folder, planted by
// another user or left by accident: read without following a link, without
// waiting on a FIFO or device, never written through.

#include "core/persistence/HostileFiles.h"
#include "persistence/Backups.h"
#include "persistence/CarefulOpen.h"
#include "persistence/ConflictCopies.h"
#include "persistence/DocumentLock.h"
#include "persistence/OptionsFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <string>

namespace {

// A hang fails the test instead of stalling the run.
class HostileFilesTest : public testing::Test {
protected:
    // Arming the alarm in the constructor and cancelling it in the destructor ties each 60-second
    // limit to one test, so a timer left from a finished test never fires during the next one.
    HostileFilesTest() { ::alarm(60); }
    ~HostileFilesTest() override { ::alarm(0); }

    TempFolder dir;
};

TEST_F(HostileFilesTest, ALockThatIsNoPlainLockCountsAsAnUnknownOwnersAndIsNeverWrittenThrough)
{
    // The lock owner used for judging and writing; its process id 4242 is how a later read proves
    // the file now holds this owner's lock.
    const LockOwner self{"anna", "zuhause", 4242, "2026-07-03T08:12:00"};
    for (const HostileCase& hostile : HostileCases()) {
        SCOPED_TRACE(hostile.name);
        // Each case gets its own folder, named after the case, because the planting calls refuse a
        // name that already exists, such as the symlink call or the open with O_EXCL for the huge
        // file.
        std::filesystem::create_directories(dir.Path(hostile.name));
        const std::string document = dir.Path(hostile.name) + "/zeit.stz";
        const std::string lock = LockFilePath(document);
        // Plant fails only where this system forbids it; any case other than a device that cannot
        // be planted stops the test instead of passing quietly.
        if (!Plant(hostile.kind, lock)) {
            ASSERT_EQ(hostile.kind, Hostile::Device) << "only a device may be beyond this user's rights";
            continue;
        }
        // ReadLock has to answer with an owner for every kind, even a link loop or a FIFO, because
        // no answer would count as no lock and let this user take the document.
        const std::optional<LockOwner> read = ReadLock(document);
        ASSERT_TRUE(read);
        EXPECT_EQ(JudgeLock(read, self), LockState::Foreign);
        // Rich text is a readable lock of an unknown user on another host; a
        // root-owned file reads as root's here, which runs as root.
        if (hostile.kind != Hostile::RichText && hostile.kind != Hostile::OtherOwner) {
            EXPECT_FALSE(read->readable);
        }

        // Removing as `self` must leave the planted thing alone, since what stands there is not
        // this owner's lock.
        RemoveLock(document, self);
        EXPECT_TRUE(StillThere(hostile.kind, lock)) << "another's lock stays";
        // These four kinds are plain files under `lstat`; the huge file is sparse but still
        // regular.
        const bool regular = hostile.kind == Hostile::OtherOwner || hostile.kind == Hostile::Huge ||
                             hostile.kind == Hostile::Garbage || hostile.kind == Hostile::RichText;
        // Only a regular file is replaced (the user opened the document anyway).
        EXPECT_EQ(WriteLock(document, self).ok, regular);
        // Once replaced, the lock is this owner's, so a read shows pid 4242 and the removal
        // deletes it.
        if (regular) {
            EXPECT_EQ(ReadLock(document)->processId, 4242);
            RemoveLock(document, self);
            EXPECT_FALSE(LockExists(document));
        } else {
            // A refused write leaves links, FIFOs, folders and devices as planted; for the link to
            // a user file this includes that file's text.
            EXPECT_TRUE(StillThere(hostile.kind, lock));
        }
    }
}

TEST_F(HostileFilesTest, ALockThisUserMayNotReadIsAnotherOwnersNotNone)
{
    using std::filesystem::perms;
    // The folder becomes 0755 so that "nobody" can look into it, while the planted lock itself
    // stays 0600 and out of that user's reach.
    std::filesystem::permissions(
        dir.Path(), perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
    const std::string document = dir.Path("zeit.stz");
    ASSERT_TRUE(Plant(Hostile::OtherOwner, LockFilePath(document)));
    const LockOwner nobody{"nobody", "zuhause", 99, "2026-07-03T08:12:00"};
    // The check runs in the child as "nobody"; reading, trying to remove and judging all happen
    // there, and only the boolean comes back as the exit status.
    const std::optional<bool> foreign = AsNobody([&] {
        const std::optional<LockOwner> lock = ReadLock(document);
        RemoveLock(document, nobody);
        return lock && !lock->readable && JudgeLock(lock, nobody) == LockState::Foreign;
    });
    // AsNobody gives no answer when not run as root or when dropping to that user fails.
    if (!foreign)
        GTEST_SKIP() << "needs root to act as another user";
    EXPECT_TRUE(*foreign);
    // The parent checks afterwards that the child's RemoveLock left the lock file in place.
    EXPECT_TRUE(StillThere(Hostile::OtherOwner, LockFilePath(document)));
}

TEST_F(HostileFilesTest, TheLockIsCreatedOnlyWhereNothingIsAndRemovedOnlyWhileItIsOurs)
{
    const std::string document = dir.Path("zeit.stz");
    const LockOwner self{"anna", "zuhause", 4242, "2026-07-03T08:12:00"};
    const LockOwner other{"anna", "buero", 77, "2026-07-03T09:00:00"};
    EXPECT_FALSE(LockExists(document));
    ASSERT_TRUE(WriteLock(document, self).ok);
    // A lock this owner wrote judges as Free for that same owner.
    EXPECT_EQ(JudgeLock(ReadLock(document), self), LockState::Free);
    // Another took it over: closing here leaves the other's lock.
    ASSERT_TRUE(WriteLock(document, other).ok);
    RemoveLock(document, self);
    // The host shows the other owner's lock outlived `self`'s removal.
    EXPECT_EQ(ReadLock(document)->host, "buero");
    RemoveLock(document, other);
    EXPECT_FALSE(LockExists(document));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{}) << "no temporary file left";
}

TEST_F(HostileFilesTest, DocumentsCopiesAndBackupsAreReadWithoutWaitingAndWithAGermanReason)
{
    for (const HostileCase& hostile : HostileCases()) {
        SCOPED_TRACE(hostile.name);
        // Naming each path by the enum's integer value keeps the cases apart in one folder.
        const std::string path = dir.Path(std::string("options-") + std::to_string(static_cast<int>(hostile.kind)));
        if (!Plant(hostile.kind, path))
            continue;
        // Each planted thing is loaded both with links followed and with links refused, so neither
        // mode may hang or write.
        for (const Links links : {Links::Follow, Links::Refuse}) {
            Document doc;
            const ReadResult result = LoadTimeSheetFile(path, doc, nullptr, nullptr, links);
            const bool read = result.status == ReadStatus::Read;
            // A link is read only where one is meant; a huge file of zeros is
            // an old layout with nothing in it.
            if (hostile.kind == Hostile::LinkToUserFile || hostile.kind == Hostile::Huge ||
                hostile.kind == Hostile::OtherOwner)
                continue;
            // Every remaining kind must fail to load and give a German reason that quotes the file
            // name.
            EXPECT_FALSE(read);
            EXPECT_NE(result.message.find("Die Datei „"), std::string::npos) << result.message;
        }
        // After both loads the planted thing must still stand unchanged.
        EXPECT_TRUE(StillThere(hostile.kind, path));
    }
    // A link beside the document is never opened where a link is not meant.
    const std::string link = dir.Path("link.stz");
    ASSERT_TRUE(Plant(Hostile::LinkToUserFile, link));
    Document doc;
    const ReadResult refused = LoadTimeSheetFile(link, doc, nullptr, nullptr, Links::Refuse);
    // With Links::Refuse a link loads as Unreadable, and the message names the link as the reason.
    EXPECT_EQ(refused.status, ReadStatus::Unreadable);
    EXPECT_NE(refused.message.find("symbolische Verknüpfung; ihr wird hier nicht gefolgt"), std::string::npos)
        << refused.message;
}

TEST_F(HostileFilesTest, TheCarefulOpenKnowsEachKindAndCapsTheSize)
{
    struct Row {
        Hostile kind;
        Links links;
        int error;
    };
    // Each row pairs a planted kind and a link mode with the errno ReadSmallFile should return; 0
    // means the file was read.
    const std::vector<Row> rows = {
        {Hostile::LinkToUserFile, Links::Refuse, ELOOP}, {Hostile::LinkToUserFile, Links::Follow, 0},
        {Hostile::LinkLoop, Links::Follow, ELOOP},       {Hostile::Fifo, Links::Follow, EINVAL},
        {Hostile::Folder, Links::Follow, EISDIR},        {Hostile::Device, Links::Follow, EINVAL},
        {Hostile::Huge, Links::Follow, EOVERFLOW},       {Hostile::Garbage, Links::Follow, 0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(n);
        const std::string path = dir.Path("f" + std::to_string(n++));
        // A device that cannot be made is skipped rather than failed.
        if (!Plant(row.kind, path))
            continue;
        std::string bytes;
        // The 4096-byte cap makes the 1 GiB file fail with EOVERFLOW, while the garbage bytes fit
        // under it and are read.
        EXPECT_EQ(ReadSmallFile(path, row.links, 4096, bytes), row.error);
    }
    std::string bytes;
    // A missing file gives ENOENT even when links are refused.
    EXPECT_EQ(ReadSmallFile(dir.Path("none"), Links::Refuse, 4096, bytes), ENOENT);
}

TEST_F(HostileFilesTest, OnlyRegularFilesAreConflictCopiesOrBackups)
{
    const std::string document = dir.Path("zeit.stz");
    WriteBytes(document, "x");
    const std::string real = dir.Path("zeit (conflicted copy 2026-12-01 101010).stz");
    WriteBytes(real, "y");
    // The link and the FIFO carry names in conflict-copy form, yet only the regular copy may be
    // listed.
    ASSERT_TRUE(Plant(Hostile::LinkToUserFile, dir.Path("zeit (conflicted copy 2026-12-02 101010).stz")));
    ASSERT_TRUE(Plant(Hostile::Fifo, dir.Path("zeit.sync-conflict-20261203-101010-ABC.stz")));
    EXPECT_EQ(FindConflictCopies(document), std::vector<std::string>{real});

    const std::string backups = dir.Path("backups");
    ASSERT_TRUE(BackupDocument(document, backups).ok);
    ASSERT_EQ(ListBackupsOf(document, backups).size(), 1u);
    // The backup's own folder is taken from the listed path, so the fake backup lands beside the
    // real one.
    const std::string folder = std::filesystem::path(ListBackupsOf(document, backups)[0].path).parent_path();
    // A link with a backup-like name is planted among the backups; the count must stay at one.
    ASSERT_TRUE(Plant(Hostile::LinkToUserFile, folder + "/zeit_2026-01-01_10-00-00.stz"));
    EXPECT_EQ(ListBackupsOf(document, backups).size(), 1u) << "a link among the backups is none of them";
}

TEST(ConflictCopyNames, OnlyOneTagRightAfterTheStemOfEachService)
{
    struct Row {
        const char* name;
        bool copy;
    };
    // The true rows cover both naming forms, with and without a device or user name; the false
    // rows put extra tags before, after or around the copy tag, drop its date, change the stem or
    // the extension, or hold another document's copy.
    const std::vector<Row> rows = {
        {"zeit (conflicted copy 2026-12-01 101010).stz", true},
        {"zeit (Conflicted Copy 2026-12-01 101010).stz", true},
        {"zeit (Anna's conflicted copy 2026-12-01).stz", true},
        {"zeit (Laptop conflicted copy 2026-12-01).stz", true},
        {"zeit (in Konflikt stehende Kopie von Anna 2026-12-01).stz", true},
        {"zeit.sync-conflict-20261201-101010-ABCDEFG.stz", true},
        // Another document's copies, or no copy at all.
        {"zeit (alt) (conflicted copy 2026-12-01 101010).stz", false},
        {"zeit (conflicted copy 2026-12-01 101010) (2).stz", false},
        {"zeit (alt (conflicted copy 2026-12-01 101010)).stz", false},
        {"zeit (conflicted copy).stz", false},
        {"zeit (conflicted copy 2026-12-01).stz", false},
        {"zeit (mein conflicted copy bericht).stz", false},
        {"zeit (in Konflikt stehende Kopie von  2026-12-1).stz", false},
        {"zeitplan (conflicted copy 2026-12-01 101010).stz", false},
        {"zeit (conflicted copy 2026-12-01 101010).txt", false},
        {"zeit (alt).sync-conflict-20261201-101010-ABCDEFG.stz", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The second argument is the document's file name, which supplies the stem and extension
        // the copy name must match.
        EXPECT_EQ(IsConflictCopyName(row.name, "zeit.stz"), row.copy);
    }
}

}  // namespace
