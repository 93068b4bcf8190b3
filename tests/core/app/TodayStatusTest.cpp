#include "app/TodayStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;  // the 15th is a Friday

int Row(int day)
{
    return kRowsPerDay * (day - 1);
}

// An 8-hour day rule, half an hour's break on Fridays, 10 hours carried over.
class TodayStatusTest : public testing::Test {
protected:
    void SetUp() override
    {
        settings.overtime.daily.enabled = true;
        settings.overtime.daily.thresholdHours = 8;
        settings.breaks[4] = 0.5 / 24;
        store.SetCarryOverHours(kYear, kMonth, 10);
        SetTime(Row(14), 0, 8 * 60);  // Thursday 08:00-18:00: 2 hours over
        SetTime(Row(14), 1, 18 * 60);
        SetTime(Row(20), 0, 8 * 60);  // after today: not in the account yet
        SetTime(Row(20), 1, 20 * 60);
    }

    void SetTime(int row, int column, int minute)
    {
        store.MutableData(kYear, kMonth, row, column) = {minute / 1440.0, 0, 1, kCodeTime};
    }

    TodayStatus At(int minute) const
    {
        const auto status = ComputeTodayStatus(store, SettingsVersions(settings), {{kYear, kMonth, 15}, minute},
                                               RegionalFormat::German());
        EXPECT_TRUE(status);
        return status.value_or(TodayStatus{});
    }

    Settings settings;
    TimeStore store;
};

TEST_F(TodayStatusTest, AnOpenPairCountsUntilNowAndTellsWhenTheDayIsDone)
{
    SetTime(Row(15), 0, 8 * 60);
    struct Case {
        int now;
        const char* text;
    };
    const Case cases[] = {
        // Within the break the day is at zero; the target still moves with it.
        {8 * 60 + 10, "Eingestempelt seit 08:00 · Heute 0:00 Std. · Konto +12:00 · Soll erreicht um 16:30"},
        {12 * 60, "Eingestempelt seit 08:00 · Heute 3:30 Std. · Konto +12:00 · Soll erreicht um 16:30"},
        {17 * 60 + 30, "Eingestempelt seit 08:00 · Heute 9:00 Std. · Konto +13:00 · Soll erreicht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(TodayStatusText(At(c.now)), c.text);
    }
    // The document is read, never written.
    EXPECT_EQ(store.Data(kYear, kMonth, Row(15), 1).isSet, 0);
}

TEST_F(TodayStatusTest, AClosedDayAndAnOpenNightShiftOfYesterday)
{
    SetTime(Row(15), 0, 7 * 60);
    SetTime(Row(15), 1, 12 * 60);
    EXPECT_EQ(TodayStatusText(At(13 * 60)), "Heute 4:30 Std. · Konto +12:00");

    TimeStore night;
    night.MutableData(kYear, kMonth, Row(14), 0) = {22 / 24.0, 0, 1, kCodeTime};
    const auto status =
        ComputeTodayStatus(night, SettingsVersions(settings), {{kYear, kMonth, 15}, 3 * 60}, RegionalFormat::German());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->stampedInSince, 22 * 60);
    EXPECT_FALSE(ComputeTodayStatus(store, SettingsVersions(settings), {{1999, 12, 31}, 0}, RegionalFormat::German()));
}

TEST_F(TodayStatusTest, RemindsAtSixHoursWithoutBreakAndAtTheDaysLimit)
{
    SetTime(Row(15), 0, 8 * 60);
    EXPECT_TRUE(DueReminders(At(13 * 60 + 59), 13 * 60 + 59, false).empty());
    auto due = DueReminders(At(14 * 60), 14 * 60, false);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].key, "pause-08:00");

    // 8:30 after the break: the youth rule's 8 hours, not yet the 10.
    due = DueReminders(At(17 * 60), 17 * 60, true);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[1].key, "limit-8");
    EXPECT_EQ(DueReminders(At(17 * 60), 17 * 60, false).size(), 1u);
    EXPECT_EQ(DueReminders(At(18 * 60 + 30), 18 * 60 + 30, false).back().key, "limit-10");
}

// Yesterday's or today's times typed by hand early in the morning leave a
// pair open for a moment; only a pair open for a working day's length is a stint.
TEST_F(TodayStatusTest, RemindsOfANightShiftButNotOfAPairTypedAhead)
{
    struct Case {
        const char* name;
        int day;
        int von;
        bool due;
    };
    for (const Case& c : {Case{"night shift since 22:00", 14, 22 * 60, true},
                          Case{"yesterday's row half typed", 14, 7 * 60 + 45, false},
                          Case{"today's Von typed ahead", 15, 7 * 60 + 45, false}}) {
        SCOPED_TRACE(c.name);
        store = TimeStore{};
        SetUp();
        store.MutableData(kYear, kMonth, Row(14), 1) = {};  // Thursday's Bis not yet typed
        SetTime(Row(c.day), 0, c.von);
        const int now = 6 * 60 + 10;
        const std::vector<StampReminder> due = DueReminders(At(now), now, false);
        EXPECT_EQ(!due.empty() && due[0].key.starts_with("pause-"), c.due);
    }
}

}  // namespace
