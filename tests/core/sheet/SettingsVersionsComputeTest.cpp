#include "holidays/HolidayList.h"
#include "holidays/HolidayPresets.h"
#include "settings/SettingsVersions.h"
#include "sheet/ComputeMonth.h"
#include "sheet/YearOverview.h"

#include <gtest/gtest.h>

#include <array>

namespace {

void Work(TimeStore& store, int year, int month, int day, double from, double to, int code = 0)
{
    const int row = 10 * (day - 1);
    store.MutableData(year, month, row, 0) = {from / 24, 0, 1, code};
    if (code == 0)
        store.MutableData(year, month, row, 1) = {to / 24, 0, 1, 0};
}

// A year of work: every weekday 07:30 to 18:15, two vacation days a month,
// a carry-over in January.
TimeStore WorkedYear(int year)
{
    TimeStore store;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; ++day)
            Work(store, year, month, day, 7.5, 18.25);
        Work(store, year, month, 3, 0, 0, kCodeVacation);
        Work(store, year, month, 4, 0, 0, kCodeVacation);
    }
    store.SetCarryOverHours(year, 1, 12.5);
    return store;
}

Settings Paid()
{
    Settings s;
    s.pay.hourlyWage = 18.40;
    s.vacationDaysPerYear = 30;
    s.overtime.daily.enabled = true;
    s.overtime.daily.thresholdHours = 8;
    s.overtime.daily.factor = 1.25;
    return s;
}

}  // namespace

TEST(SettingsVersionsComputeTest, ARaiseInJulyLeavesEveryMonthBeforeAsItWas)
{
    const TimeStore store = WorkedYear(2026);
    const SettingsVersions before(Paid());
    SettingsVersions raised = before;
    raised.Edit(raised.AddFrom({2026, 7}), [](Settings& s) { s.pay.hourlyWage = 21.15; });

    const RegionalFormat format = RegionalFormat::German();
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        const MonthResult old = ComputeMonth(store, before.For(2026, month), 2026, month, format);
        const MonthResult now = ComputeMonth(store, raised.For(2026, month), 2026, month, format);
        if (month < 7) {
            EXPECT_TRUE(now == old);
        } else {
            EXPECT_EQ(now.totals.time, old.totals.time);
            EXPECT_NEAR(now.totals.amount, old.totals.amount * 21.15 / 18.40, 1e-6);
            // The account runs on through the change: the hours do not change.
            EXPECT_EQ(now.overtimeAccount, old.overtimeAccount);
        }
    }
    // The year and the sum of all months take each month's version.
    const YearOverview year = ComputeYear(store, raised, 2026, format);
    const YearOverview yearBefore = ComputeYear(store, before, 2026, format);
    EXPECT_EQ(year.months[5].amount, yearBefore.months[5].amount);
    EXPECT_GT(year.months[6].amount, yearBefore.months[6].amount);
    EXPECT_EQ(SumAllMonths(store, raised), SumAllMonths(store, before));
}

TEST(SettingsVersionsComputeTest, VacationDaysChangedInAYearCountTheWholeYearsVacation)
{
    const TimeStore store = WorkedYear(2026);
    SettingsVersions versions(Paid());
    versions.Edit(versions.AddFrom({2026, 9}), [](Settings& s) { s.vacationDaysPerYear = 20; });
    const RegionalFormat format = RegionalFormat::German();
    const MonthResult august = ComputeMonth(store, versions.For(2026, 8), 2026, 8, format);
    const MonthResult september = ComputeMonth(store, versions.For(2026, 9), 2026, 9, format);
    EXPECT_EQ(august.totals.vacationYear, 24);
    EXPECT_EQ(august.totals.vacationLeft, 30 - 24);
    EXPECT_EQ(september.totals.vacationBefore, 16);
    EXPECT_EQ(september.totals.vacationLeft, 20 - 24);
}

TEST(SettingsVersionsComputeTest, ALandChangedMidYearGivesEachMonthItsHolidays)
{
    Settings bayern = Paid();
    ApplyHolidayPreset(*FindHolidayPreset("BY"), bayern.holidayTicks, bayern.ownHolidays);
    SettingsVersions versions(bayern);
    versions.Edit(versions.AddFrom({2026, 9}),
                  [](Settings& s) { ApplyHolidayPreset(*FindHolidayPreset("BE"), s.holidayTicks, s.ownHolidays); });
    struct Case {
        int month;
        int day;
        int state;
    };
    // Fronleichnam 2026 is 4 June, Allerheiligen a Sunday, Frauentag 2027 a Monday.
    for (const Case c :
         std::array<Case, 4>{{{6, 4, kHoliday}, {1, 6, kHoliday}, {11, 1, kSunday}, {12, 25, kHoliday}}}) {
        SCOPED_TRACE(c.month * 100 + c.day);
        EXPECT_EQ(GetDayState(versions.For(2026, c.month), 2026, c.month, c.day), c.state);
    }
    EXPECT_EQ(GetDayState(versions.For(2027, 3), 2027, 3, 8), kHoliday);
    EXPECT_EQ(GetDayState(versions.For(2026, 3), 2026, 3, 9), kWorkingDay);

    // A worked holiday counts with the holiday factor of its own version.
    versions.EditAll([](Settings& s) { s.pay.holidayFactor = 2; });
    TimeStore store;
    Work(store, 2026, 6, 4, 8, 12);
    Work(store, 2027, 6, 4, 8, 12);  // Berlin's June has no Fronleichnam; a Friday
    const RegionalFormat format = RegionalFormat::German();
    const auto factorOfThe4th = [&](int year) {
        for (const RowResult& row : ComputeMonth(store, versions.For(year, 6), year, 6, format).rows)
            if (row.row == 30)
                return row.factor;
        return 0.0;
    };
    EXPECT_EQ(factorOfThe4th(2026), 2);
    EXPECT_EQ(factorOfThe4th(2027), 1);
}
