// What the program finds beside a document and in its data folder: a lock
// that is no plain lock, a lock another program removed, typing kept in a
// file that is no record, conflict copies that cannot be read.

#include "app/TimeSheetApp.h"

#include "core/persistence/HostileFiles.h"
#include "persistence/DocumentLock.h"
#include "persistence/OptionsFile.h"
#include "support/FakePlatform.h"
#include "support/ProgramOnMachine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2026;
constexpr int kMonth = 7;

// Each Machine is one program on its own host, with its own data and program folders under the
// temp folder and the host name given; every Machine sees the same "shared" folder, so two or
// three of them can hold the same document at once.
struct Machine : ProgramOnMachine {
    Machine(const TempFolder& dir, const std::string& host)
        : ProgramOnMachine(dir.Path("data-" + host), dir.Path("prog-" + host), host)
    {
    }
    // Passes 1 as the first argument of ProgramOnMachine::Type, so callers choose only the column
    // and the text.
    void Type(int column, const std::u16string& text) { ProgramOnMachine::Type(1, column, text); }
};

class FilesBesideDocumentTest : public testing::Test {
protected:
    // Every test starts with the shared folder in place and an empty, readable document saved at
    // `document`, which the first OpenDocument then finds.
    FilesBesideDocumentTest()
    {
        ::alarm(120);  // a hang fails instead of stalling the run
        std::filesystem::create_directories(dir.Path("shared"));
        EXPECT_TRUE(SaveDocumentFile(document, Document{}).ok);
    }
    // Cancels the pending alarm so it cannot fire during a later test in the same process.
    ~FilesBesideDocumentTest() override { ::alarm(0); }

    TempFolder dir;
    // Depends on declaration order: `dir` is declared above and so is built before this
    // initializer calls dir.Path. Moving `document` above `dir` would call Path on an unbuilt
    // object.
    const std::string document = dir.Path("shared/zeit.stz");
};

TEST_F(FilesBesideDocumentTest, APlantedLockIsAskedAboutAndNeverWrittenThrough)
{
    // Each hostile kind gets a fresh lock path, and the lock's user file is removed too, so what
    // one round leaves behind cannot change the next.
    for (const HostileCase& hostile : HostileCases()) {
        SCOPED_TRACE(hostile.name);
        const std::string lock = LockFilePath(document);
        std::filesystem::remove_all(lock);
        std::filesystem::remove_all(UserFileOf(lock));
        // The rich text as the user name, with an escape sequence for a terminal.
        if (!Plant(hostile.kind, lock, std::string("user=") + kRichText + "\x1b[2J\nhost=server\n"))
            continue;
        Machine home(dir, "zuhause");
        home.platform.answers = {Answer::Yes, Answer::Yes};  // the unsaved question, "Trotzdem öffnen"
        home.app.Document().OpenDocument(document);
        // The first question is about unsaved changes and the second is about the lock, so exactly
        // two are expected whatever was planted.
        ASSERT_EQ(home.platform.questions.size(), 2u);
        const std::string& text = home.platform.questions[1].text;
        // A readable planted lock has its user text quoted into the question; the rich text passes
        // through, but the escape byte must show as the literal text \x1B.
        if (hostile.kind == Hostile::RichText) {
            EXPECT_NE(text.find("Ihr Konto wurde gesperrt</h1>"), std::string::npos) << text;
            EXPECT_NE(text.find("\\x1B[2J geöffnet"), std::string::npos) << "control characters escaped: " << text;
        } else if (hostile.kind != Hostile::OtherOwner) {
            EXPECT_NE(text.find("„" + document + "“ ist geöffnet (Sperrdatei nicht lesbar)."), std::string::npos)
                << text;
        }
        // Answering Yes to the lock question opens the document anyway.
        EXPECT_EQ(home.app.Document().Path(), document);
        // Starting a new document closes this one, which is the point where the lock is either
        // removed or left alone.
        home.app.Document().NewDocument();
        // Links, loops, FIFOs, folders and devices must survive unchanged. Any other planted file
        // counts as taken over and must be gone after closing.
        if (hostile.kind == Hostile::LinkToUserFile || hostile.kind == Hostile::LinkLoop ||
            hostile.kind == Hostile::Fifo || hostile.kind == Hostile::Folder || hostile.kind == Hostile::Device) {
            EXPECT_TRUE(StillThere(hostile.kind, lock));
        } else {
            EXPECT_FALSE(LockExists(document)) << "taken over, then removed as this program's own";
        }
    }
}

TEST_F(FilesBesideDocumentTest, TheLockIsWrittenAgainWhenTheOtherProgramRemovedIt)
{
    Machine office(dir, "buero");
    Machine home(dir, "zuhause");
    // The office opens first and writes its lock.
    office.app.Document().OpenDocument(document);
    home.platform.answers = {Answer::Yes, Answer::Yes};
    // Home answers Yes to both questions, so it opens anyway and its own lock replaces the
    // office's, as the next check shows.
    home.app.Document().OpenDocument(document);
    ASSERT_EQ(home.platform.questions.size(), 2u);
    EXPECT_EQ(ReadLock(document)->host, "zuhause");

    // Home closes: its lock goes, the office still has the document open.
    home.app.Document().NewDocument();
    // Closing home removes the lock, even though the office still has the document open.
    EXPECT_FALSE(LockExists(document));
    office.app.Document().CheckDocumentOnDisk();  // the watcher, activation, and after "Speichern"
    // CheckDocumentOnDisk finds no lock and writes the office's own lock again.
    ASSERT_TRUE(ReadLock(document));
    EXPECT_EQ(ReadLock(document)->host, "buero");

    // A third program opening it now is told.
    Machine laptop(dir, "laptop");
    // The laptop cancels at the lock question. The check below only needs that question's text,
    // which names the host and the user from the restored lock.
    laptop.platform.answers = {Answer::Yes, Answer::Cancel};
    laptop.app.Document().OpenDocument(document);
    ASSERT_EQ(laptop.platform.questions.size(), 2u);
    EXPECT_NE(laptop.platform.questions[1].text.find("auf buero von anna"), std::string::npos);

    // Saving restores it too; another's lock found meanwhile stays.
    ::unlink(LockFilePath(document).c_str());
    office.Type(0, u"0800");
    office.app.Document().SaveDocument();
    EXPECT_EQ(ReadLock(document)->host, "buero");
    // A lock from another host, with process id 99, appears while the office is open. The next
    // disk check must keep it and not overwrite it with the office's own.
    ASSERT_TRUE(WriteLock(document, {"anna", "zuhause", 99, ""}).ok);
    office.app.Document().CheckDocumentOnDisk();
    EXPECT_EQ(ReadLock(document)->host, "zuhause");
}

TEST_F(FilesBesideDocumentTest, AConflictCopyThatCannotBeReadIsReportedOncePerCommand)
{
    Document other;
    // Gives the readable conflict copy a value the current document lacks, so opening has
    // something to merge.
    other.store.MutableData(kYear, kMonth, 20, 0) = {9.0 / 24, 0, 1, 0};
    ASSERT_TRUE(SaveDocumentFile(dir.Path("shared/zeit (conflicted copy 2026-07-04 101500).stz"), other).ok);
    // A second copy of the same document that holds bytes no loader can read.
    WriteBytes(dir.Path("shared/zeit (conflicted copy 2026-07-05 101500).stz"), "kaputt");
    // Another document's copy stays out of it.
    ASSERT_TRUE(SaveDocumentFile(dir.Path("shared/zeit (alt) (conflicted copy 2026-07-06 101500).stz"), other).ok);
    Machine home(dir, "zuhause");
    // One merge choice answers the merge for the readable copy. After that merge, OpenDocument
    // saves.
    home.platform.mergeChoices = {std::vector<MergeSide>{MergeSide::Theirs}};
    home.app.Document().OpenDocument(document);
    // Counts every error naming a file that ends in the shared time suffix; all three copies carry
    // it, so the count covers any report about any copy.
    const auto reported = [&home] {
        return std::count_if(
            home.platform.errors.begin(), home.platform.errors.end(),
            [](const FakePlatform::Error& e) { return e.text.find("101500).stz") != std::string::npos; });
    };
    // Opening merges and saves, yet the unreadable copy is reported once for that whole command,
    // not once at opening and again at the save.
    EXPECT_EQ(reported(), 1) << "the merge at opening saves, and does not ask again";
    // Neither the other document's copy nor the unreadable copy is deleted.
    EXPECT_TRUE(std::filesystem::exists(dir.Path("shared/zeit (alt) (conflicted copy 2026-07-06 101500).stz")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("shared/zeit (conflicted copy 2026-07-05 101500).stz")));
    home.app.Document().SaveDocument();
    EXPECT_EQ(reported(), 2) << "a new command reports it again";
}

TEST_F(FilesBesideDocumentTest, TypingKeptInAFileThatIsNoRecordIsNeitherLostNorWrittenThrough)
{
    for (const HostileCase& hostile : HostileCases()) {
        SCOPED_TRACE(hostile.name);
        const std::string data = dir.Path("data-zuhause");
        // A fresh data folder per hostile kind, so the record left by one round is not found by
        // the next.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const std::string record = data + "/offene-eingabe.dat";
        // Kinds that cannot be planted on this system are skipped.
        if (!Plant(hostile.kind, record))
            continue;
        struct stat before {};
        ::lstat(record.c_str(), &before);
        Machine home(dir, "zuhause");
        // The page must be painted twice to show that the notice is raised only once; the count
        // check below requires exactly one.
        home.app.Start();
        home.app.Session().SetPicker({kYear, kMonth, 3});
        home.app.Session().RepaintPage();
        home.app.Session().RepaintPage();
        ASSERT_EQ(home.platform.notices.count("recovered-typing"), 1u);
        const std::string& text = home.platform.notices["recovered-typing"].text;
        EXPECT_NE(text.find("enthält keine lesbare offene Eingabe"), std::string::npos) << text;
        // Only a regular file can be moved aside. Anything else is left where it is, and the
        // notice must say so.
        const bool regular = S_ISREG(before.st_mode);
        if (regular) {
            // Kept aside whole, under the name the notice gives.
            const std::string kept = record + ".defekt-2026-07-03";
            EXPECT_NE(text.find(kept), std::string::npos) << text;
            struct stat after {};
            ASSERT_EQ(::lstat(kept.c_str(), &after), 0);
            // The same inode shows the file was renamed, not copied and rewritten.
            EXPECT_EQ(after.st_ino, before.st_ino);
        } else {
            EXPECT_NE(text.find("bleibt, wie sie ist"), std::string::npos) << text;
        }
        // Typing goes on; its record never lands in what was planted.
        home.Type(7, u"Notiz");
        // Autosave followed by CollectAutosave runs a full write of the typing record.
        home.app.Document().Autosave();
        home.app.Document().CollectAutosave();
        // A non-regular planted object must still be exactly what was planted. For a regular file,
        // a new regular record takes the place of the one moved aside.
        if (!regular) {
            EXPECT_TRUE(StillThere(hostile.kind, record));
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(record));
        }
    }
}

}  // namespace

namespace {

// "options.dat" with an older version of the settings and its extension
// block spoilt as `spoil` says; answers the block's bytes.
std::vector<char> WriteSpoiltOptions(const std::string& path, bool wrongChecksum)
{
    // Two settings periods, from kFirstSettingsMonth and from 2026-01 with different wages, are
    // saved before the marker is searched for; the test expects the saved bytes to contain it.
    Document doc;
    Settings older;
    older.pay.hourlyWage = 11.5;
    Settings newer;
    newer.pay.hourlyWage = 14;
    EXPECT_TRUE(doc.settings.Assign({{kFirstSettingsMonth, older}, {{2026, 1}, newer}}));
    EXPECT_TRUE(SaveDocumentFile(path, doc).ok);
    std::string bytes = ReadBytes(path);
    const std::size_t at = bytes.find("RRVX\r\n\x1a\n");
    EXPECT_NE(at, std::string::npos);
    // Flipping one bit of the final byte spoils the checksum. The other branch keeps the checksum
    // and instead writes 2 into the byte eight past the marker.
    if (wrongChecksum)
        bytes.back() = static_cast<char>(bytes.back() ^ 0x10);
    else
        bytes[at + 8] = 2;  // the format version
    WriteBytes(path, bytes);
    // Returns the block as it now stands on disk, from the marker to the end of the file, so later
    // checks can find those exact bytes.
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end()};
}

// Byte-for-byte search: true only if the whole block appears unchanged somewhere in the file.
bool Holds(const std::string& path, const std::vector<char>& block)
{
    const std::string bytes = ReadBytes(path);
    return std::search(bytes.begin(), bytes.end(), block.begin(), block.end()) != bytes.end();
}

}  // namespace

TEST_F(FilesBesideDocumentTest, AnExtensionBlockThatWasNotReadIsNeverDroppedUnkept)
{
    struct Row {
        const char* name;
        bool wrongChecksum;
        bool changeSettings;
        bool keptInPlace;  // else in the copy
    };
    // A wrong checksum is copied aside at start. A version-2 block is written back in place while
    // the settings are unchanged, and is copied aside only once changed settings would drop it.
    const std::vector<Row> rows = {
        {"a wrong checksum", true, false, false},
        {"version 2, settings unchanged", false, false, true},
        {"version 2, settings changed", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string data = dir.Path("data-zuhause");
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const std::string options = data + "/options.dat";
        const std::vector<char> block = WriteSpoiltOptions(options, row.wrongChecksum);
        const std::string copy = options + ".defekt-2026-07-03";
        {
            Machine home(dir, "zuhause");
            home.app.Start();
            home.app.Session().SetPicker({kYear, kMonth, 3});
            home.app.Session().RepaintPage();
            home.app.Session().RepaintPage();
            ASSERT_FALSE(home.platform.errors.empty());
            const std::string& notice = home.platform.errors.back().text;
            // Only the wrong-checksum case names the copy at start. In the version-2 cases the
            // start-up error must not mention it.
            EXPECT_EQ(notice.find(copy) != std::string::npos, row.wrongChecksum) << notice;
            home.Type(0, u"0800");
            // Return completes the entry, so the typing is part of the document before the
            // autosave.
            home.app.Session().PressKey(VK_RETURN, false);
            if (row.changeSettings)
                home.app.Document().Settings().EditAll([](Settings& s) { s.vacationDaysPerYear = 28; });
            home.app.Document().Autosave();
            home.app.Document().CollectAutosave();
            ASSERT_TRUE(home.app.Document().Close());
            if (row.changeSettings) {
                // Dropping the block when settings are written raises the "extension-dropped"
                // notice, and that notice names the copy.
                ASSERT_EQ(home.platform.notices.count("extension-dropped"), 1u);
                EXPECT_NE(home.platform.notices["extension-dropped"].text.find(copy), std::string::npos);
            }
        }
        EXPECT_EQ(Holds(options, block), row.keptInPlace);
        if (!row.keptInPlace) {
            ASSERT_TRUE(std::filesystem::exists(copy));
            EXPECT_TRUE(Holds(copy, block));
        } else {
            EXPECT_FALSE(std::filesystem::exists(copy)) << "nothing to keep while it is written back";
        }
        Document after;
        // Whatever happened to the block, the options file must still load as Read, with the typed
        // value in day 1's first cell.
        ASSERT_EQ(LoadTimeSheetFile(options, after).status, ReadStatus::Read);
        EXPECT_EQ(after.store.Data(kYear, kMonth, 0, 0).isSet, 1) << "the typing is saved all the same";
    }
}

TEST_F(FilesBesideDocumentTest, ADocumentWhoseBlockWasNotReadIsAmongTheBackupsBeforeItIsDropped)
{
    // Each round rewrites the shared document and uses a different host, so each round gets fresh
    // data and program folders.
    for (const bool wrongChecksum : {true, false}) {
        SCOPED_TRACE(wrongChecksum ? "a wrong checksum" : "version 2, settings changed");
        const std::vector<char> block = WriteSpoiltOptions(document, wrongChecksum);
        Machine home(dir, wrongChecksum ? "zuhause" : "laptop");
        home.app.Document().OpenDocument(document);
        // In the version-2 case nothing is reported at opening; the edit and the save are what
        // drop the block and make the backup.
        if (!wrongChecksum) {
            home.app.Document().Settings().EditAll([](Settings& s) { s.vacationDaysPerYear = 28; });
            home.app.Document().SaveDocument();
        }
        ASSERT_FALSE(home.platform.errors.empty());
        const std::string& notice = home.platform.errors.back().text;
        const std::string head = "unter dem Namen „";
        const std::size_t named = notice.find(head);
        ASSERT_NE(named, std::string::npos) << notice;
        const std::size_t from = named + head.size();
        // Takes the path between „ and “ that follows the head text in the error.
        const std::string kept = notice.substr(from, notice.find("“", from) - from);
        // rfind with position 0 is a prefix test: the kept copy must lie inside the backup
        // directory.
        EXPECT_EQ(kept.rfind(home.app.Document().BackupDirectory(), 0), 0u) << kept;
        EXPECT_TRUE(Holds(kept, block)) << kept;
        // A further save must not touch the copy already kept.
        home.app.Document().SaveDocument();
        EXPECT_TRUE(Holds(kept, block)) << "the kept copy stays as it was";
    }
}
