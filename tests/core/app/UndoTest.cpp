/*
 * Drives the core through clicks, typing and keys as the window would, and checks the undo history
 * that results. Each user action should add exactly one named step, which Ctrl+Z takes back and
 * Ctrl+Y or Ctrl+Shift+Z does again. Actions that change nothing should add no step. Undo brings
 * the month, page and cell of the change into view. Pending typing is dealt with before any step.
 * Settings, Neu and Öffnen are steps of their own. The fixture records every history notification
 * in told, so a test can check which kind of restore the pages were told about.
 */
#include "app/TimeSheetApp.h"

#include "core/persistence/TempFolder.h"
#include "persistence/DataDirectory.h"
#include "persistence/OptionsFile.h"
#include "settings/SettingDeclarations.h"
#include "support/DrivenApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;  // 31 days

// Drives the core as the window does, then takes the changes back with the
// keys of the month page.
class UndoTest : public DrivenApp {
protected:
    // Every HistoryChange the session reported since the last clear; tests clear it just before
    // the step whose notification they check.
    std::vector<HistoryChange> told;

    // Shows March 2024 and puts the cursor into column 0, row 1 (day 1), so a bare Type writes
    // there.
    void SetUp() override
    {
        app.Session().SetOnHistoryChanged([this](HistoryChange change) { told.push_back(change); });
        ShowMonth(kYear, kMonth);
        Click(0, 1);
    }

    // A click into the cell (column, row counted from 1), the text, a key.
    void TypeAt(int column, int row, std::u16string_view text, int key = 0, bool ctrl = false)
    {
        Click(column, row);
        Type(text);
        // Without a key the text stays pending in the cell editor until the next click or key
        // commits it; PendingTypingGoesFirst relies on that.
        if (key != 0)
            Key(key, ctrl);
    }

    // The answer is queued before the dialog opens; with none queued the fake dialog counts as
    // closed, which WhatChangesNothingMakesNoStep uses.
    void CarryOver(int hours, int minutes)
    {
        platform.carryOverAnswers.push_back(std::pair{hours, minutes});
        app.Session().EnterCarryOver();
    }

    // Undo and redo go through the keyboard, as on the month page; Ctrl+Shift+Z is pressed
    // directly in the first test.
    void Undo() { Key(VK_Z, true); }
    void Redo() { Key(VK_Y, true); }
};

}  // namespace

TEST_F(UndoTest, EachUserActionIsOneStepThatUndoTakesBackAndRedoDoesAgain)
{
    // One row of the table: the expected step name and the user action that should produce it.
    struct Action {
        const char* name;  // the step's name in the menu
        std::function<void()> act;
    };
    // Each row starts from what the rows before left in the store.
    const std::vector<Action> actions = {
        {"Eingabe 08:30", [&] { Type(u"0830"); }},
        // The repaired buffer: the name shows what was stored.
        {"Eingabe 02:53", [&] { TypeAt(1, 1, u"253", VK_RETURN); }},
        // A move commits: the step is the commit, made in the cell left.
        {"Eingabe 07:00", [&] { TypeAt(2, 11, u"7", VK_RIGHT); }},
        // Six cells, one step; the times stay underneath.
        {"Eingabe U", [&] { TypeAt(3, 1, u"u"); }},
        {"Eingabe H", [&] { TypeAt(5, 11, u"h"); }},
        // Delete on a U row clears the whole row.
        {"Löschen", [&] { TypeAt(0, 1, u"", VK_DELETE); }},
        {"Eingabe Besprechung", [&] { TypeAt(7, 21, u"Besprechung", VK_RETURN); }},
        {"Eingabe 4711-ABCDEFGHIJKLMNOPQRS…", [&] { TypeAt(6, 21, u"4711-ABCDEFGHIJKLMNOPQRSTUVWXYZ", VK_RETURN); }},
        {"Löschen", [&] { TypeAt(6, 21, u"", VK_BACK); }},
        {"Zeile einfügen", [&] { TypeAt(0, 41, u"", VK_INSERT); }},
        {"Eingabe 12:00", [&] { TypeAt(0, 42, u"1200"); }},
        // The row holds 12:00, so it asks; Yes.
        {"Zeile entfernen", [&] { Key(VK_DELETE, true); }},
        {"Übertrag", [&] { CarryOver(10, 30); }},
    };
    // For each action the loop checks five things: one new step, named as in the menu, with redo
    // cleared. Undo then restores the snapshot taken before. Ctrl+Shift+Z restores the one taken
    // after. A further undo and Ctrl+Y land on the after state again, with the name back on top.
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const TimeStore before = app.Document().Store();
        const std::size_t steps = app.Session().History().StepCount();
        action.act();
        const TimeStore after = app.Document().Store();
        // An action that changed nothing would make every later comparison trivially equal, so the
        // row stops here.
        ASSERT_FALSE(after == before) << "the action changed nothing";
        EXPECT_EQ(app.Session().History().StepCount(), steps + 1);
        EXPECT_EQ(app.Session().History().UndoName(), action.name);
        EXPECT_FALSE(app.Session().History().CanRedo());

        Undo();
        EXPECT_TRUE(app.Document().Store() == before);
        EXPECT_EQ(app.Session().History().RedoName(), action.name);
        Key(VK_Z, true, true);  // Ctrl+Shift+Z
        EXPECT_TRUE(app.Document().Store() == after);
        Undo();
        Redo();
        EXPECT_TRUE(app.Document().Store() == after);
        EXPECT_EQ(app.Session().History().UndoName(), action.name);
    }
    // Thirteen rows, thirteen steps: the click in SetUp made none, and no action left an extra
    // hidden step.
    EXPECT_EQ(app.Session().History().StepCount(), actions.size());

    // All the way back to the empty store, and forward again.
    const TimeStore full = app.Document().Store();
    // Undo until the history is exhausted must reach the empty store the fixture started with; the
    // extra Undo after that must change nothing.
    while (app.Session().History().CanUndo())
        Undo();
    EXPECT_TRUE(app.Document().Store() == TimeStore{});
    Undo();  // nothing left: no harm
    EXPECT_TRUE(app.Document().Store() == TimeStore{});
    while (app.Session().History().CanRedo())
        Redo();
    EXPECT_TRUE(app.Document().Store() == full);
}

TEST_F(UndoTest, WhatChangesNothingMakesNoStep)
{
    // Day 5 with an extra row that holds a time, so that removing it asks.
    Click(0, 41);
    // Inserts an extra row on day 5 (row 41 is its first row) and puts 09:00 into it at row 42, so
    // removing that row later has a reason to ask.
    Key(VK_INSERT);
    Click(0, 42);
    Type(u"0900");
    // The last real step is "Eingabe 08:30"; every entry below must leave it on top, leave the
    // step count unchanged and report nothing.
    Click(0, 1);
    Type(u"0830");
    const std::vector<std::pair<const char*, std::function<void()>>> nothing = {
        {"the same time again", [&] { Type(u"0830"); }},
        {"a time that cannot be read", [&] { TypeAt(1, 1, u"2530"); }},
        {"Delete on an empty cell", [&] { TypeAt(2, 1, u"", VK_DELETE); }},
        {"removing a row, answered No", [&] { TypeAt(0, 42, u"", VK_DELETE, true); }},
        {"the carry-over dialog closed", [&] { app.Session().EnterCarryOver(); }},
        {"Neu answered Cancel", [&] { app.Document().NewDocument(); }},
    };
    // The two questions asked below, in order.
    platform.answers = {Answer::No, Answer::Cancel};
    // The queued answers are used in order: No for the row removal, Cancel for Neu. The check
    // after the loop proves both questions were asked.
    for (const auto& [name, act] : nothing) {
        SCOPED_TRACE(name);
        const std::size_t steps = app.Session().History().StepCount();
        told.clear();
        act();
        EXPECT_EQ(app.Session().History().StepCount(), steps);
        EXPECT_EQ(app.Session().History().UndoName(), "Eingabe 08:30");
        EXPECT_TRUE(told.empty());
    }
    EXPECT_TRUE(platform.answers.empty()) << "a question was not asked";
}

TEST_F(UndoTest, UndoShowsTheMonthPageAndCellOfTheChange)
{
    // March: a time on page 2, with every row shown so that the month has pages.
    for (int row = 0; row < kRowCount; ++row)
        app.Document().Store().MutableData(kYear, kMonth, row, 1).rowShown = 1;
    // The rows were marked shown directly in the store, so the page must be laid out again before
    // the page count reflects them.
    app.Session().RepaintPage();
    ASSERT_GT(app.Session().PageCount(), 1);
    app.Session().ChangePage(2);
    // FirstRowShown counts from 1 while CurrentRow counts from 0, hence the comparison with row -
    // 1 below.
    const int row = app.Session().FirstRowShown() + 3;  // counted from 1
    Click(4, row);
    Type(u"1015");
    // April, page 1: a text.
    app.Session().ShowNextMonth();
    app.Session().ChangePage(1);
    Click(7, 11);
    Type(u"Urlaub geplant");
    Key(VK_RETURN);
    const TimeStore both = app.Document().Store();
    // Somewhere else entirely.
    app.Session().PickMonth({2030, 7, 1});
    Click(2, 21);
    // Cleared after the moves, so only the notification of the undo itself is checked.
    told.clear();

    // The April remark is the newest step, so it goes first. The picker returns to April 2024,
    // page 1, column 7. The row is 10, because the click at row 11 counted from 1.
    Undo();
    EXPECT_EQ(app.Session().Picker(), (CalendarDate{kYear, 4, 1}));
    EXPECT_EQ(app.Session().ShownMonth(), 4);
    EXPECT_EQ(app.Session().ShownPage(), 1);
    EXPECT_EQ(app.Session().CurrentColumn(), 7);
    EXPECT_EQ(app.Session().CurrentRow(), 10);
    EXPECT_EQ(app.Document().Store().Remark(kYear, 4, 10).isSet, 0);
    EXPECT_EQ(told, std::vector<HistoryChange>{HistoryChange::Restored});

    Undo();
    EXPECT_EQ(app.Session().ShownMonth(), kMonth);
    EXPECT_EQ(app.Session().ShownPage(), 2);
    EXPECT_EQ(app.Session().CurrentColumn(), 4);
    EXPECT_EQ(app.Session().CurrentRow(), row - 1);
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, row - 1, 4).isSet, 0);
    // The fake platform records each scroll request; the last one must be the rectangle of the
    // cell being edited.
    EXPECT_EQ(platform.scrolledIntoView.back(), app.Session().EditRect()) << "the cell is scrolled into view";

    Redo();
    Redo();
    EXPECT_TRUE(app.Document().Store() == both);
    EXPECT_EQ(app.Session().ShownMonth(), 4);
    EXPECT_EQ(app.Session().CurrentColumn(), 7);
}

TEST_F(UndoTest, UndoFindsTheCellWhenRowsMovedItToAnotherPage)
{
    // A time on the last day, on page 1 while no extra row is shown.
    Click(0, 301);
    // Day 31 starts at row index 300; with no extra rows shown it is on page 1.
    Type(u"0800");
    ASSERT_EQ(app.Session().ShownPage(), 1);
    for (int row = 0; row < 300; ++row)
        app.Document().Store().MutableData(kYear, kMonth, row, 1).rowShown = 1;  // outside any step
    app.Session().RepaintPage();
    // A cell that is not laid out on the shown page has zero coordinates; this proves the extra
    // rows pushed day 31 off page 1.
    ASSERT_TRUE(app.Session().CellCoordinates()[0][301].IsZero()) << "day 31 should be on a later page now";

    // The undo must switch to the later page that now holds the cell, not stay on page 1.
    Undo();
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 300, 0).isSet, 0);
    EXPECT_GT(app.Session().ShownPage(), 1);
    EXPECT_FALSE(app.Session().CellCoordinates()[0][301].IsZero());
    EXPECT_EQ(app.Session().CurrentColumn(), 0);
    EXPECT_EQ(app.Session().CurrentRow(), 300);
}

TEST_F(UndoTest, PendingTypingGoesFirstAndANewChangeDropsTheRedoSteps)
{
    Type(u"0830");
    Click(1, 1);
    // The click committed 08:30 as a step; "16" in column 1 is only pending.
    Type(u"16");
    // The first undo discards the uncommitted "16" and leaves the history alone; the second takes
    // back 08:30.
    Undo();  // drops the typing only
    EXPECT_FALSE(app.Session().IsEditing());
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 0, 1).isSet, 0);
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 0, 0).isSet, 1);
    Undo();
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 0, 0).isSet, 0);
    EXPECT_TRUE(app.Session().History().CanRedo());

    // Redo with typing pending stores the typing: a new change, no redo left.
    Click(1, 1);
    Type(u"17");
    // Redo with typing pending commits the typing instead, stored as 17/24 of a day. Being a new
    // change, it drops the redo step, so 08:30 stays gone.
    Redo();
    EXPECT_DOUBLE_EQ(app.Document().Store().Data(kYear, kMonth, 0, 1).time, 17.0 / 24);
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 0, 0).isSet, 0);
    EXPECT_FALSE(app.Session().History().CanRedo());
    EXPECT_EQ(app.Session().History().UndoName(), "Eingabe 17:00");
}

TEST_F(UndoTest, SettingsChangesAreStepsOfTheirOwnBesideTheCells)
{
    // Supplies the captions that the step names are built from, "Stundenlohn" for the wage and
    // "Feiertage" for everything else.
    app.Session().SetSettingCaption([](std::string_view name) {
        return name == "pay.hourlyWage" ? std::string("Stundenlohn") : std::string("Feiertage");
    });
    const SettingDeclaration& wage = *FindSettingDeclaration("pay.hourlyWage");
    const SettingDeclaration& own = *FindSettingDeclaration("ownHolidays");
    // ChangeSetting calls made before EndSettingChange merge into one step named after the last
    // value, as in the first entry with 14 then 14.75.
    const auto setWage = [&](double value) {
        return app.Session().ChangeSetting(wage, [value](Settings& s) { s.pay.hourlyWage = value; });
    };
    // A cell in March 2024; the settings are changed in July 2026.
    Type(u"0830");
    // Settings changes are dated from the picked month, so every name ends with "ab 07/2026".
    app.Session().SetPicker({2026, 7, 1});
    app.Session().RepaintPage();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        // Typed into a box: every value on the way, one step named for the last.
        {"Stundenlohn 14,75 ab 07/2026",
         [&] {
             setWage(14);
             setWage(14.75);
             app.Session().EndSettingChange();
         }},
        {"Stundenlohn 15 ab 07/2026",
         [&] {
             setWage(15);
             app.Session().EndSettingChange();
         }},
        {"Gültigkeit ab 07/2026 entfernen", [&] { app.Session().RemoveVersion(1); }},
        {"Neue Gültigkeit ab 07/2026", [&] { app.Session().AddVersionFromShownMonth(); }},
        {"Feiertage ab 07/2026",
         [&] {
             app.Session().ChangeSetting(own, [](Settings& s) { s.ownHolidays.push_back(OwnHoliday{u"Stadtfest"}); });
             app.Session().EndSettingChange();
         }},
        {"Feiertage ab 07/2026",
         [&] {
             app.Session().ChangeSetting(own, [](Settings& s) { s.ownHolidays.clear(); });
             app.Session().EndSettingChange();
         }},
    };
    // Settings steps must never touch the cells; every undo and redo below is compared with this
    // snapshot.
    const TimeStore cells = app.Document().Store();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const SettingsVersions before = app.Document().Settings();
        const std::size_t steps = app.Session().History().StepCount();
        change();
        const SettingsVersions after = app.Document().Settings();
        ASSERT_FALSE(after == before) << "the change changed nothing";
        EXPECT_EQ(app.Session().History().StepCount(), steps + 1);
        EXPECT_EQ(app.Session().History().UndoName(), name);

        told.clear();
        Undo();
        EXPECT_TRUE(app.Document().Settings() == before);
        EXPECT_TRUE(app.Document().Store() == cells) << "Undo took back a cell";
        EXPECT_EQ(told, std::vector<HistoryChange>{HistoryChange::SettingsRestored}) << "the pages were not told";
        Redo();
        EXPECT_TRUE(app.Document().Settings() == after);
        EXPECT_TRUE(app.Document().Store() == cells);
    }
    // Back through every settings step, then the cell.
    for (std::size_t i = 0; i < changes.size(); ++i)
        Undo();
    // After undoing all six settings steps the cell's step is on top again and the cells are
    // untouched.
    EXPECT_TRUE(app.Document().Store() == cells);
    EXPECT_EQ(app.Session().History().UndoName(), "Eingabe 08:30");
}

class UndoDocumentTest : public UndoTest {
protected:
    TempFolder dir;

    // Points the data folder into the temporary folder, so SaveOptions writes its file there.
    void SetUp() override
    {
        UndoTest::SetUp();
        app.Document().SetDataDir(dir.Path("data"));
    }
};

TEST_F(UndoDocumentTest, NeuAndOpenAreTakenBackWholeWithSettingsAndName)
{
    // A document on disk that differs in store, settings, printer and name.
    Document other;
    other.settings.Single().pay.hourlyWage = 33;
    other.store.MutableData(2031, 5, 0, 0) = {0.5, 0, 1, 0};
    other.store.SetCarryOverHours(2031, 5, 4);
    other.printer = PrinterCodes{11, 2};
    const std::string path = dir.Path("other.stz");
    ASSERT_TRUE(SaveDocumentFile(path, other).ok);

    Type(u"0830");
    // These changes go straight into the document outside any step. Undoing Öffnen still brings
    // them back, because the step keeps the whole document as it was.
    app.Document().Store().SetCarryOverHours(kYear, kMonth, 2.5);
    app.Document().Settings().Single().pay.hourlyWage = 12;
    app.Document().SetPath("/tmp/mine.stz");
    const TimeStore mine = app.Document().Store();

    // The fake open dialog returns this path.
    platform.openFileNames = {path};
    app.Document().ChooseAndOpenDocument();
    ASSERT_EQ(app.Document().Path(), path);
    EXPECT_EQ(app.Session().History().UndoName(), "Öffnen other.stz");
    told.clear();
    Undo();
    EXPECT_TRUE(app.Document().Store() == mine);
    EXPECT_EQ(app.Document().Settings().Single().pay.hourlyWage, 12);
    EXPECT_EQ(app.Document().Printer(), PrinterCodes{});
    EXPECT_EQ(app.Document().Path(), "/tmp/mine.stz");
    // The caption is the main caption followed by the path in brackets.
    EXPECT_EQ(platform.LastCaption(), app.Document().MainCaption() + " - [/tmp/mine.stz]");
    EXPECT_EQ(told, std::vector<HistoryChange>{HistoryChange::DocumentRestored});
    Redo();
    EXPECT_TRUE(app.Document().Store() == other.store);
    EXPECT_EQ(app.Document().Settings().Single().pay.hourlyWage, 33);
    EXPECT_EQ(app.Document().Printer(), (PrinterCodes{11, 2}));
    EXPECT_EQ(app.Document().Path(), path);

    // "Neu" on top, then both back, step by step.
    app.Document().NewDocument();
    EXPECT_TRUE(app.Document().Store() == TimeStore{});
    EXPECT_EQ(app.Session().History().UndoName(), "Neu");
    Undo();
    EXPECT_TRUE(app.Document().Store() == other.store);
    EXPECT_EQ(app.Document().Path(), path);
    // A third undo goes past the open and takes back the typed 08:30, showing that the direct
    // changes above made no step of their own.
    Undo();
    EXPECT_TRUE(app.Document().Store() == mine);
    Undo();
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 0, 0).isSet, 0) << "the typed time, before the open";

    // Saving keeps the steps; the settings file holds the store, not them.
    while (app.Session().History().CanRedo())
        Redo();
    // Saving the options leaves the history intact; the file holds the current store, and it is
    // read back to check that.
    app.Document().SaveOptions();
    EXPECT_TRUE(app.Session().History().CanUndo());
    Document saved;
    ASSERT_EQ(LoadTimeSheetFile(dir.Path("data") + "/" + kOptionsFileName, saved).status, ReadStatus::Read);
    EXPECT_TRUE(saved.store == app.Document().Store());
}

TEST_F(UndoDocumentTest, CommandLineDocumentCanBeTakenBack)
{
    Document other;
    other.store.MutableData(2031, 5, 0, 0) = {0.5, 0, 1, 0};
    const std::string path = dir.Path("start.stz");
    ASSERT_TRUE(SaveDocumentFile(path, other).ok);
    app.Document().Store().MutableData(2020, 1, 0, 0) = {0.25, 0, 1, 0};
    const TimeStore before = app.Document().Store();

    // A document named on the command line is opened as an undoable step too; undoing it restores
    // the earlier store and the empty name.
    app.Show({path});
    ASSERT_TRUE(app.Document().Store() == other.store);
    Undo();
    EXPECT_TRUE(app.Document().Store() == before);
    EXPECT_EQ(app.Document().Path(), "");
}
