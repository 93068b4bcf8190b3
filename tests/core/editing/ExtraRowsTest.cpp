/*
 * Checks how a day's extra rows are shown and when a row counts as empty. The numbers here put day
 * 4 in rows 30 to 39: row 30 plus up to nine extra rows, each with its rowShown flag kept in
 * column 1.
 */
#include "editing/ExtraRows.h"

#include <gtest/gtest.h>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;

TEST(ExtraRowsTest, InsertFillsTheFirstGapOfTheCurrentDayOnly)
{
    TimeStore store;
    store.MutableData(kYear, kMonth, 32, 1).rowShown = 1;  // day 4, third row
    // From the seventh row of day 4.
    EXPECT_TRUE(InsertExtraRow(store, kYear, kMonth, 36));
    // Row 31 was the first hidden row of day 4, so it is shown rather than a row next to 36.
    EXPECT_EQ(store.Data(kYear, kMonth, 31, 1).rowShown, 1);
    // The highest shown extra row of the day is still 32.
    EXPECT_EQ(LastShownExtraRow(store, kYear, kMonth, 36), 32);
    EXPECT_EQ(store.Data(kYear, kMonth, 41, 1).rowShown, 0);  // day 5 untouched
}

TEST(ExtraRowsTest, FullDayTakesNoMoreRows)
{
    TimeStore store;
    for (int i = 0; i < 9; ++i) {
        // Nine inserts fill rows 1 to 9 of day 1.
        EXPECT_TRUE(InsertExtraRow(store, kYear, kMonth, 0));
    }
    EXPECT_FALSE(InsertExtraRow(store, kYear, kMonth, 5));
    EXPECT_EQ(LastShownExtraRow(store, kYear, kMonth, 5), 9);
    EXPECT_EQ(store.Data(kYear, kMonth, 10, 1).rowShown, 0);
}

TEST(ExtraRowsTest, DayWithoutExtraRowHasNoneToRemove)
{
    TimeStore store;
    EXPECT_EQ(LastShownExtraRow(store, kYear, kMonth, 300), std::nullopt);
}

TEST(ExtraRowsTest, SetCellsAndTextsCountStaleTimesDoNot)
{
    TimeStore store;
    store.MutableData(kYear, kMonth, 1, 3).time = 0.5;  // cleared cell: isSet 0
    // A time counts only with isSet; a cleared cell keeps its old value.
    EXPECT_TRUE(RowIsEmpty(store, kYear, kMonth, 1));

    store.MutableData(kYear, kMonth, 2, 5) = {0, 0, 1, kCodeHalfVacation};
    EXPECT_FALSE(RowIsEmpty(store, kYear, kMonth, 2));

    store.MutableTicket(kYear, kMonth, 3).isSet = 1;  // committed empty ticket
    EXPECT_FALSE(RowIsEmpty(store, kYear, kMonth, 3));

    store.MutableRemark(kYear, kMonth, 4).isSet = 1;  // committed empty remark
    EXPECT_FALSE(RowIsEmpty(store, kYear, kMonth, 4));

    store.MutableRemark(kYear, kMonth, 5).SetText("old");  // text marked absent
    EXPECT_TRUE(RowIsEmpty(store, kYear, kMonth, 5));
}

}  // namespace
