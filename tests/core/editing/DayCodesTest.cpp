/*
 * Checks the keys that turn a time cell into a day code, and how codes spread over or clear a row.
 * Whole-row codes fill every cell, while codes in column 5 touch only that cell and remove
 * whole-row codes from the other cells without touching their times. Clearing follows the same
 * split.
 */
#include "editing/DayCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DayCodesTest, LettersSetCodesOnlyInTheirColumns)
{
    struct Case {
        const char* name;
        char16_t key;
        int column;
        DayCode code;
    };
    // The same small h means nothing in column 2 but half vacation in column 5, and Ü counts only
    // in column 5; keys without a code give kCodeTime.
    const std::vector<Case> cases = {
        {"small u in column 2 is vacation", u'u', 2, kCodeVacation},
        {"K in column 0", u'K', 0, kCodeSick},
        {"f in column 5", u'f', 5, kCodeDayOff},
        {"small h in column 2 is no code", u'h', 2, kCodeTime},
        {"small h in column 5 is half vacation", u'h', 5, kCodeHalfVacation},
        {"small ü in column 5", u'\u00FC', 5, kCodeNoOvertimeDeduction},
        {"capital Ü in column 5", u'\u00DC', 5, kCodeNoOvertimeDeduction},
        {"Ü outside column 5", u'\u00DC', 4, kCodeTime},
        {"a", u'a', 5, kCodeOvertimeTimeOff},
        {"z", u'z', 5, kCodeDeductionAsOvertime},
        {"P", u'P', 5, kCodeNoBreak},
        {"other letter", u'x', 5, kCodeTime},
        {"digit", u'8', 5, kCodeTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DayCodeForKey(c.key, c.column), c.code);
    }
}

// Every cell holds a committed 0.25 of a day, that is 06:00.
TimeRow RowWithTimes()
{
    TimeRow row{};
    for (TimeCell& cell : row) {
        cell.time = 0.25;
        cell.isSet = 1;
    }
    return row;
}

TEST(DayCodesTest, WholeRowCodeFillsAllCellsAndKeepsTimes)
{
    TimeRow row = RowWithTimes();
    ApplyDayCode(row, kCodeVacation);
    for (const TimeCell& cell : row) {
        EXPECT_EQ(cell.isSet, 1);
        EXPECT_EQ(cell.code, kCodeVacation);
        EXPECT_EQ(cell.time, 0.25);
    }
}

TEST(DayCodesTest, LastBisCodeClearsOtherCodesButNotTimes)
{
    TimeRow row{};
    ApplyDayCode(row, kCodeSick);
    row[0] = {0.25, 0, 1, kCodeTime};  // a time typed over one cell of the K row
    // Cell 0 holds a time, so only the coded cells 1 to 4 are cleared.
    ApplyDayCode(row, kCodeHalfVacation);
    EXPECT_EQ(row[0].isSet, 1);
    EXPECT_EQ(row[0].code, kCodeTime);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(row[static_cast<std::size_t>(i)].isSet, 0);
        EXPECT_EQ(row[static_cast<std::size_t>(i)].code, kCodeTime);
    }
    EXPECT_EQ(row[5].isSet, 1);
    EXPECT_EQ(row[5].code, kCodeHalfVacation);
}

TEST(DayCodesTest, ClearingAWholeRowCodeClearsTheRow)
{
    TimeRow row = RowWithTimes();
    ApplyDayCode(row, kCodeDayOff);
    // Clearing any one cell of a whole-row code clears every cell and leaves their times unset.
    ClearTimeCell(row, 3);
    for (const TimeCell& cell : row) {
        EXPECT_EQ(cell.isSet, 0);
        EXPECT_EQ(cell.code, kCodeTime);
        EXPECT_EQ(cell.time, 0.25);  // stale, unread
    }
}

TEST(DayCodesTest, ClearingALastBisCodeOrATimeClearsOneCell)
{
    TimeRow row = RowWithTimes();
    ApplyDayCode(row, kCodeNoBreak);
    // Clearing the column 5 code, or a time, touches that cell alone.
    ClearTimeCell(row, 5);
    EXPECT_EQ(row[5].isSet, 0);
    EXPECT_EQ(row[5].code, kCodeTime);
    ClearTimeCell(row, 0);
    EXPECT_EQ(row[0].isSet, 0);
    EXPECT_EQ(row[1].isSet, 1);
}

}  // namespace
