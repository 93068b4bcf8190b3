/*
 * Checks the holiday calendar: Easter Sunday and the dates derived from it, leap years and month
 * lengths, a weekday index that starts on Monday, the Advent Sundays with the two November days
 * tied to them, and IsFeiertag. IsFeiertag decides whether a date is a holiday under an array of
 * ticks, one per entry. Easter is compared with an independent Gregorian computation over more
 * than two thousand years. Each entry ticked alone must match exactly the dates HolidayEntryDates
 * lists for it. Small helpers build tick arrays from entry names, which HolidayPosition turns into
 * array positions.
 */
#include "holidays/IsFeiertag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using Ticks = std::array<bool, kHolidayCount>;
using Names = std::initializer_list<std::string_view>;

// Turns an entry name into its array position; being consteval, the lookup runs at compile time
// and the name must be a constant expression such as a string literal.
consteval int Position(std::string_view entry)
{
    return static_cast<int>(HolidayPosition(entry));
}

// Ticks exactly the named entries and leaves every other position false; a name given twice just
// sets its position again.
consteval Ticks Only(Names entries)
{
    Ticks ticks{};
    for (std::string_view entry : entries)
        ticks[HolidayPosition(entry)] = true;
    return ticks;
}

// Runtime counterpart of Only for a numeric position, needed where a loop index is not a constant
// expression; the position must lie in 0 to kHolidayCount - 1, as std::array indexing does no
// bounds check.
Ticks OnlyAt(int position)
{
    Ticks ticks{};
    ticks[static_cast<std::size_t>(position)] = true;
    return ticks;
}

// Starts from the default ticks and clears the named entries, so a case can show which entry alone
// made a date a holiday.
consteval Ticks DefaultsWithout(Names entries)
{
    Ticks ticks = DefaultHolidayTicks();
    for (std::string_view entry : entries)
        ticks[HolidayPosition(entry)] = false;
    return ticks;
}

// Starts from the default ticks and also sets the named entries, for entries that are off by
// default.
consteval Ticks DefaultsWith(Names entries)
{
    Ticks ticks = DefaultHolidayTicks();
    for (std::string_view entry : entries)
        ticks[HolidayPosition(entry)] = true;
    return ticks;
}

// Easter by the anonymous Gregorian algorithm, a computation independent of
// the Gauss formula under test.
HolidayDate GregorianEaster(int year)
{
    // Worked for 2025: a=11, b=20, c=25, d=5, e=0, f=1, g=6, h=23, i=6, k=1, l=6, m=0, so month =
    // 143/31 = 4 and day = 143%31+1 = 20, that is 20 April.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return {year, month, day};
}

// Wraps the out-parameter GetOsterDatum, which writes the day and month reached offset days from
// Easter Sunday; the year returned is always the one passed in, even when the offset crosses into
// another year.
HolidayDate OsterDatum(int year, int offset)
{
    std::uint16_t day = 0;
    std::uint16_t month = 0;
    GetOsterDatum(static_cast<std::uint16_t>(year), offset, day, month);
    return {year, month, day};
}

}  // namespace

TEST(IsFeiertagTest, EasterSundayOfKnownYears)
{
    struct Case {
        int year;
        std::int32_t dayNumber;
        HolidayDate date;
    };
    const std::vector<Case> cases = {
        {2000, 54, {2000, 4, 23}}, {2008, 23, {2008, 3, 23}},  // the earliest of 2000 to 2100
        {2024, 31, {2024, 3, 31}},                             // the last day number of March
        {2025, 51, {2025, 4, 20}}, {2038, 56, {2038, 4, 25}},  // the latest possible
        {2100, 28, {2100, 3, 28}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.year);
        // GetOstersonntag counts on from March, so a day number of 32 or more falls in April: 51
        // for 2025 is 51 - 31 = 20 April.
        EXPECT_EQ(GetOstersonntag(row.year), row.dayNumber);
        EXPECT_EQ(OsterDatum(row.year, 0), row.date);
    }
}

TEST(IsFeiertagTest, EasterAgreesWithTheGregorianComputationFrom1583)
{
    for (int year = 1583; year <= 4099; ++year) {
        const HolidayDate expected = GregorianEaster(year);
        // ASSERT stops at the first disagreeing year, so a broken formula reports one year instead
        // of thousands of failures.
        ASSERT_EQ(OsterDatum(year, 0), expected) << year;
        // Converts the date to the same March-based count, e.g. 23 April 2000 becomes 31 + 23 =
        // 54.
        const int dayNumber = expected.month == 3 ? expected.day : 31 + expected.day;
        ASSERT_EQ(GetOstersonntag(year), dayNumber) << year;
    }
}

TEST(IsFeiertagTest, EasterOfExtremeYearsStaysInRange)
{
    // Covers year 0, a year at the 16-bit limit and the int32 maximum; only the range is checked,
    // 22 being 22 March and 56 being 31 + 25 = 25 April.
    for (std::int32_t year : {0, 1, 65535, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(year);
        EXPECT_GE(GetOstersonntag(year), 22);
        EXPECT_LE(GetOstersonntag(year), 56);
    }
}

TEST(IsFeiertagTest, OsterDatumStepsThroughMonthsAndYears)
{
    struct Case {
        const char* name;
        int year;
        int offset;
        HolidayDate expected;
    };
    const std::vector<Case> cases = {
        {"Aschermittwoch through a leap February", 2008, -46, {2008, 2, 6}},
        {"Christi Himmelfahrt on 1 May", 2008, 39, {2008, 5, 1}},
        {"Aschermittwoch through a 28-day February", 2100, -46, {2100, 2, 10}},
        {"Fasching through a 28-day February", 2100, -47, {2100, 2, 9}},
        {"Aschermittwoch on Valentinstag", 2024, -46, {2024, 2, 14}},
        {"Fronleichnam of the latest Easter", 2038, 60, {2038, 6, 24}},
        {"Aschermittwoch 2000 in March", 2000, -46, {2000, 3, 8}},
        // Offsets beyond the year go on into the neighbouring year.
        {"past December", 2024, 300, {2025, 1, 25}},
        {"before January", 2024, -100, {2023, 12, 22}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const HolidayDate date = OsterDatum(row.year, row.offset);
        // Only month and day are compared: the helper returns the requested year, so for the two
        // cases that cross into 2025 and 2023 its year field still reads 2024.
        EXPECT_EQ(date.month, row.expected.month);
        EXPECT_EQ(date.day, row.expected.day);
    }
}

TEST(IsFeiertagTest, LeapYearsAndMonthDays)
{
    EXPECT_TRUE(IsSchaltjahr(2000));
    EXPECT_TRUE(IsSchaltjahr(2024));
    EXPECT_FALSE(IsSchaltjahr(2023));
    EXPECT_FALSE(IsSchaltjahr(2100));
    EXPECT_FALSE(IsSchaltjahr(1900));
    EXPECT_EQ(GetMonthDays(2000, 2), 29);
    EXPECT_EQ(GetMonthDays(2100, 2), 28);
    EXPECT_EQ(GetMonthDays(2023, 4), 30);
    EXPECT_EQ(GetMonthDays(2023, 12), 31);
    // Month numbers outside 1 to 12 yield 0 days rather than a failure.
    EXPECT_EQ(GetMonthDays(2023, 0), 0);
    EXPECT_EQ(GetMonthDays(2023, 13), 0);
}

TEST(IsFeiertagTest, WeekdayIndexStartsOnMonday)
{
    // Index 0 is Monday and 6 is Sunday; the cases include a leap day and a date before 1970.
    EXPECT_EQ(WeekdayIndex(2024, 1, 1), 0);
    EXPECT_EQ(WeekdayIndex(2000, 2, 29), 1);
    EXPECT_EQ(WeekdayIndex(2022, 12, 25), 6);
    EXPECT_EQ(WeekdayIndex(1969, 12, 31), 2);
}

TEST(IsFeiertagTest, AdventFamilyOfKnownYears)
{
    struct Case {
        const char* name;
        int year;
        HolidayDate advent[4];
        HolidayDate totensonntag;
        HolidayDate bussUndBettag;
    };
    // The three years put 25 December on a Sunday, a Monday and a Wednesday, which moves the first
    // Advent Sunday between 27 November and 3 December; in each case Totensonntag is the Sunday
    // before it and GetBussUndBettag the Wednesday four days before Totensonntag.
    const std::vector<Case> cases = {
        {"25 December a Sunday",
         2022,
         {{2022, 11, 27}, {2022, 12, 4}, {2022, 12, 11}, {2022, 12, 18}},
         {2022, 11, 20},
         {2022, 11, 16}},
        {"fourth Advent on Heilig Abend",
         2023,
         {{2023, 12, 3}, {2023, 12, 10}, {2023, 12, 17}, {2023, 12, 24}},
         {2023, 11, 26},
         {2023, 11, 22}},
        {"first Advent on 1 December",
         2024,
         {{2024, 12, 1}, {2024, 12, 8}, {2024, 12, 15}, {2024, 12, 22}},
         {2024, 11, 24},
         {2024, 11, 20}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetAdvent1(row.year), row.advent[0]);
        EXPECT_EQ(GetAdvent2(row.year), row.advent[1]);
        EXPECT_EQ(GetAdvent3(row.year), row.advent[2]);
        EXPECT_EQ(GetAdvent4(row.year), row.advent[3]);
        EXPECT_EQ(GetTotensonntag(row.year), row.totensonntag);
        EXPECT_EQ(GetBussUndBettag(row.year), row.bussUndBettag);
        const std::vector<HolidayDate> expected(std::begin(row.advent), std::end(row.advent));
        // The Advent entry's dates are its four Sundays in order, matching the single getters one
        // by one.
        EXPECT_EQ(HolidayEntryDates(Position("Advent"), row.year), expected);
    }
}

TEST(IsFeiertagTest, MovableSundaysStayInTheirWindows)
{
    // month * 100 + day orders dates within one year, e.g. 27 November is 1127 and 3 December is
    // 1203, so each window is checked with plain comparisons.
    const auto dayOfYear = [](const HolidayDate& d) { return d.month * 100 + d.day; };
    for (int year = 1900; year <= 2200; ++year) {
        SCOPED_TRACE(year);
        const HolidayDate advent1 = GetAdvent1(year);
        const HolidayDate advent4 = GetAdvent4(year);
        const HolidayDate buss = GetBussUndBettag(year);
        // The first Advent must be a Sunday (index 6) from 27 November to 3 December, the fourth
        // one from 18 to 24 December, and GetBussUndBettag a Wednesday (index 2) from 16 to 22
        // November.
        EXPECT_EQ(WeekdayIndex(advent1.year, advent1.month, advent1.day), 6);
        EXPECT_GE(dayOfYear(advent1), 1127);
        EXPECT_LE(dayOfYear(advent1), 1203);
        EXPECT_GE(dayOfYear(advent4), 1218);
        EXPECT_LE(dayOfYear(advent4), 1224);
        EXPECT_EQ(WeekdayIndex(buss.year, buss.month, buss.day), 2);
        EXPECT_GE(dayOfYear(buss), 1116);
        EXPECT_LE(dayOfYear(buss), 1122);
        // GetMuttertag returns only the day within May; it must be a Sunday from the 8th to the
        // 14th, the second Sunday of May.
        const int muttertag = GetMuttertag(year);
        EXPECT_EQ(WeekdayIndex(year, 5, muttertag), 6);
        EXPECT_GE(muttertag, 8);
        EXPECT_LE(muttertag, 14);
    }
    EXPECT_EQ(GetMuttertag(2000), 14);
    EXPECT_EQ(GetMuttertag(2026), 10);
    EXPECT_EQ(GetMuttertag(2100), 9);
}

TEST(IsFeiertagTest, TickedRulesDecide)
{
    struct Case {
        const char* name;
        Ticks ticks;
        int year, month, day;
        bool expected;
    };
    const Ticks defaults = DefaultHolidayTicks();
    // A date counts as a holiday when any ticked entry covers it, so cases clear one of two
    // overlapping entries at a time to show that either one alone decides. E.g. Aschermittwoch
    // 2025 is Easter (20 April) minus 46 days, which is 5 March.
    const std::vector<Case> cases = {
        // 14 February 2024 is Valentinstag and Aschermittwoch: either entry suffices.
        {"Valentinstag 2024 by default", defaults, 2024, 2, 14, true},
        {"Valentinstag 2024 by Aschermittwoch", DefaultsWithout({"Valentinstag"}), 2024, 2, 14, true},
        {"Valentinstag 2024 by Valentinstag", DefaultsWithout({"Aschermittwoch"}), 2024, 2, 14, true},
        {"Valentinstag 2024 by neither", DefaultsWithout({"Valentinstag", "Aschermittwoch"}), 2024, 2, 14, false},
        // 1 May 2008 is Maifeiertag and Christi Himmelfahrt.
        {"1 May 2008 by Himmelfahrt", DefaultsWithout({"Maifeiertag"}), 2008, 5, 1, true},
        {"1 May 2008 by neither", DefaultsWithout({"Maifeiertag", "Christi Himmelfahrt"}), 2008, 5, 1, false},
        {"Fronleichnam 2038", Only({"Fronleichnam"}), 2038, 6, 24, true},
        {"Austrian 1 May off by default", DefaultsWithout({"Maifeiertag"}), 2025, 5, 1, false},
        {"Austrian 1 May ticked", Only({"Staatsfeiertag Österreich"}), 2025, 5, 1, true},
        {"Aschermittwoch 2100", Only({"Aschermittwoch"}), 2100, 2, 10, true},
        {"Fasching 2100", Only({"Fasching"}), 2100, 2, 9, true},
        {"Fasching is not Aschermittwoch", Only({"Fasching"}), 2100, 2, 10, false},
        // 25 December 2022 is a Sunday, yet no Advent Sunday.
        {"Christmas 2022 only by Weihnachten", DefaultsWithout({"Weihnachten"}), 2022, 12, 25, false},
        {"Christmas 2022 by Weihnachten", Only({"Weihnachten"}), 2022, 12, 25, true},
        {"Heilig Abend 2023 by Advent", Only({"Advent"}), 2023, 12, 24, true},
        {"Heilig Abend 2023 by Heilig Abend", Only({"Heilig Abend"}), 2023, 12, 24, true},
        {"26 October off by default", defaults, 2025, 10, 26, false},
        {"26 October ticked", DefaultsWith({"Nationalfeiertag Österreich"}), 2025, 10, 26, true},
        {"8 December 2024 is second Advent", defaults, 2024, 12, 8, true},
        {"8 December 2024 without Advent", DefaultsWithout({"Advent"}), 2024, 12, 8, false},
        {"8 December 2025 no Advent Sunday", defaults, 2025, 12, 8, false},
        {"Mariä Empfängnis ticked", Only({"Mariä Empfängnis"}), 2025, 12, 8, true},
        {"Aschermittwoch 2025", defaults, 2025, 3, 5, true},
        {"ordinary working day", defaults, 2025, 3, 12, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsFeiertag(row.ticks, static_cast<std::uint16_t>(row.year), static_cast<std::uint16_t>(row.month),
                             static_cast<std::uint16_t>(row.day)),
                  row.expected);
    }
}

TEST(IsFeiertagTest, UntickingRemovesEveryDateOfTheEntry)
{
    // With both entries cleared, 25 and 26 December and every Advent Sunday must stop counting,
    // whatever other default entries stay ticked.
    const Ticks ticks = DefaultsWithout({"Weihnachten", "Advent"});
    for (int year = 2000; year <= 2100; ++year) {
        SCOPED_TRACE(year);
        EXPECT_FALSE(IsFeiertag(ticks, static_cast<std::uint16_t>(year), 12, 25));
        EXPECT_FALSE(IsFeiertag(ticks, static_cast<std::uint16_t>(year), 12, 26));
        for (const HolidayDate& d : HolidayEntryDates(Position("Advent"), year)) {
            // Only Nikolaus (6 December) or Heilig Abend can share a date with an Advent Sunday.
            const bool other = (d.month == 12 && (d.day == 6 || d.day == 24));
            EXPECT_EQ(IsFeiertag(ticks, static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(d.month),
                                 static_cast<std::uint16_t>(d.day)),
                      other);
        }
    }
}

// IsFeiertag finds the dates by day arithmetic; every entry alone must yield
// exactly the dates of HolidayEntryDates, which steps with GetOsterDatum. With
// no entry ticked nothing is a holiday.
TEST(IsFeiertagTest, EachEntryMatchesExactlyItsDates)
{
    for (int year = 2000; year <= 2100; ++year) {
        // Dates are computed once per year and entry, then searched for every day of that year.
        std::vector<std::vector<HolidayDate>> dates;
        for (int p = 0; p < kHolidayCount; ++p) {
            dates.push_back(HolidayEntryDates(p, year));
            // Each entry must produce at least one date every year, otherwise its check below
            // would pass without testing anything.
            ASSERT_FALSE(dates.back().empty());
        }
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= GetMonthDays(year, static_cast<std::uint8_t>(month)); ++day) {
                const auto y = static_cast<std::uint16_t>(year);
                const auto m = static_cast<std::uint16_t>(month);
                const auto d = static_cast<std::uint16_t>(day);
                // An all-false tick array must reject every day.
                ASSERT_FALSE(IsFeiertag(Ticks{}, y, m, d)) << year << "-" << month << "-" << day;
                for (int p = 0; p < kHolidayCount; ++p) {
                    const auto& list = dates[static_cast<std::size_t>(p)];
                    const bool expected =
                        std::find(list.begin(), list.end(), HolidayDate{year, month, day}) != list.end();
                    // Each entry ticked alone must accept exactly the days in its list: a missing
                    // day and an extra day both fail, and the message names the position and the
                    // date.
                    ASSERT_EQ(IsFeiertag(OnlyAt(p), y, m, d), expected)
                        << "position " << p << " " << year << "-" << month << "-" << day;
                }
            }
        }
    }
}

TEST(IsFeiertagTest, EntryDatesOutsideTheListAreEmpty)
{
    // Positions below 0 and at kHolidayCount both yield an empty list.
    EXPECT_TRUE(HolidayEntryDates(-1, 2024).empty());
    EXPECT_TRUE(HolidayEntryDates(kHolidayCount, 2024).empty());
    // Weihnachten lists both of its dates, 25 before 26 December.
    EXPECT_EQ(HolidayEntryDates(Position("Weihnachten"), 2024),
              (std::vector<HolidayDate>{{2024, 12, 25}, {2024, 12, 26}}));
}
