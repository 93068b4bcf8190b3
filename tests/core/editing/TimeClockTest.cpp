/*
 * Checks rounding of clock stamps to a minute step and the choice of the cell the next stamp goes
 * into. The fixture writes cells of day 15 as fractions of a day. NextStampCell walks the von and
 * bis columns of the day's rows in order, goes on after the last set cell and skips coded cells.
 * Once every shown row is full, it asks for a new row.
 */
#include "editing/TimeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeClockTest, RoundsToTheNearestStepWithHalvesUp)
{
    struct Case {
        int minute;
        int setting;
        int expected;
    };
    // Halves round up (8:05 by 10 gives 8:10), but a step that would reach 24:00 falls back, so
    // 23:58 by 5 gives 23:55; the settings 7, 0 and -15 leave the minute as it is.
    const Case cases[] = {
        {8 * 60 + 3, 1, 8 * 60 + 3},
        {8 * 60 + 2, 5, 8 * 60},
        {8 * 60 + 3, 5, 8 * 60 + 5},
        {8 * 60 + 4, 10, 8 * 60},
        {8 * 60 + 5, 10, 8 * 60 + 10},
        {8 * 60 + 7, 15, 8 * 60},
        {8 * 60 + 8, 15, 8 * 60 + 15},
        {16 * 60 + 53, 15, 17 * 60},
        {23 * 60 + 58, 5, 23 * 60 + 55},
        {23 * 60 + 59, 15, 23 * 60 + 45},
        {0, 15, 0},
        {8 * 60 + 3, 7, 8 * 60 + 3},
        {8 * 60 + 3, 0, 8 * 60 + 3},
        {8 * 60 + 3, -15, 8 * 60 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minute << " by " << c.setting);
        EXPECT_EQ(RoundStampMinute(c.minute, StampRoundingStep(c.setting)), c.expected);
    }
}

class NextStampCellTest : public testing::Test {
protected:
    TimeStore store;
    static constexpr int kYear = 2024;
    static constexpr int kMonth = 3;
    static constexpr int kDay = 15;
    // Index of the first row of day 15, counting kRowsPerDay rows for each earlier day.
    static constexpr int kFirst = kRowsPerDay * (kDay - 1);

    void Set(int row, int column, double hours, int code = kCodeTime)
    {
        TimeCell& cell = store.MutableData(kYear, kMonth, row, column);
        cell.time = hours / 24;
        cell.isSet = 1;
        cell.code = code;
    }
    std::optional<StampCell> Next() const { return NextStampCell(store, kYear, kMonth, kDay); }
};

TEST_F(NextStampCellTest, WalksVonAndBisAcrossTheDay)
{
    for (int column = 0; column < kTimeColumns; ++column) {
        SCOPED_TRACE(column);
        const auto next = Next();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->row, kFirst);
        EXPECT_EQ(next->column, column);
        EXPECT_FALSE(next->newRow);
        // A pair is open while its von is set and its bis is not, i.e. before each odd column.
        EXPECT_EQ(OpenPairOfDay(store, kYear, kMonth, kDay).has_value(), column % 2 == 1);
        Set(kFirst, column, 8 + column);
    }
    const auto next = Next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->row, kFirst + 1);
    EXPECT_EQ(next->column, 0);
    EXPECT_TRUE(next->newRow);
}

TEST_F(NextStampCellTest, GoesOnAfterTheLastTimeAndSkipsCodes)
{
    // A pair typed second: the stamp goes after it, not into the gap.
    Set(kFirst, 2, 9);
    Set(kFirst, 3, 12);
    auto next = Next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->column, 4);
    // A code in cell 5 ("P") takes the third pair: on in a shown extra row.
    Set(kFirst, 5, 0, kCodeNoBreak);
    // The second row is already shown, so newRow stays false.
    store.MutableData(kYear, kMonth, kFirst + 1, 1).rowShown = 1;
    next = Next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->row, kFirst + 1);
    EXPECT_EQ(next->column, 0);
    EXPECT_FALSE(next->newRow);
}

TEST_F(NextStampCellTest, AFullDayHasNoCell)
{
    for (int row = kFirst; row < kFirst + kRowsPerDay; ++row) {
        store.MutableData(kYear, kMonth, row, 1).rowShown = 1;
        for (int column = 0; column < kTimeColumns; ++column)
            Set(row, column, 1, kCodeVacation);
    }
    EXPECT_FALSE(Next());
    EXPECT_FALSE(DayHasTime(store, kYear, kMonth, kDay));
}

}  // namespace
