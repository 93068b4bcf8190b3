/*
 * Tests the time-clock stamp: each stamp takes the fake platform's date and minute of day, writes
 * it into the next free time cell of that day, turns the page and cursor to it and names the undo
 * step "Kommen" or "Gehen" with the time. The fixture starts on January while today is 15 March,
 * so every first stamp must also switch the shown month. Queued platform answers decide the
 * questions asked when a Bis would come before its Von or a shift crosses midnight.
 */
#include "app/TimeSheetApp.h"
#include "app/TimeSheetDocument.h"
#include "support/DrivenApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kYear = 2024;

// "Kommen/Gehen" with the fake platform's clock; the page shows another
// month until the first stamp.
class StampTest : public DrivenApp {
protected:
    void SetUp() override
    {
        platform.today = {kYear, 3, 15};
        ShowMonth(kYear, 1);
    }

    void StampAt(int hour, int minute)
    {
        // The clock is kept as minutes since midnight, so 08:03 becomes 483.
        platform.minuteOfDay = hour * 60 + minute;
        app.Session().StampTimeClock();
    }

    const TimeCell& Cell(int month, int day, int column, int extraRow = 0) const
    {
        // Each day takes kRowsPerDay rows, so the 15th starts at row kRowsPerDay * 14 and extraRow
        // picks a later row of that same day.
        return app.Document().Store().Data(kYear, month, kRowsPerDay * (day - 1) + extraRow, column);
    }

    // Cells hold times as a fraction of a day: 12:00 is 720 / 1440 = 0.5.
    static double At(int hour, int minute) { return (hour * 60 + minute) / 1440.0; }
};

TEST_F(StampTest, ADayOfStampsFillsTheRowThenTheNextAndShowsEachCell)
{
    const int times[][2] = {{8, 3}, {12, 0}, {12, 31}, {15, 2}, {15, 20}, {17, 45}, {18, 10}, {19, 0}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        StampAt(times[i][0], times[i][1]);
        // Stamps fill a row's columns left to right; when i reaches kTimeColumns the column wraps
        // back to 0 and extraRow becomes 1.
        const int column = i % kTimeColumns;
        const int extraRow = i / kTimeColumns;
        const TimeCell& cell = Cell(3, 15, column, extraRow);
        EXPECT_EQ(cell.isSet, 1);
        EXPECT_DOUBLE_EQ(cell.time, At(times[i][0], times[i][1]));
        EXPECT_EQ(app.Session().ShownMonth(), 3);
        EXPECT_EQ(app.Session().CurrentColumn(), column);
        EXPECT_EQ(app.Session().CurrentRow(), kRowsPerDay * 14 + extraRow);
        // A row below the cursor with a non-empty rectangle is laid out on the page.
        EXPECT_FALSE(Rect(column, app.Session().CurrentRow() + 1).IsZero());
        const std::string kind = column % 2 == 0 ? "Kommen " : "Gehen ";
        // Six bytes hold "HH:MM" plus the terminating zero.
        char text[6];
        std::snprintf(text, sizeof text, "%02d:%02d", times[i][0], times[i][1]);
        EXPECT_EQ(app.Session().History().UndoName(), kind + text);
    }
    EXPECT_TRUE(app.Document().Store().IsRowShown(kYear, 3, kRowsPerDay * 14 + 1));
    EXPECT_TRUE(platform.questions.empty());
}

TEST_F(StampTest, RoundsByTheSettingAndUndoTakesTheStampBack)
{
    app.Document().Settings().Single().timeClock.roundMinutes = 15;
    // With 15-minute rounding, 08:08 is stored as 08:15, as the next line checks.
    StampAt(8, 8);
    EXPECT_DOUBLE_EQ(Cell(3, 15, 0).time, At(8, 15));
    EXPECT_EQ(app.Session().History().UndoName(), "Kommen 08:15");

    // The page is moved away first, so the undo must itself return to March and to the stamped
    // cell.
    ShowMonth(kYear, 1);
    app.Session().Undo();
    EXPECT_EQ(Cell(3, 15, 0).isSet, 0);
    EXPECT_EQ(app.Session().ShownMonth(), 3);
    EXPECT_EQ(app.Session().CurrentColumn(), 0);
    EXPECT_EQ(app.Session().CurrentRow(), kRowsPerDay * 14);
}

TEST_F(StampTest, ABisBeforeItsVonOnTheSameDayAsks)
{
    StampAt(22, 0);
    // Answers are queued before the stamp asks; 21:30 lies before the 22:00 Von, so a question
    // comes and Cancel leaves the Bis empty.
    platform.answers.push_back(Answer::Cancel);
    StampAt(21, 30);
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(Cell(3, 15, 1).isSet, 0);

    platform.answers.push_back(Answer::Yes);
    StampAt(21, 30);
    EXPECT_EQ(Cell(3, 15, 1).isSet, 1);
    EXPECT_DOUBLE_EQ(Cell(3, 15, 1).time, At(21, 30));
}

TEST_F(StampTest, AShiftOverMidnightEndsOnTheDayOfItsVon)
{
    // Stamped in on the last day of February, out the next morning.
    platform.today = {kYear, 2, 29};
    StampAt(22, 0);
    platform.today = {kYear, 3, 1};
    // Yes puts the 06:05 stamp into the Bis of 29 February rather than a new Von on 1 March.
    platform.answers.push_back(Answer::Yes);
    StampAt(6, 5);
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(Cell(2, 29, 1).isSet, 1);
    EXPECT_DOUBLE_EQ(Cell(2, 29, 1).time, At(6, 5));
    EXPECT_EQ(Cell(3, 1, 0).isSet, 0);
    EXPECT_EQ(app.Session().ShownMonth(), 2);
    EXPECT_EQ(app.Session().History().UndoName(), "Gehen 06:05");

    // The next stamp of the new day is not asked about: that shift is closed.
    StampAt(14, 0);
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_DOUBLE_EQ(Cell(3, 1, 0).time, At(14, 0));
}

TEST_F(StampTest, AnOpenShiftOfYesterdayMayStayOpen)
{
    platform.today = {kYear, 3, 14};
    StampAt(22, 0);
    platform.today = {kYear, 3, 15};
    platform.answers.push_back(Answer::No);  // "Kommen heute"
    StampAt(9, 0);
    EXPECT_EQ(Cell(3, 14, 1).isSet, 0);
    EXPECT_DOUBLE_EQ(Cell(3, 15, 0).time, At(9, 0));
    EXPECT_EQ(app.Session().History().UndoName(), "Kommen 09:00");

    // Past the open Von's time it cannot be the end of that shift: no question.
    platform.today = {kYear, 3, 16};
    StampAt(9, 30);
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(Cell(3, 15, 1).isSet, 0);
    EXPECT_DOUBLE_EQ(Cell(3, 16, 0).time, At(9, 30));
}

}  // namespace
