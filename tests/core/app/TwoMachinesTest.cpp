#include "app/TimeSheetApp.h"

#include "core/persistence/TempFolder.h"
#include "persistence/Backups.h"
#include "persistence/DocumentLock.h"
#include "persistence/OptionsFile.h"
#include "support/FakePlatform.h"
#include "support/ProgramOnMachine.h"

#include <gtest/gtest.h>

#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2026;
constexpr int kMonth = 7;

// Each machine has its own data folder and host name; the document lies in a
// folder both share.
struct Machine : ProgramOnMachine {
    Machine(const TempFolder& dir, const std::string& host)
        : ProgramOnMachine(dir.Path("data-" + host), dir.Path("prog-" + host), host)
    {
    }
    void TypeVon(int day, const std::u16string& text, int column = 0) { Type(day, column, text); }
};

double VonHours(const TimeStore& store, int day)
{
    const TimeCell& cell = store.Data(kYear, kMonth, (day - 1) * 10, 0);
    return cell.isSet ? cell.time * 24 : -1;
}

TimeStore StoreOnDisk(const std::string& path)
{
    Document doc;
    EXPECT_EQ(LoadTimeSheetFile(path, doc).status, ReadStatus::Read);
    return std::move(doc.store);
}

class TwoMachinesTest : public testing::Test {
protected:
    TwoMachinesTest()
    {
        std::filesystem::create_directories(dir.Path("shared"));
        // The document as both machines first see it.
        Document doc;
        EXPECT_TRUE(SaveDocumentFile(document, doc).ok);
    }

    // Both have the document open; the office opened it first.
    void OpenOnBoth()
    {
        office.app.Document().OpenDocument(document);
        EXPECT_EQ(office.TakeQuestionTitles(), std::vector<std::string>{"Datei Öffnen"});
        home.platform.answers = {Answer::Yes, Answer::Yes};  // the unsaved question, "Trotzdem öffnen"
        home.app.Document().OpenDocument(document);
        home.TakeQuestionTitles();
        ASSERT_EQ(home.app.Document().Path(), document);
    }

    TempFolder dir;
    const std::string document = dir.Path("shared/zeit.stz");
    Machine office{dir, "buero"};
    Machine home{dir, "zuhause"};
};

}  // namespace

TEST_F(TwoMachinesTest, DifferentDaysSavedInTurnEndUpBothInTheFile)
{
    OpenOnBoth();
    office.TypeVon(3, u"0800");
    office.app.Document().SaveDocument();
    EXPECT_TRUE(office.TakeQuestionTitles().empty());

    // Home saves over the office's version: "Zusammenführen" is the default, and the only question.
    home.TypeVon(6, u"0930");
    home.app.Document().SaveDocument();
    EXPECT_EQ(home.TakeQuestionTitles(), std::vector<std::string>{"Speichern"});
    ASSERT_FALSE(home.platform.preferredAnswers.empty());
    EXPECT_EQ(home.platform.preferredAnswers.back(), Answer::Yes);
    EXPECT_TRUE(home.platform.mergeConflicts.empty());
    EXPECT_EQ(VonHours(StoreOnDisk(document), 3), 8);
    EXPECT_EQ(VonHours(StoreOnDisk(document), 6), 9.5);
    EXPECT_EQ(VonHours(home.app.Document().Store(), 3), 8);
    EXPECT_FALSE(home.app.Document().HasUnsavedChanges());

    // And back: the office's next save keeps home's day.
    office.TypeVon(7, u"0715");
    office.app.Document().SaveDocument();
    EXPECT_EQ(office.TakeQuestionTitles(), std::vector<std::string>{"Speichern"});
    const TimeStore onDisk = StoreOnDisk(document);
    EXPECT_EQ(VonHours(onDisk, 3), 8);
    EXPECT_EQ(VonHours(onDisk, 6), 9.5);
    EXPECT_EQ(VonHours(onDisk, 7), 7.25);

    // The merge is one undo step, which takes back what came from the other side.
    EXPECT_EQ(office.app.Session().History().UndoName(), "Zusammenführen");
}

TEST_F(TwoMachinesTest, TheSameCellChangedOnBothGoesToTheConflictDialog)
{
    OpenOnBoth();
    office.TypeVon(3, u"0815");
    office.app.Document().SaveDocument();
    home.TypeVon(3, u"0830");

    // Cancelled in the dialog: nothing is written.
    home.platform.mergeChoices = {std::nullopt};
    home.app.Document().SaveDocument();
    ASSERT_EQ(home.platform.mergeConflicts.size(), 1u);
    const MergeConflict& conflict = home.platform.mergeConflicts[0].at(0);
    EXPECT_EQ(conflict.field, "von1");
    EXPECT_EQ(conflict.base, "");
    EXPECT_EQ(conflict.mine, "08:30");
    EXPECT_EQ(conflict.theirs, "08:15");
    EXPECT_EQ(VonHours(StoreOnDisk(document), 3), 8.25);
    EXPECT_TRUE(home.app.Document().HasUnsavedChanges());

    // The other side chosen: the file and the store hold it, and it was saved.
    home.platform.mergeChoices = {std::vector<MergeSide>{MergeSide::Theirs}};
    home.app.Document().SaveDocument();
    EXPECT_EQ(VonHours(StoreOnDisk(document), 3), 8.25);
    EXPECT_EQ(VonHours(home.app.Document().Store(), 3), 8.25);
    EXPECT_FALSE(home.app.Document().HasUnsavedChanges());
}

TEST_F(TwoMachinesTest, OverwriteKeepsTheOtherVersionAmongTheBackups)
{
    OpenOnBoth();
    office.TypeVon(3, u"0800");
    office.app.Document().SaveDocument();
    home.TypeVon(6, u"0930");
    home.platform.answers = {Answer::No};  // "Überschreiben"
    home.app.Document().SaveDocument();
    EXPECT_EQ(VonHours(StoreOnDisk(document), 3), -1);
    const std::vector<BackupEntry> kept = ListBackupsOf(document, home.app.Document().BackupDirectory());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(VonHours(StoreOnDisk(kept.front().path), 3), 8);
}

TEST_F(TwoMachinesTest, AChangeOnDiskIsNoticedAndReloadedWithOneClick)
{
    OpenOnBoth();
    office.TypeVon(3, u"0800");
    office.app.Document().SaveDocument();

    home.app.Document().CheckDocumentOnDisk();
    ASSERT_EQ(home.platform.notices.count("changedOnDisk"), 1u);
    const FakePlatform::Notice notice = home.platform.notices.at("changedOnDisk");
    ASSERT_TRUE(notice.button);
    EXPECT_EQ(notice.button->caption, "Neu laden");
    notice.button->action();
    EXPECT_EQ(VonHours(home.app.Document().Store(), 3), 8);
    EXPECT_EQ(home.platform.notices.count("changedOnDisk"), 0u);

    // With unsaved typing the notice offers the merge instead.
    office.TypeVon(4, u"0900");
    office.app.Document().SaveDocument();
    home.TypeVon(5, u"1000");
    home.app.Document().CheckDocumentOnDisk();
    ASSERT_TRUE(home.platform.notices.at("changedOnDisk").button);
    EXPECT_EQ(home.platform.notices.at("changedOnDisk").button->caption, "Zusammenführen");
}

TEST_F(TwoMachinesTest, ALockOfAnotherHostIsReportedAndAStaleOneTakenOver)
{
    office.app.Document().OpenDocument(document);
    const std::optional<LockOwner> lock = ReadLock(document);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->host, "buero");

    // Abbrechen: home does not open it.
    home.platform.answers = {Answer::Yes, Answer::Cancel};
    home.app.Document().OpenDocument(document);
    ASSERT_EQ(home.platform.questions.size(), 2u);
    EXPECT_NE(home.platform.questions[1].text.find("ist seit 08:12 auf buero von anna geöffnet"), std::string::npos)
        << home.platform.questions[1].text;
    EXPECT_EQ(home.platform.preferredAnswers.back(), Answer::Cancel);
    EXPECT_TRUE(home.app.Document().Path().empty());
    EXPECT_EQ(ReadLock(document)->host, "buero");

    // Closing the document (another one opened) removes the office's lock.
    office.app.Document().NewDocument();
    EXPECT_FALSE(ReadLock(document));

    // A lock of this host whose process is gone is taken over without a question.
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    ASSERT_TRUE(WriteLock(document, {"anna", "zuhause", gone, "2026-07-02T17:00:00"}).ok);
    home.platform.questions.clear();
    home.app.Document().OpenDocument(document);
    EXPECT_EQ(home.TakeQuestionTitles(), std::vector<std::string>{"Datei Öffnen"});
    EXPECT_EQ(home.app.Document().Path(), document);
    EXPECT_EQ(ReadLock(document)->processId, 4242);
}

TEST_F(TwoMachinesTest, TheLockMovesOnlyWithTheCommandsThatNameTheDocument)
{
    office.app.Document().OpenDocument(document);
    ASSERT_TRUE(ReadLock(document));

    // "Speichern unter": the lock goes with the new name.
    const std::string copy = dir.Path("shared/kopie.stz");
    office.platform.saveFileNames = {copy};
    ASSERT_TRUE(office.app.Document().SaveDocumentAs());
    EXPECT_FALSE(ReadLock(document));
    ASSERT_TRUE(ReadLock(copy));
    EXPECT_EQ(ReadLock(copy)->host, "buero");

    // Undoing "Öffnen" brings back the unnamed document before it; redoing it the named one.
    office.app.Session().Undo();
    EXPECT_TRUE(office.app.Document().Path().empty());
    EXPECT_FALSE(ReadLock(copy));
    office.app.Session().Redo();
    EXPECT_EQ(office.app.Document().Path(), copy);
    EXPECT_TRUE(ReadLock(copy));

    // Showing the caption again locks nothing.
    office.app.Document().SetPath(document);
    office.app.Document().UpdateCaption();
    EXPECT_FALSE(ReadLock(document));
    EXPECT_TRUE(ReadLock(copy));
}

TEST_F(TwoMachinesTest, AConflictCopyIsFoundMergedAndPutAway)
{
    // The office saved twice; home's version became a sync service's copy.
    office.app.Document().OpenDocument(document);
    office.TypeVon(3, u"0800");
    office.app.Document().SaveDocument();
    Document homeVersion;
    ASSERT_EQ(LoadTimeSheetFile(document, homeVersion).status, ReadStatus::Read);
    homeVersion.store.MutableData(kYear, kMonth, 5 * 10, 0) = {9.5 / 24, 0, 1, 0};
    const std::string copy = dir.Path("shared/zeit.sync-conflict-20260703-101500-ABCDEF7.stz");
    ASSERT_TRUE(SaveDocumentFile(copy, homeVersion).ok);
    office.TypeVon(4, u"0700");
    office.TakeQuestionTitles();

    office.platform.answers = {Answer::Yes};  // "Zusammenführen"
    office.app.Document().SaveDocument();
    ASSERT_EQ(office.platform.questions.size(), 1u);
    EXPECT_EQ(office.platform.questions[0].title, "Konfliktkopien");
    EXPECT_NE(office.platform.questions[0].text.find("zeit.sync-conflict-20260703-101500-ABCDEF7.stz"),
              std::string::npos);
    const TimeStore onDisk = StoreOnDisk(document);
    EXPECT_EQ(VonHours(onDisk, 3), 8);
    EXPECT_EQ(VonHours(onDisk, 4), 7);
    EXPECT_EQ(VonHours(onDisk, 6), 9.5);
    EXPECT_FALSE(std::filesystem::exists(copy));
    bool kept = false;
    for (const BackupEntry& entry : ListBackupsOf(document, office.app.Document().BackupDirectory()))
        kept = kept || VonHours(StoreOnDisk(entry.path), 6) == 9.5;
    EXPECT_TRUE(kept) << "the merged copy is among the backups";

    // At "Öffnen" too, in Nextcloud's form, on a machine without backups of
    // it: each difference is a conflict. The result is saved at once.
    Document laterVersion;
    ASSERT_EQ(LoadTimeSheetFile(document, laterVersion).status, ReadStatus::Read);
    laterVersion.store.MutableData(kYear, kMonth, 7 * 10, 0) = {10.0 / 24, 0, 1, 0};
    const std::string nextcloudCopy = dir.Path("shared/zeit (conflicted copy 2026-07-04 101500).stz");
    ASSERT_TRUE(SaveDocumentFile(nextcloudCopy, laterVersion).ok);
    office.app.Document().NewDocument();
    home.platform.answers = {Answer::Yes, Answer::Yes};
    home.platform.mergeChoices = {std::vector<MergeSide>{MergeSide::Theirs}};
    home.app.Document().OpenDocument(document);
    EXPECT_EQ(home.TakeQuestionTitles(), (std::vector<std::string>{"Datei Öffnen", "Konfliktkopien"}));
    ASSERT_EQ(home.platform.mergeConflicts.size(), 1u);
    ASSERT_EQ(home.platform.mergeConflicts[0].size(), 1u);
    EXPECT_FALSE(home.platform.mergeConflicts[0][0].base);
    EXPECT_EQ(VonHours(StoreOnDisk(document), 8), 10);
    EXPECT_EQ(VonHours(StoreOnDisk(document), 6), 9.5);
    EXPECT_FALSE(std::filesystem::exists(nextcloudCopy));
    EXPECT_FALSE(home.app.Document().HasUnsavedChanges());
}

namespace {

// Home merges the office's day and setting into its own day at "Speichern",
// then takes the merge back.
class UndoneMergeTest : public TwoMachinesTest {
protected:
    void MergeAtHomeThenUndo()
    {
        OpenOnBoth();
        office.TypeVon(3, u"0800");
        office.app.Document().Settings().Edit(0, [](Settings& s) { s.vacationDaysPerYear = 27; });
        office.app.Document().SaveDocument();
        home.TypeVon(6, u"0930");
        home.app.Document().SaveDocument();
        ASSERT_EQ(home.TakeQuestionTitles(), std::vector<std::string>{"Speichern"});
        ASSERT_EQ(VonHours(home.app.Document().Store(), 3), 8);
        ASSERT_EQ(home.app.Document().Settings().Newest().vacationDaysPerYear, 27);

        // The merge is the newest step; taking it back takes the setting back too.
        ASSERT_EQ(home.app.Session().History().UndoName(), "Zusammenführen");
        home.app.Session().Undo();
        EXPECT_EQ(VonHours(home.app.Document().Store(), 3), -1);
        EXPECT_EQ(VonHours(home.app.Document().Store(), 6), 9.5);
        EXPECT_EQ(home.app.Document().Settings().Newest().vacationDaysPerYear, 30);
    }

    // Both days and the setting are in the file and in both programs.
    void ExpectBothEverywhere()
    {
        const TimeStore onDisk = StoreOnDisk(document);
        EXPECT_EQ(VonHours(onDisk, 3), 8);
        EXPECT_EQ(VonHours(onDisk, 6), 9.5);
        for (Machine* machine : {&office, &home}) {
            SCOPED_TRACE(machine->app.Document().Owner().host);
            EXPECT_EQ(VonHours(machine->app.Document().Store(), 3), 8);
            EXPECT_EQ(VonHours(machine->app.Document().Store(), 6), 9.5);
            EXPECT_EQ(machine->app.Document().Settings().Newest().vacationDaysPerYear, 27);
            EXPECT_FALSE(machine->app.Document().HasUnsavedChanges());
        }
    }
};

}  // namespace

TEST_F(UndoneMergeTest, SavingAfterTheUndoAsksAgainAndKeepsBothDays)
{
    MergeAtHomeThenUndo();
    // The file still holds the office's day: saving asks as after any change on disk.
    home.app.Document().SaveDocument();
    EXPECT_EQ(home.TakeQuestionTitles(), std::vector<std::string>{"Speichern"});
    EXPECT_TRUE(home.platform.mergeConflicts.empty());
    EXPECT_EQ(VonHours(StoreOnDisk(document), 3), 8);

    // Taken back and done again: the file is the one written last, nothing to ask.
    home.app.Session().Undo();
    EXPECT_EQ(VonHours(home.app.Document().Store(), 3), -1);
    home.app.Session().Redo();
    home.app.Document().SaveDocument();
    EXPECT_TRUE(home.TakeQuestionTitles().empty());
    office.app.Document().SaveDocument();
    ExpectBothEverywhere();
}

TEST_F(UndoneMergeTest, TheOfficeSavingFirstLosesNothingEither)
{
    MergeAtHomeThenUndo();
    office.TypeVon(7, u"0715");
    office.app.Document().SaveDocument();
    EXPECT_EQ(office.TakeQuestionTitles(), std::vector<std::string>{"Speichern"});
    home.app.Document().SaveDocument();
    EXPECT_EQ(home.TakeQuestionTitles(), std::vector<std::string>{"Speichern"});
    office.app.Document().ReloadDocument();
    ExpectBothEverywhere();
    EXPECT_EQ(VonHours(home.app.Document().Store(), 7), 7.25);

    // A reload taken back is no longer what the file holds either.
    home.TypeVon(8, u"1000");
    home.app.Document().SaveDocument();
    office.app.Document().ReloadDocument();
    ASSERT_EQ(VonHours(office.app.Document().Store(), 8), 10);
    office.TakeQuestionTitles();
    office.app.Session().Undo();
    EXPECT_EQ(VonHours(office.app.Document().Store(), 8), -1);
    office.app.Document().SaveDocument();
    EXPECT_EQ(office.TakeQuestionTitles(), std::vector<std::string>{"Speichern"});
    EXPECT_EQ(VonHours(StoreOnDisk(document), 8), 10);
    EXPECT_EQ(VonHours(office.app.Document().Store(), 8), 10);
}

TEST_F(TwoMachinesTest, ACopyOlderThanEveryBackupIsMergedTwoWay)
{
    // The document has had the 3rd for long; the copy started from a version
    // before that, since gone from the backups.
    Document current;
    current.store.MutableData(kYear, kMonth, 2 * 10, 0) = {8.0 / 24, 0, 1, 0};
    ASSERT_TRUE(SaveDocumentFile(document, current).ok);
    office.app.Document().OpenDocument(document);
    office.TypeVon(4, u"0700");
    office.app.Document().SaveDocument();
    ASSERT_FALSE(ListBackupsOf(document, office.app.Document().BackupDirectory()).empty());

    Document old;
    old.store.MutableData(kYear, kMonth, 5 * 10, 0) = {9.5 / 24, 0, 1, 0};
    const std::string copy = dir.Path("shared/zeit.sync-conflict-20200101-101500-ABCDEF7.stz");
    ASSERT_TRUE(SaveDocumentFile(copy, old).ok);
    const timeval longAgo[2] = {{1577836800, 0}, {1577836800, 0}};  // 1 January 2020
    ASSERT_EQ(::utimes(copy.c_str(), longAgo), 0);

    // Each difference is asked: the 3rd, 4th and 6th. Mine kept, theirs' 6th taken.
    office.TakeQuestionTitles();
    office.platform.mergeChoices = {std::vector<MergeSide>{MergeSide::Mine, MergeSide::Mine, MergeSide::Theirs}};
    office.app.Document().SaveDocument();
    EXPECT_EQ(office.TakeQuestionTitles(), std::vector<std::string>{"Konfliktkopien"});
    ASSERT_EQ(office.platform.mergeConflicts.size(), 1u);
    std::vector<int> days;
    for (const MergeConflict& conflict : office.platform.mergeConflicts[0]) {
        days.push_back(conflict.at->row / 10 + 1);
        EXPECT_FALSE(conflict.base);
    }
    EXPECT_EQ(days, (std::vector<int>{3, 4, 6}));
    const TimeStore onDisk = StoreOnDisk(document);
    EXPECT_EQ(VonHours(onDisk, 3), 8);
    EXPECT_EQ(VonHours(onDisk, 4), 7);
    EXPECT_EQ(VonHours(onDisk, 6), 9.5);
}
