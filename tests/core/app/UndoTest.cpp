#include "app/TimeSheetApp.h"

#include "core/persistence/TempFolder.h"
#include "persistence/DataDirectory.h"
#include "persistence/OptionsFile.h"
#include "settings/SettingDeclarations.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;  // 31 days

// Drives the core as the window does, then takes the changes back with the
// keys of the month page.
class UndoTest : public ::testing::Test {
protected:
    FakePlatform platform;
    TimeSheetApp app{platform, RegionalFormat::German()};
    std::vector<HistoryChange> told;

    void SetUp() override
    {
        app.onHistoryChanged = [this](HistoryChange change) { told.push_back(change); };
        app.picker = {kYear, kMonth, 15};
        app.RepaintPage();
        app.RepaintPage();
        Click(0, 1);
    }

    void Click(int column, int row)
    {
        const CellRect r = app.cellcoors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
        ASSERT_FALSE(r.IsZero()) << "cell " << column << "/" << row << " not drawn";
        app.PressOnPage(MouseButton::Left, r.Left + 3, r.Top + 3);
        platform.presented.clear();
    }

    // Key-down, then the character the key produces, as the window sends them.
    void Key(int key, bool ctrl = false, bool shift = false)
    {
        app.PressKey(key, ctrl, shift);
        if (key == VK_RETURN)
            app.TypeCharacter(u'\r');
        else if (key == VK_BACK)
            app.TypeCharacter(u'\b');
        else if (ctrl && (key == VK_Z || key == VK_Y))
            app.TypeCharacter(static_cast<char16_t>(key - 'A' + 1));
        platform.presented.clear();
    }

    void Type(std::u16string_view text)
    {
        for (char16_t c : text)
            app.TypeCharacter(c);
        platform.presented.clear();
    }

    // A click into the cell (column, row counted from 1), the text, a key.
    void TypeAt(int column, int row, std::u16string_view text, int key = 0, bool ctrl = false)
    {
        Click(column, row);
        Type(text);
        if (key != 0)
            Key(key, ctrl);
    }

    void CarryOver(int hours, int minutes)
    {
        platform.carryOverAnswers.push_back(std::pair{hours, minutes});
        app.EnterCarryOver();
    }

    void Undo() { Key(VK_Z, true); }
    void Redo() { Key(VK_Y, true); }
};

}  // namespace

TEST_F(UndoTest, EachUserActionIsOneStepThatUndoTakesBackAndRedoDoesAgain)
{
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
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const TimeStore before = app.store;
        const std::size_t steps = app.history.StepCount();
        action.act();
        const TimeStore after = app.store;
        ASSERT_FALSE(after == before) << "the action changed nothing";
        EXPECT_EQ(app.history.StepCount(), steps + 1);
        EXPECT_EQ(app.history.UndoName(), action.name);
        EXPECT_FALSE(app.history.CanRedo());

        Undo();
        EXPECT_TRUE(app.store == before);
        EXPECT_EQ(app.history.RedoName(), action.name);
        Key(VK_Z, true, true);  // Ctrl+Shift+Z
        EXPECT_TRUE(app.store == after);
        Undo();
        Redo();
        EXPECT_TRUE(app.store == after);
        EXPECT_EQ(app.history.UndoName(), action.name);
    }
    EXPECT_EQ(app.history.StepCount(), actions.size());

    // All the way back to the empty store, and forward again.
    const TimeStore full = app.store;
    while (app.history.CanUndo())
        Undo();
    EXPECT_TRUE(app.store == TimeStore{});
    Undo();  // nothing left: no harm
    EXPECT_TRUE(app.store == TimeStore{});
    while (app.history.CanRedo())
        Redo();
    EXPECT_TRUE(app.store == full);
}

TEST_F(UndoTest, WhatChangesNothingMakesNoStep)
{
    // Day 5 with an extra row that holds a time, so that removing it asks.
    Click(0, 41);
    Key(VK_INSERT);
    Click(0, 42);
    Type(u"0900");
    Click(0, 1);
    Type(u"0830");
    const std::vector<std::pair<const char*, std::function<void()>>> nothing = {
        {"the same time again", [&] { Type(u"0830"); }},
        {"a time that cannot be read", [&] { TypeAt(1, 1, u"2530"); }},
        {"Delete on an empty cell", [&] { TypeAt(2, 1, u"", VK_DELETE); }},
        {"removing a row, answered No", [&] { TypeAt(0, 42, u"", VK_DELETE, true); }},
        {"the carry-over dialog closed", [&] { app.EnterCarryOver(); }},
        {"Neu answered Cancel", [&] { app.NewDocument(); }},
    };
    // The two questions asked below, in order.
    platform.answers = {Answer::No, Answer::Cancel};
    for (const auto& [name, act] : nothing) {
        SCOPED_TRACE(name);
        const std::size_t steps = app.history.StepCount();
        told.clear();
        act();
        EXPECT_EQ(app.history.StepCount(), steps);
        EXPECT_EQ(app.history.UndoName(), "Eingabe 08:30");
        EXPECT_TRUE(told.empty());
    }
    EXPECT_TRUE(platform.answers.empty()) << "a question was not asked";
}

TEST_F(UndoTest, UndoShowsTheMonthPageAndCellOfTheChange)
{
    // March: a time on page 2, with every row shown so that the month has pages.
    for (int row = 0; row < kRowCount; ++row)
        app.store.MutableData(kYear, kMonth, row, 1).rowShown = 1;
    app.RepaintPage();
    ASSERT_GT(app.pageCount, 1);
    app.ChangePage(2);
    const int row = app.firstRowShown + 3;  // counted from 1
    Click(4, row);
    Type(u"1015");
    // April, page 1: a text.
    app.ShowNextMonth();
    app.ChangePage(1);
    Click(7, 11);
    Type(u"Urlaub geplant");
    Key(VK_RETURN);
    const TimeStore both = app.store;
    // Somewhere else entirely.
    app.PickMonth({2030, 7, 1});
    Click(2, 21);
    told.clear();

    Undo();
    EXPECT_EQ(app.picker, (CalendarDate{kYear, 4, 1}));
    EXPECT_EQ(app.shownMonth, 4);
    EXPECT_EQ(app.shownPage, 1);
    EXPECT_EQ(app.currentColumn, 7);
    EXPECT_EQ(app.currentRow, 10);
    EXPECT_EQ(app.store.Remark(kYear, 4, 10).isSet, 0);
    EXPECT_EQ(told, std::vector<HistoryChange>{HistoryChange::Restored});

    Undo();
    EXPECT_EQ(app.shownMonth, kMonth);
    EXPECT_EQ(app.shownPage, 2);
    EXPECT_EQ(app.currentColumn, 4);
    EXPECT_EQ(app.currentRow, row - 1);
    EXPECT_EQ(app.store.Data(kYear, kMonth, row - 1, 4).isSet, 0);
    EXPECT_EQ(platform.scrolledIntoView.back(), app.editRect) << "the cell is scrolled into view";

    Redo();
    Redo();
    EXPECT_TRUE(app.store == both);
    EXPECT_EQ(app.shownMonth, 4);
    EXPECT_EQ(app.currentColumn, 7);
}

TEST_F(UndoTest, UndoFindsTheCellWhenRowsMovedItToAnotherPage)
{
    // A time on the last day, on page 1 while no extra row is shown.
    Click(0, 301);
    Type(u"0800");
    ASSERT_EQ(app.shownPage, 1);
    for (int row = 0; row < 300; ++row)
        app.store.MutableData(kYear, kMonth, row, 1).rowShown = 1;  // outside any step
    app.RepaintPage();
    ASSERT_TRUE(app.cellcoors[0][301].IsZero()) << "day 31 should be on a later page now";

    Undo();
    EXPECT_EQ(app.store.Data(kYear, kMonth, 300, 0).isSet, 0);
    EXPECT_GT(app.shownPage, 1);
    EXPECT_FALSE(app.cellcoors[0][301].IsZero());
    EXPECT_EQ(app.currentColumn, 0);
    EXPECT_EQ(app.currentRow, 300);
}

TEST_F(UndoTest, PendingTypingGoesFirstAndANewChangeDropsTheRedoSteps)
{
    Type(u"0830");
    Click(1, 1);
    Type(u"16");
    Undo();  // drops the typing only
    EXPECT_FALSE(app.isEditing);
    EXPECT_EQ(app.store.Data(kYear, kMonth, 0, 1).isSet, 0);
    EXPECT_EQ(app.store.Data(kYear, kMonth, 0, 0).isSet, 1);
    Undo();
    EXPECT_EQ(app.store.Data(kYear, kMonth, 0, 0).isSet, 0);
    EXPECT_TRUE(app.history.CanRedo());

    // Redo with typing pending stores the typing: a new change, no redo left.
    Click(1, 1);
    Type(u"17");
    Redo();
    EXPECT_DOUBLE_EQ(app.store.Data(kYear, kMonth, 0, 1).time, 17.0 / 24);
    EXPECT_EQ(app.store.Data(kYear, kMonth, 0, 0).isSet, 0);
    EXPECT_FALSE(app.history.CanRedo());
    EXPECT_EQ(app.history.UndoName(), "Eingabe 17:00");
}

TEST_F(UndoTest, SettingsChangesAreStepsOfTheirOwnBesideTheCells)
{
    app.settingCaption = [](std::string_view name) {
        return name == "pay.hourlyWage" ? std::string("Stundenlohn") : std::string("Feiertage");
    };
    const SettingDeclaration& wage = *FindSettingDeclaration("pay.hourlyWage");
    const SettingDeclaration& own = *FindSettingDeclaration("ownHolidays");
    const auto setWage = [&](double value) {
        return app.ChangeSetting(wage, [value](Settings& s) { s.pay.hourlyWage = value; });
    };
    // A cell in March 2024; the settings are changed in July 2026.
    Type(u"0830");
    app.picker = {2026, 7, 1};
    app.RepaintPage();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        // Typed into a box: every value on the way, one step named for the last.
        {"Stundenlohn 14,75 ab 07/2026",
         [&] {
             setWage(14);
             setWage(14.75);
             app.EndSettingChange();
         }},
        {"Stundenlohn 15 ab 07/2026",
         [&] {
             setWage(15);
             app.EndSettingChange();
         }},
        {"Gültigkeit ab 07/2026 entfernen", [&] { app.RemoveVersion(1); }},
        {"Neue Gültigkeit ab 07/2026", [&] { app.AddVersionFromShownMonth(); }},
        {"Feiertage ab 07/2026",
         [&] {
             app.ChangeSetting(own, [](Settings& s) { s.ownHolidays.push_back(OwnHoliday{u"Stadtfest"}); });
             app.EndSettingChange();
         }},
        {"Feiertage ab 07/2026",
         [&] {
             app.ChangeSetting(own, [](Settings& s) { s.ownHolidays.clear(); });
             app.EndSettingChange();
         }},
    };
    const TimeStore cells = app.store;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const SettingsVersions before = app.settings;
        const std::size_t steps = app.history.StepCount();
        change();
        const SettingsVersions after = app.settings;
        ASSERT_FALSE(after == before) << "the change changed nothing";
        EXPECT_EQ(app.history.StepCount(), steps + 1);
        EXPECT_EQ(app.history.UndoName(), name);

        told.clear();
        Undo();
        EXPECT_TRUE(app.settings == before);
        EXPECT_TRUE(app.store == cells) << "Undo took back a cell";
        EXPECT_EQ(told, std::vector<HistoryChange>{HistoryChange::SettingsRestored}) << "the pages were not told";
        Redo();
        EXPECT_TRUE(app.settings == after);
        EXPECT_TRUE(app.store == cells);
    }
    // Back through every settings step, then the cell.
    for (std::size_t i = 0; i < changes.size(); ++i)
        Undo();
    EXPECT_TRUE(app.store == cells);
    EXPECT_EQ(app.history.UndoName(), "Eingabe 08:30");
}

class UndoDocumentTest : public UndoTest {
protected:
    TempFolder dir;

    void SetUp() override
    {
        UndoTest::SetUp();
        app.dataDir = dir.Path("data");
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
    app.store.SetCarryOverHours(kYear, kMonth, 2.5);
    app.settings.Single().pay.hourlyWage = 12;
    app.documentPath = "/tmp/mine.stz";
    const TimeStore mine = app.store;

    platform.openFileNames = {path};
    app.ChooseAndOpenDocument();
    ASSERT_EQ(app.documentPath, path);
    EXPECT_EQ(app.history.UndoName(), "Öffnen other.stz");
    told.clear();
    Undo();
    EXPECT_TRUE(app.store == mine);
    EXPECT_EQ(app.settings.Single().pay.hourlyWage, 12);
    EXPECT_EQ(app.printerCodes, PrinterCodes{});
    EXPECT_EQ(app.documentPath, "/tmp/mine.stz");
    EXPECT_EQ(platform.LastCaption(), app.mainCaption + " - [/tmp/mine.stz]");
    EXPECT_EQ(told, std::vector<HistoryChange>{HistoryChange::DocumentRestored});
    Redo();
    EXPECT_TRUE(app.store == other.store);
    EXPECT_EQ(app.settings.Single().pay.hourlyWage, 33);
    EXPECT_EQ(app.printerCodes, (PrinterCodes{11, 2}));
    EXPECT_EQ(app.documentPath, path);

    // "Neu" on top, then both back, step by step.
    app.NewDocument();
    EXPECT_TRUE(app.store == TimeStore{});
    EXPECT_EQ(app.history.UndoName(), "Neu");
    Undo();
    EXPECT_TRUE(app.store == other.store);
    EXPECT_EQ(app.documentPath, path);
    Undo();
    EXPECT_TRUE(app.store == mine);
    Undo();
    EXPECT_EQ(app.store.Data(kYear, kMonth, 0, 0).isSet, 0) << "the typed time, before the open";

    // Saving keeps the steps; the settings file holds the store, not them.
    while (app.history.CanRedo())
        Redo();
    app.SaveOptions();
    EXPECT_TRUE(app.history.CanUndo());
    Document saved;
    ASSERT_EQ(LoadTimeSheetFile(dir.Path("data") + "/" + kOptionsFileName, saved).status, ReadStatus::Read);
    EXPECT_TRUE(saved.store == app.store);
}

TEST_F(UndoDocumentTest, CommandLineDocumentCanBeTakenBack)
{
    Document other;
    other.store.MutableData(2031, 5, 0, 0) = {0.5, 0, 1, 0};
    const std::string path = dir.Path("start.stz");
    ASSERT_TRUE(SaveDocumentFile(path, other).ok);
    app.store.MutableData(2020, 1, 0, 0) = {0.25, 0, 1, 0};
    const TimeStore before = app.store;

    app.Show({path});
    ASSERT_TRUE(app.store == other.store);
    Undo();
    EXPECT_TRUE(app.store == before);
    EXPECT_EQ(app.documentPath, "");
}
