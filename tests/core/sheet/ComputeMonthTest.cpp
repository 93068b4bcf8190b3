/*
 * Tests for ComputeMonth, GetDayState and SumAllMonths that fill a TimeStore cell by cell through
 * a small builder and check the computed rows and totals. Each test makes a fresh Settings and
 * store, writes times, codes, tickets and remarks into rows of one or more months, and runs
 * ComputeMonth with the German regional format. FindRow then picks out the row that was written,
 * so its hours, amount, night time, overtime text and mark can be compared. Times are kept as
 * fractions of a day, so the checks multiply by 24 to compare hours. Table-driven tests wrap each
 * case in SCOPED_TRACE so that a failure names its case.
 */
#include "sheet/ComputeMonth.h"

#include "holidays/IsFeiertag.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Fills one month of a store the way the editing commands would.
class MonthBuilder {
public:
    // Keeps a reference to the store, so the store must outlive the builder; year and month pick
    // the month that every later call writes into.
    MonthBuilder(TimeStore& store, int year, int month) : m_store(store), m_year(year), m_month(month) {}

    // Each day owns ten consecutive rows, starting at 10 * (day - 1), and extra selects one of
    // that day's further rows: Row(4) is 30, Row(6, 1) is 51 and Row(31, 9) is 309.
    static int Row(int day, int extra = 0) { return 10 * (day - 1) + extra; }

    MonthBuilder& Time(int row, int column, double hours)
    {
        // MutableData hands back the stored cell, so writes here land in the store directly; hours
        // are turned into a fraction of a day, so 16.5 becomes 0.6875.
        TimeCell& c = m_store.MutableData(m_year, m_month, row, column);
        c.time = hours / 24;
        // Marks the cell as entered with the plain time code; the test of a cleared cell 5 resets
        // isSet afterwards through Cell.
        c.isSet = 1;
        c.code = kCodeTime;
        return *this;
    }
    // Pair 0..2 from Von to Bis, in hours.
    MonthBuilder& Pair(int row, int pair, double von, double bis)
    {
        // Pair p uses columns 2p and 2p + 1, so pair 2 writes cells 4 and 5. That is why a code in
        // cell 5 shares its cell with the Bis of the third pair.
        return Time(row, 2 * pair, von).Time(row, 2 * pair + 1, bis);
    }
    // U, K, F go into all six cells, the other codes into cell 5; the stored
    // time stays as it was.
    MonthBuilder& Code(int row, DayCode code)
    {
        // Which cells are written depends on where the code sits in the DayCode order: codes at or
        // before kCodeDayOff start at column 0, all later codes start at column 5.
        const int first = code <= kCodeDayOff ? 0 : 5;
        for (int c = first; c < kTimeColumns; ++c) {
            TimeCell& cell = m_store.MutableData(m_year, m_month, row, c);
            cell.isSet = 1;
            cell.code = code;
        }
        return *this;
    }
    // Direct access for changes the builder has no method for, such as clearing isSet while the
    // stored time stays.
    TimeCell& Cell(int row, int column) { return m_store.MutableData(m_year, m_month, row, column); }
    // Sets rowShown on column 1 of the row. The tests use it on a day's further rows to make them
    // appear in the result, because a further row that is not shown is left out.
    MonthBuilder& Show(int row)
    {
        m_store.MutableData(m_year, m_month, row, 1).rowShown = 1;
        return *this;
    }
    // Passing isSet 0 stores the text but marks the cell as cleared, which the ticket test expects
    // to produce no ticket.
    MonthBuilder& Ticket(int row, std::string_view text, std::uint8_t isSet = 1)
    {
        TextCell& t = m_store.MutableTicket(m_year, m_month, row);
        t.isSet = isSet;
        t.SetText(text);
        return *this;
    }
    // Same as Ticket for the remark cell; a cleared remark keeps its text and is expected to add
    // nothing to the sum.
    MonthBuilder& Remark(int row, std::string_view text, std::uint8_t isSet = 1)
    {
        TextCell& t = m_store.MutableRemark(m_year, m_month, row);
        t.isSet = isSet;
        t.SetText(text);
        return *this;
    }

private:
    TimeStore& m_store;
    int m_year;
    int m_month;
};

// Linear search by row number. It returns nullptr when ComputeMonth left the row out, which tests
// use to prove that a row was hidden; the pointer is valid only while result lives.
const RowResult* FindRow(const MonthResult& result, int row)
{
    for (const RowResult& r : result.rows)
        if (r.row == row)
            return &r;
    return nullptr;
}

// Hours and amounts are checked to 1e-12: an over-midnight span passes
// through 24 whole days and keeps about 45 bits of its fraction, so it may
// miss the exact hours by a few 1e-14 (still far below a millisecond).
constexpr double kHourTolerance = 1e-12;
// Amounts get the same bound as hours, since they are products of those hours with rates and
// factors.
constexpr double kAmountTolerance = 1e-12;

// March 2024: the 2nd is a Saturday, the 3rd a Sunday, the 4th a Monday.
constexpr int kYear = 2024;
constexpr int kMarch = 3;

}  // namespace

// A holiday outranks the weekend, and a holiday switched off in the settings falls back to the
// plain weekday state.
TEST(ComputeMonthTest, DayStateFollowsHolidaysThenWeekend)
{
    const Settings s;
    // 4 March 2024 is a Monday, the same day most later cases use.
    EXPECT_EQ(GetDayState(s, 2024, 3, 4), kWorkingDay);
    EXPECT_EQ(GetDayState(s, 2024, 3, 2), kSaturday);
    EXPECT_EQ(GetDayState(s, 2024, 3, 3), kSunday);
    EXPECT_EQ(GetDayState(s, 2024, 12, 25), kHoliday);  // a Wednesday
    EXPECT_EQ(GetDayState(s, 2022, 12, 25), kHoliday);  // a Sunday: the holiday wins
    Settings off;
    // HolidayPosition gives the holiday's slot in holidayTicks; clearing that tick makes 25
    // December 2022 count as the Sunday it is.
    off.holidayTicks[HolidayPosition("Weihnachten")] = false;
    EXPECT_EQ(GetDayState(off, 2022, 12, 25), kSunday);
}

// Each case fills the first row of one day and checks its counted hours, its amount and its night
// hours.
TEST(ComputeMonthTest, RowRules)
{
    struct Case {
        std::string name;
        int year, month, day;
        std::function<void(Settings&)> settings;
        std::function<void(MonthBuilder&, int row)> fill;
        double hours;
        double amount;
        double nightHours;
    };
    // The settings lambdas run on a default Settings, and each case names the one it needs.
    const auto none = [](Settings&) {};
    const auto breakHalfHour = [](Settings& s) {
        // breaks is indexed by weekday from Monday at 0, so 25 December 2024, a Wednesday, also
        // gets the half-hour break.
        s.breaks[0] = 0.5 / 24;  // Monday
        s.breaks[2] = 0.5 / 24;  // Wednesday
    };
    // The night cases imply a default window from 20:00 to 06:00 with factor 1.2: 18:00 to 23:00
    // has 3 night hours and pays 10 * 5 * (1 + 0.2 * 3 / 5) = 56.
    const auto night = [](Settings& s) { s.night.enabled = true; };
    // The expected amounts imply a rate of 10 per hour under default Settings, a Sunday and
    // holiday factor of 1.5, and 5 hours for a U day. For example, 8.5 hours on a Monday pays 85,
    // 8 hours on a Sunday pay 120, and U on 25 December pays 5 * 10 * 1.5 = 75.
    const std::vector<Case> cases = {
        {"day shift on a Monday", kYear, kMarch, 4, none, [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 16.5); }, 8.5,
         85, 0},
        {"over midnight without night rule", kYear, kMarch, 4, none,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 22, 6); }, 8, 80, 0},
        {"night shift: all of it is night, factor 1.2", kYear, kMarch, 4, night,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 22, 6); }, 8, 96, 8},
        {"evening: 3 of 5 hours night, factor 1.12", kYear, kMarch, 4, night,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 18, 23); }, 5, 56, 3},
        {"night window not over midnight", kYear, kMarch, 4,
         [](Settings& s) {
             s.night.enabled = true;
             // start and end are fractions of a day. For the span 23:00 to 03:00 the window from
             // 01:00 to 05:00 covers 2 of its 4 hours, giving the factor 1 + 0.2 * 2 / 4 = 1.1.
             s.night.start = 1.0 / 24;
             s.night.end = 5.0 / 24;
         },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 23, 3); }, 4, 10 * 4 * 1.1, 2},
        {"equal night start and end: an empty window", kYear, kMarch, 4,
         [](Settings& s) {
             s.night.enabled = true;
             // With end equal to start no hour is night, so 18:00 to 23:00 pays only the plain 50.
             s.night.end = s.night.start;
         },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 18, 23); }, 5, 50, 0},
        {"night time summed over the pairs", kYear, kMarch, 4, night,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 4, 8).Pair(r, 2, 19, 21); }, 6,
         10 * 4 * (0.2 * 2 / 4 + 1) + 10 * 2 * (0.2 * 1 / 2 + 1), 3},
        {"no night factor on a Sunday when switched off there", kYear, kMarch, 3,
         [](Settings& s) {
             s.night.enabled = true;
             // notOnHolidays removes the night time on Sunday 3 March, leaving the Sunday pay of 8
             // * 10 * 1.5 = 120. The next case expects Saturday 2 March to keep its full 8 night
             // hours.
             s.night.notOnHolidays = true;
         },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 22, 6); }, 8, 120, 0},
        {"night rule on a Saturday despite NoNightOnHolidays", kYear, kMarch, 2,
         [](Settings& s) {
             s.night.enabled = true;
             s.night.notOnHolidays = true;
         },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 22, 6); }, 8, 96, 8},
        {"Von equal to Bis counts nothing", kYear, kMarch, 4, none, [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 8); },
         0, 0, 0},
        {"only Von entered counts nothing", kYear, kMarch, 4, none, [](MonthBuilder& b, int r) { b.Time(r, 0, 8); }, 0,
         0, 0},
        {"three pairs with their shift factors", kYear, kMarch, 4,
         [](Settings& s) {
             // The first pair pays 1, the second 1.5 and the third 2, so 2 + 3 * 1.5 + 4 * 2 =
             // 14.5 hours are paid at 10, which is 145.
             s.pay.shift2Factor = 1.5;
             s.pay.shift3Factor = 2;
         },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 6, 8).Pair(r, 1, 9, 12).Pair(r, 2, 13, 17); }, 9,
         10 * (2 + 3 * 1.5 + 4 * 2), 0},
        {"Saturday factor", kYear, kMarch, 2, [](Settings& s) { s.pay.saturdayFactor = 1.25; },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 16); }, 8, 100, 0},
        {"Sunday factor", kYear, kMarch, 3, none, [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 16); }, 8, 120, 0},
        {"U on a holiday: holiday factor, no break", 2024, 12, 25, breakHalfHour,
         [](MonthBuilder& b, int r) { b.Code(r, kCodeVacation); }, 5, 75, 0},
        {"K: its hours, no break", kYear, kMarch, 4, breakHalfHour,
         [](MonthBuilder& b, int r) { b.Code(r, kCodeSick); }, 5, 50, 0},
        {"F: its hours less the break, amount in proportion", kYear, kMarch, 4, breakHalfHour,
         [](MonthBuilder& b, int r) { b.Code(r, kCodeDayOff); }, 4.5, 45, 0},
        {"U ignores the stale times of its cells", kYear, kMarch, 4, none,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 18).Code(r, kCodeVacation); }, 5, 50, 0},
        {"break deducted, amount in proportion", kYear, kMarch, 4, breakHalfHour,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 16.5); }, 8, 80, 0},
        {"P in cell 5: no break", kYear, kMarch, 4, breakHalfHour,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 16.5).Code(r, kCodeNoBreak); }, 8.5, 85, 0},
        {"Z in cell 5 has the break deducted", kYear, kMarch, 4, breakHalfHour,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 16.5).Code(r, kCodeDeductionAsOvertime); }, 8, 80, 0},
        {"break longer than the work: 0, amount 0", kYear, kMarch, 4, breakHalfHour,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 8 + 1.0 / 3); }, 0, 0, 0},
        {"empty row on a day with a break", kYear, kMarch, 4, breakHalfHour, [](MonthBuilder&, int) {}, 0, 0, 0},
        {"a coded cell 5 still closes pair 3 with its stale time", kYear, kMarch, 4, none,
         [](MonthBuilder& b, int r) { b.Time(r, 4, 8).Time(r, 5, 12).Code(r, kCodeNoBreak); }, 4, 40, 0},
        {"TimeAusGleich: cell 5 comes off, pairs 1 and 2 paid", kYear, kMarch, 4,
         [](Settings& s) { s.timeCompensation = true; },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 12).Pair(r, 1, 13, 17).Time(r, 5, 2); }, 6, 80, 0},
        {"TimeAusGleich: pair 3 is paid but not counted", kYear, kMarch, 4,
         [](Settings& s) { s.timeCompensation = true; },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 12).Pair(r, 1, 13, 17).Pair(r, 2, 1, 2); }, 6, 90, 0},
        {"TimeAusGleich: more off than worked gives 0", kYear, kMarch, 4,
         [](Settings& s) { s.timeCompensation = true; },
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 10).Time(r, 5, 3); }, 0, 20, 0},
        {"TimeAusGleich: a cleared cell 5 still comes off", kYear, kMarch, 4,
         [](Settings& s) { s.timeCompensation = true; },
         [](MonthBuilder& b, int r) {
             // Cell 5 is entered as 1:00 and then cleared. The expected 3 hours (4 worked less 1)
             // show that the stored time still comes off when timeCompensation is on, while the
             // amount of 40 pays all 4 worked hours.
             b.Pair(r, 0, 8, 12).Time(r, 5, 1);
             b.Cell(r, 5).isSet = 0;
         },
         3, 40, 0},
        {"UrlaubEd of a whole day and more keeps its whole days", kYear, kMarch, 4,
         [](Settings& s) { s.pay.vacationDayHours = 30; }, [](MonthBuilder& b, int r) { b.Code(r, kCodeVacation); }, 30,
         300, 0},
    };
    // Every case gets its own Settings, store and builder, so nothing carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        c.settings(settings);
        TimeStore store;
        MonthBuilder builder(store, c.year, c.month);
        // Only the first row of the day is filled, so the result row for that day is the one that
        // is checked.
        const int row = MonthBuilder::Row(c.day);
        c.fill(builder, row);
        const MonthResult result = ComputeMonth(store, settings, c.year, c.month, RegionalFormat::German());
        const RowResult* r = FindRow(result, row);
        ASSERT_NE(r, nullptr);
        // time and nightTime are fractions of a day, so they are scaled by 24 before they are
        // compared with hours.
        EXPECT_NEAR(24 * r->time, c.hours, kHourTolerance);
        EXPECT_NEAR(r->amount, c.amount, kAmountTolerance);
        EXPECT_NEAR(24 * r->nightTime, c.nightHours, kHourTolerance);
        // With only one row filled, the month's night total must equal that row's night time.
        EXPECT_NEAR(24 * result.totals.nightTime, c.nightHours, kHourTolerance);
        // No overtime rule is enabled in these settings, so no row may report overtime.
        EXPECT_FALSE(r->hasOvertime);
    }
}

TEST(ComputeMonthTest, OvertimeAndPremiumRules)
{
    struct Case {
        std::string name;
        int year, month, day;
        std::function<void(Settings&)> settings;
        std::function<void(MonthBuilder&, int row)> fill;
        double amount;
        // value_or(0) below turns nullopt into a change of 0 for the overtime and account checks.
        std::optional<double> overtimeHours;  // nullopt: nothing drawn
        std::string text;
    };
    // Daily rule 8 hours at factor 1.2 is on in every case.
    const auto none = [](Settings&) {};
    // With deductShortfall on, a day under the threshold takes the missing hours off the account.
    const auto deduct = [](Settings& s) { s.overtime.deductShortfall = true; };
    // Builds a fill that works h hours from 08:00 in the first pair; h up to 11 stays within the
    // same day.
    const auto hours = [](double h) { return [h](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 8 + h); }; };
    // Same as hours, with the given code added into cell 5 after the times.
    const auto hoursWith = [](double h, DayCode code) {
        return [h, code](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 8 + h).Code(r, code); };
    };
    // The expected amounts split into base pay and a premium of (factor - 1) on the excess hours.
    // For 10 hours on a Monday that is 100 + 0.2 * 2 * 10 = 104. For the Sunday rule it is 150 +
    // (2 - 1) * 4 * 15, because the Sunday base rate is 15.
    const std::vector<Case> cases = {
        {"10 hours on a Monday: premium on 2 hours", kYear, kMarch, 4, none, hours(10), 104, 2, "02:00"},
        {"exactly the threshold: nothing", kYear, kMarch, 4, none, hours(8), 80, std::nullopt, ""},
        // 08:00-12:00 and 13:00-17:00 add up to 8.000000000000002 hours in doubles.
        {"exactly the threshold in two pairs: nothing", kYear, kMarch, 4, none,
         [](MonthBuilder& b, int r) { b.Pair(r, 0, 8, 12).Pair(r, 1, 13, 17); }, 80, std::nullopt, ""},
        {"6 hours without deduction: nothing", kYear, kMarch, 4, none, hours(6), 60, std::nullopt, ""},
        {"6 hours with deduction takes 2 back", kYear, kMarch, 4, deduct, hours(6), 60, -2, "-02:00"},
        {"empty row with deduction: nothing", kYear, kMarch, 4, deduct, [](MonthBuilder&, int) {}, 0, std::nullopt, ""},
        {"A on an empty row takes the threshold back", kYear, kMarch, 4, deduct,
         [](MonthBuilder& b, int r) { b.Code(r, kCodeOvertimeTimeOff); }, 0, -8, "-08:00"},
        {"A with 3 hours takes the rest back", kYear, kMarch, 4, deduct, hoursWith(3, kCodeOvertimeTimeOff), 30, -5,
         "-05:00"},
        {"A without deduction: nothing", kYear, kMarch, 4, none,
         [](MonthBuilder& b, int r) { b.Code(r, kCodeOvertimeTimeOff); }, 0, std::nullopt, ""},
        {"Z counts the whole time", kYear, kMarch, 4, deduct, hoursWith(5, kCodeDeductionAsOvertime), 50, 5, "05:00"},
        {"Z above the threshold counts only the excess", kYear, kMarch, 4, deduct,
         hoursWith(9, kCodeDeductionAsOvertime), 92, 1, "01:00"},
        {"Ü: no deduction", kYear, kMarch, 4, deduct, hoursWith(6, kCodeNoOvertimeDeduction), 60, std::nullopt, ""},
        {"H: no deduction", kYear, kMarch, 4, deduct, hoursWith(6, kCodeHalfVacation), 60, std::nullopt, ""},
        {"P: no deduction", kYear, kMarch, 4, deduct, hoursWith(6, kCodeNoBreak), 60, std::nullopt, ""},
        {"U below the threshold: no deduction", kYear, kMarch, 4, deduct,
         [](MonthBuilder& b, int r) { b.Code(r, kCodeVacation); }, 50, std::nullopt, ""},
        {"U above the threshold: overtime and premium", kYear, kMarch, 4,
         [](Settings& s) { s.pay.vacationDayHours = 10; }, [](MonthBuilder& b, int r) { b.Code(r, kCodeVacation); },
         104, 2, "02:00"},
        {"Sunday without own rule: daily overtime, no premium", kYear, kMarch, 3, none, hours(10), 150, 2, "02:00"},
        {"Sunday rule: its threshold and factor", kYear, kMarch, 3,
         [](Settings& s) {
             s.overtime.sunday.enabled = true;
             // The Sunday rule replaces the daily threshold of 8, so 10 hours give 4 overtime
             // hours, and its factor of 2 adds 4 * 15 to the Sunday pay of 150.
             s.overtime.sunday.thresholdHours = 6;
             s.overtime.sunday.factor = 2;
         },
         hours(10), 150 + 4 * 15, 4, "04:00"},
        {"Sunday with only the holiday rule: holiday threshold and premium", kYear, kMarch, 3,
         [](Settings& s) {
             s.overtime.holiday.enabled = true;
             // With no Sunday rule enabled, the holiday rule's threshold of 9 and factor of 1.5
             // apply on Sunday, giving 1 excess hour and a premium of 0.5 * 15.
             s.overtime.holiday.thresholdHours = 9;
             s.overtime.holiday.factor = 1.5;
         },
         hours(10), 150 + 0.5 * 1 * 15, 1, "01:00"},
        {"Saturday with CheckBox4 off: daily rule for both", kYear, kMarch, 2, none, hours(10), 104, 2, "02:00"},
        {"Saturday rule", kYear, kMarch, 2,
         [](Settings& s) {
             s.overtime.saturday.enabled = true;
             // On Saturday the threshold of 4 gives 6 excess hours of 10 hours, and the premium is
             // 0.5 * 6 * 10 on the base of 100.
             s.overtime.saturday.thresholdHours = 4;
             s.overtime.saturday.factor = 1.5;
         },
         hours(10), 100 + 0.5 * 6 * 10, 6, "06:00"},
        {"holiday rule on a holiday", 2024, 12, 25,
         [](Settings& s) {
             s.overtime.holiday.enabled = true;
             // On 25 December 6 hours exceed the threshold of 4 by 2; the base is 6 * 15 = 90 and
             // the premium is (2 - 1) * 2 * 15.
             s.overtime.holiday.thresholdHours = 4;
             s.overtime.holiday.factor = 2;
         },
         hours(6), 90 + 2 * 15, 2, "02:00"},
        {"holiday without own rule: daily overtime, no premium", 2024, 12, 25, none, hours(10), 150, 2, "02:00"},
        {"premium rate includes the break", kYear, kMarch, 4, [](Settings& s) { s.breaks[0] = 1.0 / 24; }, hours(11),
         100 + 0.2 * 2 * 10, 2, "02:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        // The daily rule is switched on before the case's own settings run, so a case could still
        // change it.
        settings.overtime.daily.enabled = true;
        c.settings(settings);
        TimeStore store;
        MonthBuilder builder(store, c.year, c.month);
        const int row = MonthBuilder::Row(c.day);
        c.fill(builder, row);
        const MonthResult result = ComputeMonth(store, settings, c.year, c.month, RegionalFormat::German());
        const RowResult* r = FindRow(result, row);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->amount, c.amount, kAmountTolerance);
        // hasOvertime must be set exactly when a case expects a value, and the formatted text must
        // match as well, including its sign.
        EXPECT_EQ(r->hasOvertime, c.overtimeHours.has_value());
        EXPECT_EQ(r->overtimeText, c.text);
        const double change = c.overtimeHours.value_or(0);
        EXPECT_NEAR(24 * r->overtime, change, kHourTolerance);
        // No carry-over is set and only one row is filled, so the month's account equals the row's
        // change.
        EXPECT_NEAR(24 * result.overtimeAccount, change, kHourTolerance);
    }
}

// Without any rule enabled, even a 12-hour Monday, a 1-hour Sunday and an A code with
// deductShortfall on produce no overtime.
TEST(ComputeMonthTest, NoRuleMeansNoOvertimeWhateverTheDay)
{
    Settings settings;
    settings.overtime.deductShortfall = true;
    TimeStore store;
    MonthBuilder b(store, kYear, kMarch);
    b.Pair(MonthBuilder::Row(4), 0, 8, 20)
        .Pair(MonthBuilder::Row(3), 0, 8, 9)
        .Code(MonthBuilder::Row(5), kCodeOvertimeTimeOff);
    // The carry-over is given in hours but the account is a fraction of a day, hence the
    // comparison with -1.5 / 24 below.
    store.SetCarryOverHours(kYear, kMarch, -1.5);
    const MonthResult result = ComputeMonth(store, settings, kYear, kMarch, RegionalFormat::German());
    for (const RowResult& r : result.rows) {
        EXPECT_FALSE(r.hasOvertime);
        EXPECT_EQ(r.overtimeText, "");
    }
    EXPECT_DOUBLE_EQ(result.overtimeAccount, -1.5 / 24);
    EXPECT_EQ(result.carryOverHours, -1.5);
}

// Two shown rows of the same Monday are each checked against the daily threshold and each lose the
// Monday break.
TEST(ComputeMonthTest, EachRowOfADayIsJudgedByItself)
{
    Settings settings;
    settings.overtime.daily.enabled = true;
    settings.overtime.deductShortfall = true;
    settings.breaks[0] = 0.5 / 24;  // Monday break
    TimeStore store;
    // Starting the account at 10 hours lets the check below show that both rows draw from it.
    store.SetCarryOverHours(kYear, kMarch, 10);
    MonthBuilder b(store, kYear, kMarch);
    const int first = MonthBuilder::Row(4);
    // The first row runs 08:00 to 12:30 and the shown further row 13:00 to 17:30. Each is 4.5
    // hours less a 0.5-hour break, so each is 4 hours short of the threshold of 8.
    b.Pair(first, 0, 8, 12.5).Show(first + 1).Pair(first + 1, 0, 13, 17.5);
    // A hidden extra row is neither computed nor counted.
    b.Pair(first + 2, 0, 8, 18).Ticket(first + 2, "X").Remark(first + 2, "+5");

    const MonthResult result = ComputeMonth(store, settings, kYear, kMarch, RegionalFormat::German());
    // March has 31 days, and first + 1 is the only further row that was shown.
    ASSERT_EQ(result.rows.size(), 32u);  // 31 first rows and one extra row
    const RowResult* r1 = FindRow(result, first);
    const RowResult* r2 = FindRow(result, first + 1);
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(FindRow(result, first + 2), nullptr);
    for (const RowResult* r : {r1, r2}) {
        EXPECT_EQ(r->day, 4);
        // weekday counts from Monday at 0, matching the breaks index.
        EXPECT_EQ(r->weekday, 0);
        EXPECT_NEAR(24 * r->time, 4, kHourTolerance);  // the break comes off each row
        EXPECT_EQ(r->overtimeText, "-04:00");
    }
    EXPECT_NEAR(24 * result.totals.time, 8, kHourTolerance);
    EXPECT_NEAR(24 * result.overtimeAccount, 10 - 4 - 4, kHourTolerance);  // empty rows take nothing
    EXPECT_TRUE(result.tickets.empty());
    EXPECT_EQ(result.totals.remarkSum, 0);
}

// The cases imply a default monthly threshold of 160 hours and a premium of 5 per excess hour; 170
// hours give 10 excess hours and 50.
TEST(ComputeMonthTest, MonthlyRulePaysItsAmountPerExcessHour)
{
    struct Case {
        std::string name;
        bool on;
        double hoursWorked;
        std::optional<double> excess;
    };
    const std::vector<Case> cases = {
        {"170 hours against 160", true, 170, 10},
        // Sixteen days of 10 hours sum to 160.00000000000003 hours in doubles.
        {"exactly 160", true, 160, std::nullopt},
        {"below 160", true, 150, std::nullopt},
        {"switched off", false, 170, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.overtime.monthly.enabled = c.on;
        TimeStore store;
        MonthBuilder b(store, kYear, kMarch);
        // Days of 10 hours until the hours are reached.
        int left = static_cast<int>(c.hoursWorked);
        for (int day = 1; left > 0; ++day, left -= 10)
            b.Pair(MonthBuilder::Row(day), 0, 8, 8 + std::min(left, 10));
        const MonthResult result = ComputeMonth(store, settings, kYear, kMarch, RegionalFormat::German());
        EXPECT_NEAR(24 * result.totals.time, c.hoursWorked, kHourTolerance);
        EXPECT_EQ(result.totals.monthlyRuleFired, c.excess.has_value());
        double rowAmounts = 0;
        for (const RowResult& r : result.rows)
            rowAmounts += r.amount;
        if (c.excess) {
            EXPECT_NEAR(result.totals.monthlyExcessHours, *c.excess, kHourTolerance);
            EXPECT_NEAR(result.totals.monthlyPremium, 5 * *c.excess, kAmountTolerance);
        }
        // The month's amount is the sum of the row amounts plus the monthly premium only when the
        // rule fired, so the premium is not spread over the rows.
        EXPECT_NEAR(result.totals.amount, rowAmounts + (c.excess ? 5 * *c.excess : 0), kAmountTolerance);
    }
}

TEST(ComputeMonthTest, VacationSickAndFreeDaysCountEveryRowShownOrNot)
{
    TimeStore store;
    MonthBuilder jan(store, kYear, 1);
    // Both January rows count, the hidden further row included, giving 2 days.
    jan.Code(MonthBuilder::Row(8), kCodeVacation).Code(MonthBuilder::Row(9, 3), kCodeVacation);  // hidden row counts
    MonthBuilder feb(store, kYear, 2);
    feb.Code(MonthBuilder::Row(12, 5), kCodeHalfVacation);  // hidden extra row, half a day
    // February 2024 has 29 days, so the slot for day 30 is not counted; February adds only its
    // half day.
    feb.Code(MonthBuilder::Row(30), kCodeVacation);         // day slot 30 does not exist in February
    MonthBuilder mar(store, kYear, kMarch);
    // March gives 2.5 vacation days: day 4, the hidden row of day 5 and half a day on day 6. Sick
    // days are day 7 and its hidden row.
    mar.Code(MonthBuilder::Row(4), kCodeVacation)
        .Code(MonthBuilder::Row(5, 1), kCodeVacation)  // hidden
        .Pair(MonthBuilder::Row(6), 0, 8, 12)
        .Code(MonthBuilder::Row(6), kCodeHalfVacation)
        .Code(MonthBuilder::Row(7), kCodeSick)
        .Code(MonthBuilder::Row(7, 9), kCodeSick)  // hidden
        .Code(MonthBuilder::Row(8), kCodeDayOff);
    MonthBuilder jun(store, kYear, 6);
    jun.Code(MonthBuilder::Row(3), kCodeVacation);
    // December of the previous year falls outside both vacationBefore and vacationYear.
    MonthBuilder lastYear(store, kYear - 1, 12);
    lastYear.Code(MonthBuilder::Row(3), kCodeVacation);

    // vacationBefore sums January and February (2 + 0.5), and vacationYear also includes the June
    // day after March: 2.5 + 2.5 + 1 = 6.
    const MonthResult result = ComputeMonth(store, Settings{}, kYear, kMarch, RegionalFormat::German());
    EXPECT_EQ(result.totals.vacationBefore, 2.5);
    EXPECT_EQ(result.totals.vacationMonth, 2.5);
    EXPECT_EQ(result.totals.vacationYear, 6.0);
    EXPECT_EQ(result.totals.sickDays, 2);
    EXPECT_EQ(result.totals.freeDays, 1);

    // January has no earlier month in the year, so vacationBefore is 0.
    const MonthResult january = ComputeMonth(store, Settings{}, kYear, 1, RegionalFormat::German());
    EXPECT_EQ(january.totals.vacationBefore, 0.0);
    EXPECT_EQ(january.totals.vacationMonth, 2.0);
    EXPECT_EQ(january.totals.sickDays, 0);
}

// The year's vacation is counted from April too, even though March is computed, while March itself
// and the months before it stay at 0.
TEST(ComputeMonthTest, VacationLeftIsTheYearlyAllowanceLessTheYear)
{
    TimeStore store;
    MonthBuilder b(store, kYear, 4);
    for (int day = 1; day <= 12; ++day)
        b.Code(MonthBuilder::Row(day), kCodeVacation);
    b.Code(MonthBuilder::Row(15), kCodeHalfVacation);
    const MonthResult result = ComputeMonth(store, Settings{}, kYear, kMarch, RegionalFormat::German());
    EXPECT_EQ(result.totals.vacationYear, 12.5);
    EXPECT_EQ(result.totals.vacationLeft, 17.5);  // vacationDaysPerYear 30
    EXPECT_EQ(result.totals.vacationMonth, 0.0);
    EXPECT_EQ(result.totals.vacationBefore, 0.0);
}

// Tickets are summed by exact, case-sensitive text and listed in the order they first appear. The
// two "A-1" rows give 3 + 1 = 4 hours, and "a-1" is a separate ticket with 2 hours.
TEST(ComputeMonthTest, TicketsSumByExactNameInOrderOfFirstAppearance)
{
    TimeStore store;
    MonthBuilder b(store, kYear, kMarch);
    b.Pair(MonthBuilder::Row(4), 0, 8, 11).Ticket(MonthBuilder::Row(4), "A-1");
    b.Pair(MonthBuilder::Row(5), 0, 8, 10).Ticket(MonthBuilder::Row(5), "a-1");
    b.Pair(MonthBuilder::Row(6), 0, 8, 9).Ticket(MonthBuilder::Row(6), "A-1");
    // A cleared ticket and one with empty text are both skipped, even though their rows have time.
    b.Pair(MonthBuilder::Row(7), 0, 8, 9).Ticket(MonthBuilder::Row(7), "B", 0);  // cleared: no ticket
    b.Pair(MonthBuilder::Row(8), 0, 8, 9).Ticket(MonthBuilder::Row(8), "");      // empty text: no ticket
    b.Ticket(MonthBuilder::Row(11), "\xC4-2");  // a row of no time still lists its ticket

    // Three tickets remain, and the last one, on a row without time, is listed with 0.
    const MonthResult result = ComputeMonth(store, Settings{}, kYear, kMarch, RegionalFormat::German());
    ASSERT_EQ(result.tickets.size(), 3u);
    EXPECT_EQ(result.tickets[0].name, "A-1");
    EXPECT_NEAR(24 * result.tickets[0].time, 4, kHourTolerance);
    EXPECT_EQ(result.tickets[1].name, "a-1");
    EXPECT_NEAR(24 * result.tickets[1].time, 2, kHourTolerance);
    EXPECT_EQ(result.tickets[2].name, "\xC4-2");
    EXPECT_EQ(result.tickets[2].time, 0.0);
}

TEST(ComputeMonthTest, RemarksAddTheirSignedNumbers)
{
    TimeStore store;
    MonthBuilder b(store, kYear, kMarch);
    b.Remark(MonthBuilder::Row(1), "+12,50")
        .Remark(MonthBuilder::Row(2), "12,50")
        .Remark(MonthBuilder::Row(3), "+abc")
        .Remark(MonthBuilder::Row(4), "-2,25")
        .Remark(MonthBuilder::Row(5), "+100", 0)  // cleared
        .Show(MonthBuilder::Row(6, 1))
        .Remark(MonthBuilder::Row(6, 1), "+1e1")
        .Remark(MonthBuilder::Row(7, 1), "+1000");  // hidden row
    const MonthResult result = ComputeMonth(store, Settings{}, kYear, kMarch, RegionalFormat::German());
    EXPECT_DOUBLE_EQ(result.totals.remarkSum, 12.5 - 2.25 + 10);
}

// The cases imply a blue mark from 8 hours and a green one somewhere above 10 and no later than
// 14; green wins where both apply.
TEST(ComputeMonthTest, MarkingOfLongDays)
{
    struct Case {
        std::string name;
        bool blue, green;
        double hours;
        TimeMark expected;
    };
    const std::vector<Case> cases = {
        {"exactly mark1ed hours is blue", true, false, 8, TimeMark::Blue},
        {"a minute less is not", true, false, 8 - 1.0 / 60, TimeMark::None},
        {"blue switched off", false, false, 9, TimeMark::None},
        {"both apply: green wins", true, true, 14, TimeMark::Green},
        {"green only", false, true, 15, TimeMark::Green},
        {"between the two", true, true, 10, TimeMark::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.marks.blue.enabled = c.blue;
        settings.marks.green.enabled = c.green;
        TimeStore store;
        // The span starts at 06:00, so even 15 hours end at 21:00 on the same day.
        MonthBuilder(store, kYear, kMarch).Pair(MonthBuilder::Row(4), 0, 6, 6 + c.hours);
        const MonthResult result = ComputeMonth(store, settings, kYear, kMarch, RegionalFormat::German());
        EXPECT_EQ(FindRow(result, MonthBuilder::Row(4))->mark, c.expected);
    }
}

// February 2023 has 28 days, so the filled row of day 29 and the shown further row of day 29 are
// both left out.
TEST(ComputeMonthTest, ShownRowsStopAtTheMonthsLastDay)
{
    TimeStore store;
    MonthBuilder b(store, 2023, 2);
    b.Pair(MonthBuilder::Row(29), 0, 8, 16).Show(MonthBuilder::Row(28, 1)).Show(MonthBuilder::Row(29, 1));
    const MonthResult result = ComputeMonth(store, Settings{}, 2023, 2, RegionalFormat::German());
    EXPECT_EQ(result.days, 28);
    ASSERT_EQ(result.rows.size(), 29u);
    // The shown further row of day 28 follows that day's first row and closes the list of 29 rows.
    EXPECT_EQ(result.rows.back().row, MonthBuilder::Row(28, 1));
    EXPECT_EQ(result.totals.time, 0.0);
}

// Asking for 1999 gives year 2000 and its May data.
TEST(ComputeMonthTest, YearIsClampedToTheStore)
{
    TimeStore store;
    MonthBuilder(store, 2000, 5).Pair(MonthBuilder::Row(2), 0, 8, 12);
    const MonthResult result = ComputeMonth(store, Settings{}, 1999, 5, RegionalFormat::German());
    EXPECT_EQ(result.year, 2000);
    EXPECT_NEAR(24 * result.totals.time, 4, kHourTolerance);
}

// The sum skips months never written and computes only the time; both must
// give exactly what computing every month in full gives.
TEST(ComputeMonthTest, SumAllMonthsEqualsTheSumOfEveryMonthComputed)
{
    // The settings switch on breaks, night time, daily and monthly rules and the deduction, so the
    // time totals pass through as many rules as possible.
    Settings settings;
    settings.breaks[0] = 0.5 / 24;
    settings.breaks[5] = 0.75 / 24;
    settings.night.enabled = true;
    settings.overtime.daily.enabled = true;
    settings.overtime.deductShortfall = true;
    settings.overtime.monthly.enabled = true;
    settings.overtime.monthly.thresholdHours = 20;
    settings.pay.vacationDayHours = 26;  // whole days kept by the exempt code

    // A fixed seed makes the random fill, and so any failure, repeat on every run.
    std::mt19937 random(20240304);
    std::uniform_int_distribution<int> anyRow(0, kRowCount - 1);
    std::uniform_int_distribution<int> anyCode(0, 12);
    std::uniform_int_distribution<int> minute(0, 24 * 60 - 1);
    const auto fill = [&](TimeStore& store, int year, int month) {
        MonthBuilder b(store, year, month);
        for (int n = 0; n < 200; ++n) {
            const int row = anyRow(random);
            // Rows that are not a day's first row are shown about half the time, so hidden further
            // rows are also written.
            if (row % 10 != 0 && random() % 2)
                b.Show(row);
            const int code = anyCode(random);
            // Draws 1 to 8 become day codes; 0 and 9 to 12 write a whole-minute time into one of
            // the six cells.
            if (code >= 1 && code <= 8) {
                b.Code(row, static_cast<DayCode>(code));
            } else {
                const int column = static_cast<int>(random() % 6);
                b.Time(row, column, minute(random) / 60.0);
            }
        }
    };

    for (const bool ausgleich : {false, true}) {
        SCOPED_TRACE(ausgleich ? "TimeAusGleich on" : "TimeAusGleich off");
        settings.timeCompensation = ausgleich;
        TimeStore store;
        // An empty store must sum to exactly 0 before anything is written.
        EXPECT_EQ(SumAllMonths(store, SettingsVersions(settings)), 0.0);
        for (const auto& [year, month] : {std::pair{2000, 1}, {2024, 2}, {2024, 12}, {2055, 7}, {2100, 12}})
            fill(store, year, month);
        // Showing a row allocates the month without giving it any countable time, which the sum
        // has to handle like a month never written.
        MonthBuilder(store, 2030, 3).Show(MonthBuilder::Row(31, 9));  // allocated, yet nothing to count

        // The expected value computes every month of the store's year range in full, in
        // year-then-month order.
        double expected = 0;
        for (int year = kFirstYear; year <= kLastYear; ++year)
            for (int month = 1; month <= 12; ++month)
                expected = expected + ComputeMonth(store, settings, year, month, RegionalFormat::German()).totals.time;
        // The random fill must produce some time, or the equality below would only compare 0 with
        // 0.
        EXPECT_GT(expected, 0.0);
        // EXPECT_EQ, not EXPECT_NEAR: the sum must match to the last bit, which holds only if
        // SumAllMonths adds the same month totals in the same order.
        EXPECT_EQ(SumAllMonths(store, SettingsVersions(settings)), expected);
    }
}
