/*
 * Pins the default values of a freshly built Settings: numbers, flags, texts, colours, fonts and
 * holiday ticks. Numeric defaults go through a table whose labels name each value, so SCOPED_TRACE
 * identifies a failing row.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SettingsTest, NumberDefaults)
{
    const Settings s;
    struct Case {
        const char* name;
        double value;
        double expected;
    };
    // Each row copies its value when the table is built, so all rows read the one
    // default-constructed s.
    const std::vector<Case> cases = {
        {"KrankEd", s.pay.sickDayHours, 5},
        {"UrlaubEd", s.pay.vacationDayHours, 5},
        {"FreiEd", s.pay.freeDayHours, 5},
        {"LohnEd", s.pay.hourlyWage, 10},
        {"FeierFEd", s.pay.holidayFactor, 1.5},
        {"SonnTagFEd", s.pay.sundayFactor, 1.5},
        {"SamstagFEd", s.pay.saturdayFactor, 1},
        {"Schicht1FEd", s.pay.shift1Factor, 1},
        {"JUrlaubEd", s.vacationDaysPerYear, 30},
        {"RandEd", s.layout.marginMm, 15},
        {"ZellEd", s.layout.cellMarginMm, 1},
        {"Std1", s.overtime.daily.thresholdHours, 8},
        {"Faktor1Ed", s.overtime.daily.factor, 1.2},
        {"Std3", s.overtime.monthly.thresholdHours, 160},
        {"Faktor3Ed is an amount", s.overtime.monthly.amountPerHour, 5},
        {"NachtFaktorEd", s.night.factor, 1.2},
        // Times are fractions of a day.
        {"break Monday", s.breaks[0], 0},
        {"break Sunday", s.breaks[6], 0},
        {"night from 20:00", s.night.start, 20.0 / 24},
        {"night to 06:00", s.night.end, 6.0 / 24},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so 20.0/24 compares equal even
        // when the default is computed by an expression that rounds slightly differently.
        EXPECT_DOUBLE_EQ(row.value, row.expected);
    }
    // Mark hours are compared exactly.
    EXPECT_EQ(s.marks.blue.hours, 8);
    EXPECT_EQ(s.marks.green.hours, 14);
}

TEST(SettingsTest, FlagsTextsColoursAndFonts)
{
    const Settings s;
    EXPECT_EQ(s.currency, u"\u20AC");
    EXPECT_EQ(s.name, u"Ihr Name");
    EXPECT_TRUE(s.layout.headerLine.empty());
    // Day counts and hh:mm sums are shown; no rule or marking is switched on.
    EXPECT_TRUE(s.showDayCounts);
    EXPECT_TRUE(s.layout.sumAsHoursMinutes);
    // The braced list copies every flag at this point, and each one must be false.
    for (bool flag : {s.timeCompensation, s.layout.hideCurrency, s.overtime.daily.enabled, s.overtime.deductShortfall,
                      s.overtime.holiday.enabled, s.overtime.monthly.enabled, s.overtime.saturday.enabled,
                      s.overtime.sunday.enabled, s.night.enabled, s.night.notOnHolidays, s.marks.blue.enabled,
                      s.marks.green.enabled})
        EXPECT_FALSE(flag);

    // Colours are compared as whole 32-bit values with the top byte zero.
    EXPECT_EQ(s.colours.weekday, 0x00FFFFFFu);
    EXPECT_EQ(s.colours.weekend, 0x00C4FFC4u);
    EXPECT_EQ(s.colours.holiday, 0x00C4C4FFu);
    EXPECT_EQ(s.colours.titleRow, 0x0000FFFFu);

    EXPECT_EQ(s.fonts.table.name, u"Tahoma");
    EXPECT_EQ(s.fonts.table.size, 8);
    EXPECT_EQ(s.fonts.title.name, u"Arial Black");
    EXPECT_EQ(s.fonts.title.size, 12);
    EXPECT_EQ(s.fonts.header.name, u"Arial Narrow");
    EXPECT_EQ(s.fonts.header.size, 8);
}

TEST(SettingsTest, AllHolidaysButTheAustrianDaysAreTicked)
{
    const Settings s;
    // The array is pinned from two sides: equal to the free function's result, and matching the
    // explicit pattern below.
    EXPECT_EQ(s.holidayTicks, DefaultHolidayTicks());
    for (int p = 0; p < kHolidayCount; ++p)
        EXPECT_EQ(s.holidayTicks[static_cast<std::size_t>(p)], p < kHolidayCount - 3) << "position " << p;
}
