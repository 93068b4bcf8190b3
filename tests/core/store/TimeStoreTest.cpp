#include "store/TimeStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TimeStoreTest, UnwrittenElementsReadAsZeroWithoutAllocating)
{
    TimeStore store;
    const std::size_t empty = store.MemoryBytes();
    EXPECT_LT(empty, 64u * 1024u);

    const TimeCell& cell = store.Data(2100, 12, 309, 5);
    EXPECT_EQ(cell.time, 0.0);
    EXPECT_EQ(cell.isSet, 0);
    EXPECT_EQ(cell.code, 0);
    EXPECT_EQ(store.Remark(2000, 1, 0).isSet, 0);
    EXPECT_EQ(store.Ticket(2000, 1, 0).Text(), "");
    EXPECT_EQ(store.CarryOverHours(2050, 6), 0.0);
    EXPECT_EQ(store.Month(2000, 1), nullptr);
    EXPECT_EQ(store.MemoryBytes(), empty);
}

TEST(TimeStoreTest, WritingAllocatesOnlyThatMonth)
{
    TimeStore store;
    store.MutableData(2024, 3, 30, 0) = {8.5 / 24, 0, 1, 0};
    EXPECT_NE(store.Month(2024, 3), nullptr);
    EXPECT_EQ(store.Month(2024, 4), nullptr);
    EXPECT_EQ(store.Data(2024, 3, 30, 0).time, 8.5 / 24);
    EXPECT_EQ(store.Data(2024, 4, 30, 0).isSet, 0);
    EXPECT_EQ(store.MemoryBytes(), sizeof(TimeStore) + sizeof(MonthData));
    store.MutableRemark(2024, 3, 30).SetText(std::string(255, 'x'));  // a block of its own
    EXPECT_EQ(store.MemoryBytes(), sizeof(TimeStore) + sizeof(MonthData) + 255);

    store.Clear();
    EXPECT_EQ(store.Month(2024, 3), nullptr);
    EXPECT_EQ(store.Data(2024, 3, 30, 0).time, 0.0);
}

TEST(TimeStoreTest, TextIsCutTo255Bytes)
{
    TextCell cell;
    cell.SetText(std::string(300, 'x'));
    EXPECT_EQ(cell.Text().size(), 255u);
}

TEST(TimeStoreTest, RowShownRule)
{
    TimeStore store;
    struct Case {
        const char* name;
        int year, month, row;
        bool flagged, shown;
    };
    const Case cases[] = {
        {"first row of a day is always shown", 2024, 3, 0, false, true},
        {"extra row hidden without its flag", 2024, 3, 1, false, false},
        {"extra row shown with its flag", 2024, 3, 1, true, true},
        {"29 February exists in a leap year", 2024, 2, 280, false, true},
        {"29 February does not exist in 2023", 2023, 2, 280, false, false},
        {"2100 is no leap year", 2100, 2, 280, false, false},
        {"a flagged extra row beyond the month's end", 2024, 4, 301, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.MutableData(c.year, c.month, c.row, 1).rowShown = c.flagged ? 1 : 0;
        EXPECT_EQ(store.IsRowShown(c.year, c.month, c.row), c.shown);
    }
}

TEST(TimeStoreTest, CopyIsDeepAndEqual)
{
    TimeStore a;
    a.MutableTicket(2030, 1, 5).SetText("A-1");
    a.MutableTicket(2030, 1, 5).isSet = 1;
    a.SetCarryOverHours(2030, 1, -1.5);
    TimeStore b = a;
    EXPECT_TRUE(a == b);
    b.MutableTicket(2030, 1, 5).SetText("A-2");
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.Ticket(2030, 1, 5).Text(), "A-1");
}

// Texts placed in a month's block share one allocation; each must still
// behave as a value of its own.
TEST(TimeStoreTest, TextsInAMonthBlockStayApartAndCopiesOwnTheirBytes)
{
    TimeStore store;
    MonthData& month = store.MutableMonth(2024, 3);
    char* block = store.NewTextBlock(8);
    std::memcpy(block, "abcdefgh", 8);
    TimeStore::PlaceText(month.remarks[0], block, 3);      // "abc"
    TimeStore::PlaceText(month.remarks[1], block + 3, 5);  // "defgh"
    ASSERT_EQ(month.remarks[0].Text(), "abc");
    ASSERT_EQ(month.remarks[1].Text(), "defgh");

    const TextCell copy = month.remarks[0];
    const TimeStore storeCopy = store;
    const MonthData& monthCopy = *storeCopy.Month(2024, 3);
    month.remarks[0].SetText("xy");  // fits its place
    EXPECT_EQ(month.remarks[0].Text(), "xy");
    month.remarks[0].SetText("longer than three");  // does not: a block of its own
    EXPECT_EQ(month.remarks[0].Text(), "longer than three");
    EXPECT_EQ(month.remarks[1].Text(), "defgh");
    EXPECT_EQ(copy.Text(), "abc");
    EXPECT_EQ(monthCopy.remarks[0].Text(), "abc");
    EXPECT_EQ(monthCopy.remarks[1].Text(), "defgh");

    // A text set from itself, whole or in part, and a cell assigned to itself.
    TextCell& cell = month.remarks[1];
    cell.SetText(cell.Text().substr(1));
    EXPECT_EQ(cell.Text(), "efgh");
    const TextCell& same = cell;
    cell = same;
    EXPECT_EQ(cell.Text(), "efgh");
}

#ifndef NDEBUG
TEST(TimeStoreDeathTest, IndexOutsideTheRangesIsCaught)
{
    TimeStore store;
    EXPECT_DEATH(store.Data(1999, 1, 0, 0), "");
    EXPECT_DEATH(store.Data(2000, 13, 0, 0), "");
    EXPECT_DEATH(store.Data(2000, 1, 310, 0), "");
    EXPECT_DEATH(store.Data(2000, 1, 0, 6), "");
}
#endif
