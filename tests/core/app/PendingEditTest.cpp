#include "app/TimeSheetApp.h"

#include "core/persistence/TempFolder.h"
#include "persistence/Backups.h"
#include "persistence/OptionsFile.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;

// A value typed into the first "Von" cell of March 2024 and left pending, then
// a command: every command that writes, asks or replaces the store must
// commit it first, as Enter does.
class PendingEditTest : public testing::Test {
protected:
    PendingEditTest()
    {
        app.Document().SetDataDir(dir.Path("data"));
        app.Document().SetProgramDir(dir.Path("prog") + "/");
        app.Session().SetPicker({kYear, kMonth, 15});
        app.Session().RepaintPage();
        app.Session().RepaintPage();
        const CellRect& first = app.Session().CellCoordinates()[0][1];
        app.Session().PressOnPage(MouseButton::Left, first.Left + 3, first.Top + 3);
    }

    void Type(std::u16string_view text)
    {
        for (const char16_t c : text)
            app.Session().TypeCharacter(c);
    }

    // The "Von" cell of 1 March in the file at `path`.
    TimeCell CellInFile(const std::string& path)
    {
        Document doc;
        EXPECT_EQ(LoadTimeSheetFile(path, doc).status, ReadStatus::Read) << path;
        return doc.store.Data(kYear, kMonth, 0, 0);
    }

    std::string OtherDocument(double time)
    {
        Document doc;
        doc.store.MutableData(kYear, kMonth, 0, 0) = {time, 0, 1, 0};
        const std::string path = dir.Path("other.stz");
        EXPECT_TRUE(SaveDocumentFile(path, doc).ok);
        return path;
    }

    TempFolder dir;
    FakePlatform platform;
    TimeSheetApp app{platform, RegionalFormat::German()};
};

constexpr double k1100 = 11.0 / 24;

TEST_F(PendingEditTest, EveryCommandCommitsTheTypedTimeFirst)
{
    struct Row {
        const char* name;
        std::function<void()> command;
        // Where the committed value must be found afterwards; empty: the store.
        std::string file;
    };
    const std::string saved = dir.Path("saved.stz");
    const std::string options = dir.Path("data/options.dat");
    const std::vector<Row> rows = {
        // A named document is written in place.
        {"Speichern",
         [&] {
             app.Document().SetPath(saved);
             app.Document().SaveDocument();
         },
         saved},
        {"Speichern unter",
         [&] {
             platform.saveFileNames = {saved};
             app.Document().SaveDocumentAs();
         },
         saved},
        {"Closing", [&] { EXPECT_TRUE(app.Document().Close()); }, options},
        {"End of the session", [&] { EXPECT_TRUE(app.Document().EndSession().ok); }, options},
        {"Carry-over dialog", [&] { app.Session().EnterCarryOver(); }, {}},
        // Answered No: the data stays, with the value typed into it.
        {"Öffnen answered No",
         [&] {
             platform.answers = {Answer::No};
             app.Document().ChooseAndOpenDocument();
         },
         {}},
        {"Neu answered Cancel",
         [&] {
             platform.answers = {Answer::Cancel};
             app.Document().NewDocument();
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(saved);
        app.Document().Store().Clear();
        Type(u"11");
        ASSERT_TRUE(app.Session().IsEditing());
        row.command();
        EXPECT_FALSE(app.Session().IsEditing());
        const TimeCell cell =
            row.file.empty() ? app.Document().Store().Data(kYear, kMonth, 0, 0) : CellInFile(row.file);
        EXPECT_EQ(cell.isSet, 1);
        EXPECT_EQ(cell.time, k1100);
        EXPECT_EQ(platform.beeps, 0);
    }
}

TEST_F(PendingEditTest, TextStillOpenIsSaved)
{
    const CellRect& remark = app.Session().CellCoordinates()[kRemarkColumn][1];
    app.Session().PressOnPage(MouseButton::Left, remark.Left + 3, remark.Top + 3);
    Type(u"Arzttermin");
    app.Document().SetPath(dir.Path("remark.stz"));
    app.Document().SaveDocument();

    Document doc;
    ASSERT_EQ(LoadTimeSheetFile(app.Document().Path(), doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.store.Remark(kYear, kMonth, 0).Text(), "Arzttermin");
}

TEST_F(PendingEditTest, OpenCommitsIntoTheOldDocumentNotTheNewOne)
{
    const std::string other = OtherDocument(19.75 / 24);
    Type(u"11");
    platform.answers = {Answer::Yes};
    platform.openFileNames = {other};
    app.Document().ChooseAndOpenDocument();
    EXPECT_FALSE(app.Session().IsEditing());
    EXPECT_EQ(app.Document().Path(), other);
    // The next key must not carry "11" into the document just opened.
    app.Session().PressKey(VK_DOWN, false);
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 0, 0).time, 19.75 / 24);
    EXPECT_EQ(platform.beeps, 0);

    Type(u"11");
    platform.answers = {Answer::Yes};
    app.Document().NewDocument();
    app.Session().PressKey(VK_DOWN, false);
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 10, 0).isSet, 0);
}

TEST_F(PendingEditTest, UnreadableTimeBeepsAndIsDroppedAsWithEnter)
{
    Type(u"25");
    app.Document().SetPath(dir.Path("beep.stz"));
    app.Document().SaveDocument();
    EXPECT_FALSE(app.Session().IsEditing());
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(CellInFile(app.Document().Path()).isSet, 0);
}

// Closing, the end of the session and autosave all write "options.dat".
class ClosingTest : public PendingEditTest {
protected:
    // A program on the data folder of `dir` that has `typed` into the cell
    // `tabs` steps after the first Von of the month and not yet finished it.
    void TypeUnfinished(TimeSheetApp& program, int tabs, std::u16string_view typed)
    {
        program.Document().SetDataDir(dir.Path("data"));
        program.Session().SetPicker({kYear, kMonth, 15});
        program.Session().RepaintPage();
        program.Session().RepaintPage();
        const CellRect& cell = program.Session().CellCoordinates()[0][1];
        program.Session().PressOnPage(MouseButton::Left, cell.Left + 3, cell.Top + 3);
        for (int tab = 0; tab < tabs; ++tab)
            program.Session().PressDialogKey(VK_TAB);
        for (const char16_t c : typed)
            program.Session().TypeCharacter(c);
    }
};

TEST_F(ClosingTest, UnwritableDataFolderKeepsTheWindowUnlessTheUserLetsGo)
{
    // A file where the data folder should be: the folder's own reason must
    // show, not the "not found" of the file inside it.
    WriteBytes(dir.Path("blocked"), "x");
    app.Document().SetDataDir(dir.Path("blocked/data"));
    app.Document().Store().MutableData(kYear, kMonth, 0, 0) = {0.5, 0, 1, 0};

    platform.answers = {Answer::Cancel};
    EXPECT_FALSE(app.Document().Close());
    ASSERT_EQ(platform.questions.size(), 1u);
    const std::string& text = platform.questions[0].text;
    EXPECT_NE(text.find(dir.Path("blocked/data/options.dat")), std::string::npos) << text;
    EXPECT_NE(text.find("Ein Teil des Pfads ist kein Ordner"), std::string::npos) << text;
    EXPECT_EQ(text.find("nicht gefunden"), std::string::npos) << text;
    // The command is named as its menu names it.
    EXPECT_NE(text.find("„Speichern unter…“"), std::string::npos) << text;
    EXPECT_EQ(platform.questions[0].buttons,
              (std::vector<std::string>{"Speichern unter…", "Trotzdem beenden", "Nicht beenden"}));

    // "Speichern unter...", then cancelled: still open.
    platform.answers = {Answer::Yes};
    EXPECT_FALSE(app.Document().Close());
    // "Speichern unter..." to a good place: the data is safe, the window may go.
    platform.answers = {Answer::Yes};
    platform.saveFileNames = {dir.Path("rescued.stz")};
    EXPECT_TRUE(app.Document().Close());
    EXPECT_EQ(CellInFile(dir.Path("rescued.stz")).time, 0.5);
    // "Trotzdem beenden".
    platform.answers = {Answer::No};
    EXPECT_TRUE(app.Document().Close());
}

TEST_F(ClosingTest, AutosaveWritesOnlyAfterAChangeAndShowsAFailureWithoutABox)
{
    const std::string options = dir.Path("data/options.dat");
    const auto autosave = [this] {
        app.Document().Autosave();
        app.Document().CollectAutosave();  // the write ends on its own thread
    };
    autosave();
    EXPECT_FALSE(std::filesystem::exists(options)) << "nothing changed, nothing written";

    Type(u"0830");  // complete: committed by itself
    EXPECT_FALSE(std::filesystem::exists(options)) << "the keystroke itself never writes";
    autosave();
    EXPECT_EQ(CellInFile(options).time, 8.5 / 24);

    // Typing into the buffer is no change yet.
    const std::uint64_t generation = app.Document().ChangeGeneration();
    Type(u"09");
    EXPECT_EQ(app.Document().ChangeGeneration(), generation);

    // A data folder that goes away: a notice with "Speichern unter…", no box.
    app.Document().SetDataDir(dir.Path("data/options.dat/below"));
    for (const char16_t* text : {u"1000", u"1100", u"1200"}) {
        Type(text);
        app.Session().PressKey(VK_DOWN, false);
        autosave();
    }
    EXPECT_TRUE(platform.errors.empty());
    ASSERT_EQ(platform.notices.count("autosave"), 1u);
    const FakePlatform::Notice& notice = platform.notices["autosave"];
    EXPECT_NE(notice.text.find("kein Ordner"), std::string::npos) << notice.text;
    ASSERT_TRUE(notice.button);
    EXPECT_EQ(notice.button->caption, "Speichern unter…");
    // Its button is "Speichern unter…".
    platform.saveFileNames = {dir.Path("rescued.stz")};
    notice.button->action();
    EXPECT_EQ(CellInFile(dir.Path("rescued.stz")).isSet, 1);
    // Once it works again, the notice goes.
    app.Document().SetDataDir(dir.Path("data"));
    Type(u"1300");
    autosave();
    EXPECT_EQ(platform.notices.count("autosave"), 0u);
}

// The write runs on its own thread and tells the platform when it is done;
// a change meanwhile gets its own round.
TEST_F(ClosingTest, AutosaveEndsOnTheWindowsThreadAndAsksForAnotherRound)
{
    const std::string options = dir.Path("data/options.dat");
    int rounds = 0;
    app.Document().SetOnChange([&rounds] { ++rounds; });
    Type(u"0830");
    EXPECT_EQ(rounds, 1);
    app.Document().Autosave();
    Type(u"0900");  // a change while the file is written
    EXPECT_EQ(rounds, 2);
    app.Document().Autosave();  // still writing: waits for its round
    for (int waited = 0; platform.RunPosted() == 0 && waited < 500; ++waited)
        ::usleep(10000);
    EXPECT_EQ(rounds, 3) << "the end of the write asks for another round";
    EXPECT_EQ(CellInFile(options).time, 8.5 / 24);
    app.Document().Autosave();
    app.Document().CollectAutosave();
    EXPECT_EQ(CellInFile(options).time, 9.0 / 24);
}

TEST_F(ClosingTest, RestoreOffersTheKeptVersionsAndOpensOneUnnamed)
{
    const std::string doc = dir.Path("month.stz");
    platform.errors.clear();
    app.Document().RestoreBackup();
    ASSERT_EQ(platform.errors.size(), 1u) << "no copies yet";

    app.Document().SetPath(doc);
    app.Document().Store().MutableData(kYear, kMonth, 0, 0) = {7.0 / 24, 0, 1, 0};
    app.Document().SaveDocument();
    app.Document().Store().MutableData(kYear, kMonth, 0, 0) = {9.0 / 24, 0, 1, 0};
    app.Document().SaveDocument();  // keeps the 07:00 version
    EXPECT_EQ(CellInFile(doc).time, 9.0 / 24);

    std::vector<BackupEntry> offered;
    // FakePlatform picks nothing by default; this one picks the newest copy.
    class PickingPlatform : public FakePlatform {
    public:
        std::vector<BackupEntry>* seen = nullptr;
        std::optional<std::string> AskBackupFile(const std::vector<BackupEntry>& entries) override
        {
            *seen = entries;
            return entries.empty() ? std::nullopt : std::optional(entries.front().path);
        }
    } picking;
    picking.seen = &offered;
    TimeSheetApp restoring(picking, RegionalFormat::German());
    restoring.Document().SetDataDir(app.Document().DataDir());
    restoring.Document().SetPath(doc);
    restoring.Document().RestoreBackup();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].document, "month.stz");
    ASSERT_EQ(picking.questions.size(), 1u);
    EXPECT_EQ(picking.questions[0].title, "Datei Öffnen");
    EXPECT_EQ(restoring.Document().Store().Data(kYear, kMonth, 0, 0).time, 7.0 / 24);
    EXPECT_EQ(restoring.Document().Path(), "");
}

// The caption's "*" says whether the document differs from its file: an
// undo back to what was saved takes it away again.
TEST_F(ClosingTest, UndoBackToTheSavedStateTakesTheMarkAway)
{
    const std::string doc = dir.Path("month.stz");
    app.Document().SetPath(doc);
    app.Document().Store().MutableData(kYear, kMonth, 0, 0) = {7.0 / 24, 0, 1, 0};
    app.Document().SaveDocument();
    app.Document().Store().MutableData(kYear, kMonth, 0, 0) = {9.0 / 24, 0, 1, 0};
    app.Document().SaveDocument();  // keeps the 07:00 version

    class PickingPlatform : public FakePlatform {
    public:
        std::optional<std::string> AskBackupFile(const std::vector<BackupEntry>& entries) override
        {
            return entries.empty() ? std::nullopt : std::optional(entries.front().path);
        }
    } picking;
    TimeSheetApp restoring(picking, RegionalFormat::German());
    restoring.Document().SetDataDir(app.Document().DataDir());
    restoring.Show({});
    picking.openFileNames = {doc};
    restoring.Document().ChooseAndOpenDocument();
    ASSERT_EQ(restoring.Document().Path(), doc);

    const struct {
        const char* name;
        std::function<void()> run;
        bool unsaved;
    } steps[] = {
        {"restored: unnamed", [&] { restoring.Document().RestoreBackup(); }, false},
        {"undone: the saved document again", [&] { restoring.Session().Undo(); }, false},
        {"a change",
         [&] {
             for (const char16_t c : std::u16string_view(u"1000"))
                 restoring.Session().TypeCharacter(c);
             restoring.Session().PressKey(VK_RETURN, false);
         },
         true},
        {"the change undone", [&] { restoring.Session().Undo(); }, false},
        {"and done again", [&] { restoring.Session().Redo(); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(restoring.Document().HasUnsavedChanges(), step.unsaved);
        EXPECT_EQ(picking.unsavedShown, step.unsaved);
    }
    EXPECT_EQ(restoring.Document().Path(), doc);
}

// Typing left pending for seconds, then a crash: the record beside
// "options.dat" brings it back at the next start, as Enter would have stored it.
TEST_F(ClosingTest, TypingLeftPendingComesBackAfterACrash)
{
    struct Row {
        const char* name;
        int tabs;  // from the first "Von" cell
        std::u16string typed;
        bool stored;
        const char* notice;
    };
    const std::vector<Row> rows = {
        {"a remark", 7, u"Zahnarzt um 10", true, "„Zahnarzt um 10“ (Bemerkungen am 01.03.2024)"},
        {"a ticket", 6, u"T-42", true, "„T-42“ (Ticket am 01.03.2024)"},
        // As Enter would: a time half typed is read as far as it goes, or dropped.
        {"a time not finished", 0, u"074", true, "„07:4“ (Von am 01.03.2024)"},
        {"a time that cannot be read", 0, u"25", false, "„25:“ (Von am 01.03.2024) ist keine Uhrzeit"},
    };
    const std::string record = dir.Path("data/offene-eingabe.dat");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(dir.Path("data"));
        {
            FakePlatform crashing;
            TimeSheetApp first(crashing, RegionalFormat::German());
            TypeUnfinished(first, row.tabs, row.typed);
            EXPECT_TRUE(first.Document().TypingRecordStale());
            first.Document().Autosave();
            first.Document().CollectAutosave();
            EXPECT_TRUE(first.Session().IsEditing()) << "the autosave never ends the user's edit";
            EXPECT_FALSE(first.Document().TypingRecordStale());
            EXPECT_TRUE(std::filesystem::exists(record));
        }  // gone without closing: a crash
        FakePlatform platform2;
        TimeSheetApp next(platform2, RegionalFormat::German());
        next.Document().SetDataDir(dir.Path("data"));
        next.Start();
        const TimeStore& store = next.Document().Store();
        const bool stored = row.tabs == 7   ? store.Remark(kYear, kMonth, 0).isSet == 1
                            : row.tabs == 6 ? store.Ticket(kYear, kMonth, 0).isSet == 1
                                            : store.Data(kYear, kMonth, 0, 0).isSet == 1;
        EXPECT_EQ(stored, row.stored);
        ASSERT_EQ(platform2.notices.count("recovered-typing"), 1u);
        EXPECT_NE(platform2.notices["recovered-typing"].text.find(row.notice), std::string::npos)
            << platform2.notices["recovered-typing"].text;
        if (row.stored) {
            EXPECT_TRUE(next.Session().History().CanUndo()) << "taken back like any typing";
            // The record stays until "options.dat" holds what it brought.
            EXPECT_TRUE(std::filesystem::exists(record));
        }
        next.Document().Autosave();
        next.Document().CollectAutosave();
        EXPECT_FALSE(std::filesystem::exists(record));
    }
}

// Started after a crash with a document named on the command line: the
// typing belongs to the data last edited, which the document replaces. It is
// not put into the document; the notice offers those data back with it.
TEST_F(ClosingTest, TypingLeftBeforeADocumentOfTheCommandLineStaysWithItsData)
{
    const std::string other = OtherDocument(k1100);
    {
        FakePlatform crashing;
        TimeSheetApp first(crashing, RegionalFormat::German());
        TypeUnfinished(first, 7, u"Zahnarzt");
        first.Document().Autosave();
        first.Document().CollectAutosave();
    }  // a crash
    FakePlatform platform2;
    TimeSheetApp next(platform2, RegionalFormat::German());
    next.Document().SetDataDir(dir.Path("data"));
    next.Start();
    // As the window does: the document once the window is on screen.
    next.Show({});
    next.Document().OpenCommandLineDocument(other);
    EXPECT_EQ(next.Document().Path(), other);
    EXPECT_EQ(next.Document().Store().Data(kYear, kMonth, 0, 0).time, k1100);
    EXPECT_EQ(next.Document().Store().Remark(kYear, kMonth, 0).isSet, 0)
        << "the typing never lands in the named document";
    ASSERT_EQ(platform2.notices.count("recovered-typing"), 1u);
    const FakePlatform::Notice offer = platform2.notices["recovered-typing"];
    EXPECT_NE(offer.text.find("„Zahnarzt“ (Bemerkungen am 01.03.2024)"), std::string::npos) << offer.text;
    EXPECT_NE(offer.text.find("zuletzt bearbeiteten Daten"), std::string::npos) << offer.text;
    EXPECT_EQ(offer.text.find("übernommen:"), std::string::npos) << offer.text;
    ASSERT_TRUE(offer.button.has_value());
    EXPECT_EQ(offer.button->caption, "In die zuletzt bearbeiteten Daten übernehmen");

    // Taken up: the data last edited, with the typing, as an unnamed document
    // in the typing's month; one undo step brings the named one back.
    offer.button->action();
    EXPECT_EQ(next.Document().Path(), "");
    EXPECT_EQ(next.Document().Store().Remark(kYear, kMonth, 0).Text(), std::string_view("Zahnarzt"));
    EXPECT_EQ(next.Document().Store().Data(kYear, kMonth, 0, 0).isSet, 0);
    EXPECT_EQ(next.Session().ShownYear() * 100 + next.Session().ShownMonth(), kYear * 100 + kMonth);
    const FakePlatform::Notice taken = platform2.notices["recovered-typing"];
    EXPECT_FALSE(taken.button.has_value());
    EXPECT_NE(taken.text.find("übernommen"), std::string::npos) << taken.text;
    next.Session().Undo();
    EXPECT_EQ(next.Document().Path(), other);
    EXPECT_EQ(next.Document().Store().Data(kYear, kMonth, 0, 0).time, k1100);
    EXPECT_EQ(next.Document().Store().Remark(kYear, kMonth, 0).isSet, 0);
}

TEST_F(ClosingTest, TypingDroppedWithEscapeTakesItsRecordAlong)
{
    const std::string record = dir.Path("data/offene-eingabe.dat");
    for (int tab = 0; tab < 7; ++tab)
        app.Session().PressDialogKey(VK_TAB);
    Type(u"verworfen");
    app.Document().Autosave();
    ASSERT_TRUE(std::filesystem::exists(record));
    app.Session().PressKey(VK_ESCAPE, false);
    EXPECT_TRUE(app.Document().TypingRecordStale());
    app.Document().Autosave();
    EXPECT_FALSE(std::filesystem::exists(record));

    // Typing that ends with Enter: the record goes with the autosave that
    // writes the remark into "options.dat".
    Type(u"behalten");
    app.Document().Autosave();
    ASSERT_TRUE(std::filesystem::exists(record));
    app.Session().PressKey(VK_RETURN, false);
    app.Document().Autosave();
    app.Document().CollectAutosave();
    EXPECT_FALSE(std::filesystem::exists(record));
    Document doc;
    ASSERT_EQ(LoadTimeSheetFile(dir.Path("data/options.dat"), doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.store.Remark(kYear, kMonth, 0).Text(), std::string_view("behalten"));
}

}  // namespace
