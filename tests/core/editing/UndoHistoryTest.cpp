/*
 * Checks that edits to an attached TimeStore made between Begin and End are journaled into one
 * step, which Undo and Redo play back into the live document passed as DocumentRefs. Steps are
 * capped at kMaxSteps and by a byte budget. Whole documents can be kept as steps of their own, and
 * settings, printer codes and side effects travel with the step they were kept in.
 */
#include "editing/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UndoHistoryTest : public ::testing::Test {
protected:
    TimeStore store;
    SettingsVersions settings;
    PrinterCodes printer;
    std::string fileName;

    // Bundles references to the live objects, so Undo and Redo write into the fixture's own
    // fields.
    DocumentRefs Live() { return {store, settings, printer, fileName}; }

    // One step that stores `hours` as the carry-over of January 2024.
    void CarryOverStep(UndoHistory& history, double hours)
    {
        history.Begin({});
        store.SetCarryOverHours(2024, 1, hours);
        history.End(store, settings, printer);
    }

    // A store with `months` months written, each with a time and a text.
    static TimeStore Filled(int months)
    {
        TimeStore filled;
        for (int i = 0; i < months; ++i) {
            // Month i counted from January 2000, e.g. i = 13 is February 2001.
            filled.MutableData(2000 + i / 12, i % 12 + 1, 0, 0) = {0.25, 0, 1, 0};
            filled.MutableRemark(2000 + i / 12, i % 12 + 1, 0).SetText("Besprechung");
        }
        return filled;
    }
};

}  // namespace

TEST_F(UndoHistoryTest, NestedLevelsMakeOneStepWithTheFirstNameAndTheFirstValue)
{
    UndoHistory history;
    history.Attach(store);
    // Written before Begin, so undo returns to this 0.25 rather than to an empty cell.
    store.MutableData(2024, 3, 0, 0) = {0.25, 0, 1, 0};  // outside a step: not recorded
    history.Begin({2024, 3, 15, 2, 4, 7});
    history.Name("Eingabe 08:30");
    store.MutableData(2024, 3, 0, 0).time = 0.3;
    history.Begin({});
    history.Name("Löschen");
    store.MutableData(2024, 3, 0, 0).time = 0.5;
    store.MutableRow(2024, 3, 1)[5].code = kCodeNoBreak;
    // The inner End returns false and closes only its level; the outer End finishes the step and
    // returns true.
    EXPECT_FALSE(history.End(store, settings, printer));
    store.MutableTicket(2024, 3, 2).isSet = 0;  // handed out, left as it was
    EXPECT_TRUE(history.End(store, settings, printer));
    const TimeStore after = store;

    EXPECT_EQ(history.StepCount(), 1u);
    EXPECT_EQ(history.UndoName(), "Eingabe 08:30");
    const std::optional<UndoneStep> undone = history.Undo(Live());
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->place.page, 2);
    EXPECT_EQ(undone->place.column, 4);
    EXPECT_EQ(undone->place.row, 7);
    EXPECT_FALSE(undone->document);
    // The time returns to its value before the step's first change, not to 0.3.
    EXPECT_EQ(store.Data(2024, 3, 0, 0).time, 0.25);
    EXPECT_EQ(store.Data(2024, 3, 1, 5).code, kCodeTime);
    ASSERT_TRUE(history.Redo(Live()));
    EXPECT_TRUE(store == after);
    EXPECT_FALSE(history.Redo(Live()));
}

TEST_F(UndoHistoryTest, TheNewestThousandStepsStayAndANewStepDropsTheUndoneOnes)
{
    UndoHistory history;
    history.Attach(store);
    for (int i = 1; i <= 1005; ++i)
        CarryOverStep(history, i);
    // 1005 steps were made, so the five oldest are gone.
    EXPECT_EQ(history.StepCount(), UndoHistory::kMaxSteps);
    int undone = 0;
    while (history.Undo(Live()))
        ++undone;
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(store.CarryOverHours(2024, 1), 5.0) << "the oldest kept step went from 5 to 6 hours";

    history.Redo(Live());
    history.Redo(Live());
    // A new step after two redos drops the 998 undone steps, leaving three.
    CarryOverStep(history, -1);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 3u);
    history.Undo(Live());
    EXPECT_EQ(store.CarryOverHours(2024, 1), 7.0);
}

TEST_F(UndoHistoryTest, KeptDocumentsAreSparseTradePlacesAndStayWithinTheirBudget)
{
    const TimeStore three = Filled(3);
    const std::size_t oneDocument = three.MemoryBytes() + sizeof(DocumentState);
    // Budget for one and a half kept documents.
    UndoHistory history(oneDocument * 3 / 2);
    history.Attach(store);
    store = three;
    settings.EditAll([](Settings& s) { s.pay.hourlyWage = 12; });
    fileName = "/tmp/a.stz";

    // The kept store takes what its months take, not a dense copy.
    history.AddDocument("Neu", {}, DocumentState{std::move(store), settings, printer, fileName});
    EXPECT_TRUE(store == TimeStore{}) << "the store is moved, not copied";
    EXPECT_LT(history.MemoryBytes(), oneDocument + 4096);
    settings.EditAll([](Settings& s) { s.pay.hourlyWage = 33; });
    fileName.clear();
    store.MutableData(2050, 1, 0, 0).isSet = 1;

    const std::optional<UndoneStep> undone = history.Undo(Live());
    ASSERT_TRUE(undone);
    EXPECT_TRUE(undone->document);
    EXPECT_TRUE(store == three);
    EXPECT_EQ(settings.Newest().pay.hourlyWage, 12);
    EXPECT_EQ(fileName, "/tmp/a.stz");
    // The journal stays with the live store: the next step is recorded.
    CarryOverStep(history, 3);
    // No Name call, so the step carries the default name.
    EXPECT_EQ(history.UndoName(), "Änderung");

    // Past the budget the oldest steps go, the newest always stays.
    history.AddDocument("Öffnen b.stz", {}, DocumentState{std::move(store), settings, printer, fileName});
    store = Filled(3);
    history.AddDocument("Öffnen c.stz", {}, DocumentState{std::move(store), settings, printer, fileName});
    // Two kept documents exceed the budget, so every older step goes, the first document included.
    EXPECT_EQ(history.StepCount(), 1u);
    EXPECT_EQ(history.UndoName(), "Öffnen c.stz");
    EXPECT_LE(history.MemoryBytes(), oneDocument * 3 / 2);
    UndoHistory tiny(1);
    // Even a budget below one document keeps the newest step.
    tiny.AddDocument("Neu", {}, DocumentState{Filled(3), settings, printer, fileName});
    EXPECT_TRUE(tiny.CanUndo());
}

TEST_F(UndoHistoryTest, SettingsAndSideEffectsBelongToTheirStep)
{
    // Counts what was undone and redone, into a log both steps share.
    struct Effect : UndoSideEffect {
        Effect(std::string& log, char name) : m_log(log), m_name(name) {}
        // Writes '-' or '+' followed by the name, so the log shows the order of calls.
        void Undo() override { m_log += '-', m_log += m_name; }
        void Redo() override { m_log += '+', m_log += m_name; }
        std::size_t Bytes() const override { return sizeof *this; }
        std::string& m_log;
        char m_name;
    };
    std::string log;
    UndoHistory history;
    history.Attach(store);

    // Settings changed without a cell: a step of its own, with its side effect.
    history.Begin({});
    history.KeepSettings(settings, printer);
    // Only the first KeepSettings of a step counts, so undo restores the default printer codes,
    // not {1, 1}.
    history.KeepSettings(SettingsVersions{}, PrinterCodes{1, 1});  // the first kept stays
    settings.Single().pay.hourlyWage = 14.75;
    printer.orientation = 2;
    history.AddSideEffect(std::make_unique<Effect>(log, 'a'));
    EXPECT_TRUE(history.End(store, settings, printer));

    // A side effect alone makes no step.
    history.Begin({});
    history.KeepSettings(settings, printer);
    history.AddSideEffect(std::make_unique<Effect>(log, 'b'));
    // Unchanged settings plus a side effect make no step, and effect b is never run.
    EXPECT_FALSE(history.End(store, settings, printer));
    EXPECT_EQ(history.StepCount(), 1u);

    const std::optional<UndoneStep> undone = history.Undo(Live());
    ASSERT_TRUE(undone);
    EXPECT_TRUE(undone->settings);
    EXPECT_EQ(settings.Newest().pay.hourlyWage, 10);
    EXPECT_EQ(printer, PrinterCodes{});
    ASSERT_TRUE(history.Redo(Live()));
    EXPECT_EQ(settings.Newest().pay.hourlyWage, 14.75);
    EXPECT_EQ(printer.orientation, 2);
    // Only effect a ran: once on undo, once on redo.
    EXPECT_EQ(log, "-a+a");
}
