/*
 * Drives CheckWorkingTimeLaw through hand-built time sheets and compares a rule's finding on a
 * date, or the lack of one, with expected figures. Sheet writes pairs into a TimeStore the way the
 * editing commands would. WithHolidays wraps the month settings so each checked month gets the
 * statutory holidays of the law or Land. FindingsOn checks the whole month of a date and keeps
 * only one rule's findings on that date. RunCases runs a table of Case rows through these steps in
 * that order, each with a fresh store. The last tests cover ResolveLawCheck, which picks law, Land
 * and per-month settings from holiday ticks and settings versions.
 */
#include "sheet/CheckWorkingTimeLaw.h"

#include "holidays/HolidayPresets.h"
#include "holidays/StatutoryHolidays.h"
#include "sheet/LawCheckChoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// Reads "hh:mm" by position: characters 0–1 are hours and 3–4 are minutes, so "07:45" gives
// 7*60+45 = 465.
int Minutes(const char* clock)
{
    return std::stoi(std::string(clock, 2)) * 60 + std::stoi(std::string(clock + 3, 2));
}

// Writes days the way the editing commands would: three pairs to a row, then
// the day's extra rows, shown.
class Sheet {
public:
    // Keeps a reference, so the store must outlive the Sheet.
    explicit Sheet(TimeStore& store) : m_store(store) {}

    Sheet& Work(HolidayDate date, const Pairs& pairs)
    {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // Pair i goes to row offset i/3 and column 2*(i%3). The fourth pair (i = 3) therefore
            // lands in the day's second row, columns 0 and 1.
            const int row = Row(date) + static_cast<int>(i / 3);
            const int column = 2 * static_cast<int>(i % 3);
            Set(date, row, column, Minutes(pairs[i].first));
            Set(date, row, column + 1, Minutes(pairs[i].second));
            // Only each day's first row has row % kRowsPerDay == 0. Later rows are extra rows, and
            // these count only when marked as shown.
            if (row % kRowsPerDay != 0)
                m_store.MutableData(date.year, date.month, row, 1).rowShown = 1;
        }
        return *this;
    }
    // U, K, F fill the first row's six cells, the other codes its cell 5.
    Sheet& Code(HolidayDate date, DayCode code)
    {
        for (int c = code <= kCodeDayOff ? 0 : 5; c < kTimeColumns; ++c) {
            TimeCell& cell = m_store.MutableData(date.year, date.month, Row(date), c);
            // Only isSet and code are written; any time already stored in the cell is left as it
            // is.
            cell.isSet = 1;
            cell.code = code;
        }
        return *this;
    }

private:
    // Each day owns kRowsPerDay rows, so day 1 starts at row 0 and day d starts at
    // (d-1)*kRowsPerDay.
    static int Row(HolidayDate date) { return kRowsPerDay * (date.day - 1); }
    void Set(HolidayDate date, int row, int column, int minutes)
    {
        TimeCell& cell = m_store.MutableData(date.year, date.month, row, column);
        // Times are stored as fractions of a day: 450 minutes become 450/1440 = 0.3125.
        cell.time = minutes / 1440.0;
        cell.isSet = 1;
        cell.code = kCodeTime;
    }
    TimeStore& m_store;
};

// Steps whole days, across months and years.
HolidayDate AddDays(HolidayDate date, int days)
{
    // One day per step; a count of zero or less returns the date unchanged.
    for (; days > 0; --days) {
        // GetMonthDays gets the year, so February follows leap years.
        if (++date.day > GetMonthDays(date.year, static_cast<std::uint8_t>(date.month))) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
    return date;
}

std::array<bool, kHolidayCount> HolidaysOf(WorkingTimeLaw law, std::string_view land = "")
{
    // Austria uses the "AT" preset's ticks whatever land is passed.
    if (law == WorkingTimeLaw::Austria)
        return FindHolidayPreset("AT")->ticks;
    // Germany without a Land keeps only the nationwide ticks. A named Land must be a known preset,
    // because the lookup result is dereferenced.
    return land.empty() ? NationwideHolidayTicks() : FindHolidayPreset(land)->ticks;
}

// `settings` with the statutory holidays of `law` (and `land`) in every month.
LawCheckSettings WithHolidays(LawCheckSettings settings, WorkingTimeLaw law, std::string_view land = "")
{
    const std::array<bool, kHolidayCount> ticks = HolidaysOf(law, land);
    // The old function is copied before it is replaced, so the new lambda calls it instead of
    // calling itself.
    const auto sheet = settings.monthSettings;
    settings.monthSettings = [sheet, ticks](int year, int month) {
        // An empty month function gives default month settings. Only holidayDays is overwritten,
        // so flat breaks and other values a test sets are kept.
        LawMonthSettings withHolidays = sheet ? sheet(year, month) : LawMonthSettings{};
        // The ticks become that month's holiday days; the empty second argument adds no own
        // holidays.
        withHolidays.holidayDays = HolidayDays(ticks, {}, year, month);
        return withHolidays;
    };
    return settings;
}

// The findings of one rule on one date, with the month of that date checked.
std::vector<LawFinding> FindingsOn(const TimeStore& store, WorkingTimeLaw law, HolidayDate date, LawRule rule,
                                   const LawCheckSettings& settings = {}, std::string_view land = "")
{
    // The whole month is checked, as in normal use, so rules that look at neighbouring days see
    // them. Findings of other rules or other days are then dropped.
    const HolidayDate first{date.year, date.month, 1};
    const HolidayDate last{date.year, date.month, GetMonthDays(date.year, static_cast<std::uint8_t>(date.month))};
    std::vector<LawFinding> found;
    // The returned vector lives for the whole loop, so its findings can be moved out.
    for (LawFinding& f : CheckWorkingTimeLaw(store, WithHolidays(settings, law, land), law, first, last))
        if (f.date == date && f.rule == rule)
            found.push_back(std::move(f));
    return found;
}

// Each case names only the figures it expects; the rest keep LawFigures' defaults, and the
// comparison covers all of them.
LawFigures Figures(std::function<void(LawFigures&)> set)
{
    LawFigures f;
    set(f);
    return f;
}

struct Case {
    const char* name;
    WorkingTimeLaw law;
    std::function<void(Sheet&)> fill;
    HolidayDate on;
    LawRule rule;
    std::optional<LawFigures> expected;  // unset: no finding of the rule that day
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeStore store;
        Sheet sheet(store);
        c.fill(sheet);
        const std::vector<LawFinding> found = FindingsOn(store, c.law, c.on, c.rule);
        if (!c.expected) {
            // The streamed text is built only when the expectation fails, that is when a finding
            // exists, so front() is never called on an empty vector.
            EXPECT_TRUE(found.empty()) << LawFindingText(found.front());
            continue;
        }
        // On a miscount ASSERT returns from RunCases, so the remaining cases of the table do not
        // run. found[0] is read only when there is exactly one finding.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].figures, *c.expected) << LawFindingText(found[0]);
    }
}

constexpr WorkingTimeLaw kDe = WorkingTimeLaw::Germany;
constexpr WorkingTimeLaw kAt = WorkingTimeLaw::Austria;
// A Monday. Week-based cases count weekdays and Werktage from it.
constexpr HolidayDate kMonday{2026, 7, 6};

}  // namespace

TEST(CheckWorkingTimeLawTest, LengthOfTheDay)
{
    RunCases({
        {"DE 10:00 with its break is allowed", kDe,
         [](Sheet& s) {
             // 300 + 300 minutes with a 45-minute gap is exactly the 600 limit, so there is no
             // finding.
             s.Work(kMonday, {{"07:00", "12:00"}, {"12:45", "17:45"}});
         },
         kMonday, LawRule::DeMax10, std::nullopt},
        {"DE 10:01 is not", kDe,
         [](Sheet& s) {
             // Ending at 17:46 adds one minute: 300 + 301 = 601 > 600.
             s.Work(kMonday, {{"07:00", "12:00"}, {"12:45", "17:46"}});
         },
         kMonday, LawRule::DeMax10, Figures([](LawFigures& f) {
             f.workedMinutes = 601;
             f.limitMinutes = 600;
         })},
        {"DE a night shift counts on the day it starts", kDe,
         [](Sheet& s) {
             // 210 minutes before midnight plus 391 after it (00:15–06:46) make 601, all charged
             // to Monday, the day the shift starts.
             s.Work(kMonday, {{"20:00", "23:30"}, {"00:15", "06:46"}});
         },
         kMonday, LawRule::DeMax10, Figures([](LawFigures& f) {
             f.workedMinutes = 601;
             f.limitMinutes = 600;
         })},
        {"AT 12:00 is allowed", kAt,
         [](Sheet& s) {
             // 360 + 360 = 720, exactly Austria's limit.
             s.Work(kMonday, {{"06:00", "12:00"}, {"12:30", "18:30"}});
         },
         kMonday, LawRule::AtMax12, std::nullopt},
        {"AT 12:01 is not", kAt,
         [](Sheet& s) {
             // 360 + 361 = 721 > 720.
             s.Work(kMonday, {{"06:00", "12:00"}, {"12:30", "18:31"}});
         },
         kMonday, LawRule::AtMax12, Figures([](LawFigures& f) {
             f.workedMinutes = 721;
             f.limitMinutes = 720;
         })},
    });
}

TEST(CheckWorkingTimeLawTest, Breaks)
{
    const auto pause = [](int worked, int taken, int required) {
        return Figures([=](LawFigures& f) {
            f.workedMinutes = worked;
            f.breakMinutes = taken;
            f.requiredMinutes = required;
        });
    };
    RunCases({
        {"DE 6:00 needs no break", kDe,
         [](Sheet& s) {
             // 360 minutes is not more than six hours, so no break is due.
             s.Work(kMonday, {{"08:00", "14:00"}});
         },
         kMonday, LawRule::DePause, std::nullopt},
        {"DE 6:01 needs 30 minutes", kDe,
         [](Sheet& s) {
             // 361 minutes with no gap: 0 of 30 minutes taken.
             s.Work(kMonday, {{"08:00", "14:01"}});
         },
         kMonday, LawRule::DePause, pause(361, 0, 30)},
        {"DE two gaps of 15 minutes make 30", kDe,
         [](Sheet& s) {
             // 180 + 105 + 105 = 390 minutes; two gaps of 15 add up to the 30 needed.
             s.Work(kMonday, {{"07:00", "10:00"}, {"10:15", "12:00"}, {"12:15", "14:00"}});
         },
         kMonday, LawRule::DePause, std::nullopt},
        {"DE gaps of 14 minutes are no break", kDe,
         [](Sheet& s) {
             // 180 + 106 + 106 = 392 minutes. Gaps under 15 minutes do not count in Germany, so
             // the break taken is 0.
             s.Work(kMonday, {{"07:00", "10:00"}, {"10:14", "12:00"}, {"12:14", "14:00"}});
         },
         kMonday, LawRule::DePause, pause(392, 0, 30)},
        {"DE 9:00 with 30 minutes", kDe,
         [](Sheet& s) {
             // 300 + 240 = 540 minutes with a 30-minute gap, which is enough.
             s.Work(kMonday, {{"07:00", "12:00"}, {"12:30", "16:30"}});
         },
         kMonday, LawRule::DePause, std::nullopt},
        {"DE 9:01 needs 45 minutes", kDe,
         [](Sheet& s) {
             // 541 minutes calls for 45; the 30 taken is reported.
             s.Work(kMonday, {{"07:00", "12:00"}, {"12:30", "16:31"}});
         },
         kMonday, LawRule::DePause, pause(541, 30, 45)},
        {"DE a break in an extra row counts", kDe,
         [](Sheet& s) {
             // The fourth pair goes into the extra row. The 45-minute gap from 09:00 to 09:45
             // spans the two rows and covers the 45 needed for 180 + 435 = 615 minutes.
             s.Work(kMonday, {{"06:00", "07:00"}, {"07:00", "08:00"}, {"08:00", "09:00"}, {"09:45", "17:00"}});
         },
         kMonday, LawRule::DePause, std::nullopt},
        {"AT 6:00 needs no break", kAt,
         [](Sheet& s) {
             s.Work(kMonday, {{"08:00", "14:00"}});
         },
         kMonday, LawRule::AtPause, std::nullopt},
        {"AT 6:01 needs 30 minutes", kAt,
         [](Sheet& s) {
             s.Work(kMonday, {{"08:00", "14:01"}});
         },
         kMonday, LawRule::AtPause, pause(361, 0, 30)},
        {"AT every gap counts: 15 + 15", kAt,
         [](Sheet& s) {
             // Same sheet as the German 15 + 15 case, with the same result under Austria.
             s.Work(kMonday, {{"07:00", "10:00"}, {"10:15", "12:00"}, {"12:15", "14:00"}});
         },
         kMonday, LawRule::AtPause, std::nullopt},
        {"AT two gaps of 14 minutes are no split", kAt,
         [](Sheet& s) {
             // 392 minutes. The case expects 14 minutes taken, not the 28 the two gaps add up to.
             s.Work(kMonday, {{"07:00", "10:00"}, {"10:14", "12:00"}, {"12:14", "14:00"}});
         },
         kMonday, LawRule::AtPause, pause(392, 14, 30)},
    });
}

// AZG § 11: 30 minutes at once, or 2 × 15, or 3 × 10; no other split.
TEST(CheckWorkingTimeLawTest, AustrianBreakSplits)
{
    const auto pause = [](int worked, int taken) {
        return Figures([=](LawFigures& f) {
            f.workedMinutes = worked;
            f.breakMinutes = taken;
            f.requiredMinutes = 30;
        });
    };
    RunCases({
        {"6 × 5", kAt,
         [](Sheet& s) {
             // 60 + 5×55 + 85 = 420 minutes across six 5-minute gaps. The case expects only 5
             // taken, because 5-minute parts make no allowed split.
             s.Work(kMonday, {{"07:00", "08:00"},
                              {"08:05", "09:00"},
                              {"09:05", "10:00"},
                              {"10:05", "11:00"},
                              {"11:05", "12:00"},
                              {"12:05", "13:00"},
                              {"13:05", "14:30"}});
         },
         kMonday, LawRule::AtPause, pause(420, 5)},
        {"3 × 10", kAt,
         [](Sheet& s) {
             // 120 + 110 + 110 + 80 = 420 minutes with three 10-minute gaps: an allowed split.
             s.Work(kMonday, {{"07:00", "09:00"}, {"09:10", "11:00"}, {"11:10", "13:00"}, {"13:10", "14:30"}});
         },
         kMonday, LawRule::AtPause, std::nullopt},
        {"2 × 15", kAt,
         [](Sheet& s) {
             s.Work(kMonday, {{"07:00", "10:00"}, {"10:15", "12:00"}, {"12:15", "14:30"}});
         },
         kMonday, LawRule::AtPause, std::nullopt},
        {"1 × 20 + 1 × 10", kAt,
         [](Sheet& s) {
             // 180 + 100 + 150 = 430 minutes. A 20 plus a 10 is no allowed split, and the case
             // expects 20 as taken.
             s.Work(kMonday, {{"07:00", "10:00"}, {"10:20", "12:00"}, {"12:10", "14:40"}});
         },
         kMonday, LawRule::AtPause, pause(430, 20)},
        {"1 × 30", kAt,
         [](Sheet& s) {
             // A single 30-minute gap: 240 + 180 = 420 minutes.
             s.Work(kMonday, {{"07:00", "11:00"}, {"11:30", "14:30"}});
         },
         kMonday, LawRule::AtPause, std::nullopt},
    });
}

TEST(CheckWorkingTimeLawTest, SixHoursInARow)
{
    const auto stretch = [](int minutes) {
        return Figures([=](LawFigures& f) {
            f.workedMinutes = minutes;
            f.limitMinutes = 360;
        });
    };
    RunCases({
        {"6:00 in a row", kDe,
         [](Sheet& s) {
             // Exactly 360 minutes in a row is allowed.
             s.Work(kMonday, {{"08:00", "14:00"}});
         },
         kMonday, LawRule::DeBlock6, std::nullopt},
        {"6:01 in a row", kDe,
         [](Sheet& s) {
             s.Work(kMonday, {{"08:00", "14:01"}});
         },
         kMonday, LawRule::DeBlock6, stretch(361)},
        {"a gap of 14 minutes does not end the stretch", kDe,
         [](Sheet& s) {
             // The 14-minute gap does not end the stretch, so 08:00 to 14:15 counts as 375 minutes
             // of wall time, gap included, though only 361 were worked. The 45-minute gap after
             // 14:15 ends it.
             s.Work(kMonday, {{"08:00", "11:00"}, {"11:14", "14:15"}, {"15:00", "16:00"}});
         },
         kMonday, LawRule::DeBlock6, stretch(375)},
        {"a gap of 15 minutes does", kDe,
         [](Sheet& s) {
             // A 15-minute gap splits the work into stretches of 180 and 180.
             s.Work(kMonday, {{"08:00", "11:00"}, {"11:15", "14:15"}, {"15:00", "16:00"}});
         },
         kMonday, LawRule::DeBlock6, std::nullopt},
        {"past midnight", kDe,
         [](Sheet& s) {
             // 22:00 to 04:01 the next day is 361 minutes; the stretch is measured across
             // midnight.
             s.Work(kMonday, {{"22:00", "04:01"}});
         },
         kMonday, LawRule::DeBlock6, stretch(361)},
    });
}

TEST(CheckWorkingTimeLawTest, RestBetweenTwoDays)
{
    const auto rest = [](int minutes) {
        return Figures([=](LawFigures& f) {
            f.restMinutes = minutes;
            f.requiredMinutes = 660;
        });
    };
    const HolidayDate july31{2026, 7, 31};
    const HolidayDate august1{2026, 8, 1};
    const HolidayDate silvester{2025, 12, 31};
    const HolidayDate neujahr{2026, 1, 1};
    const HolidayDate tuesday{2026, 7, 7};
    std::vector<Case> cases;
    // Every case is built once for each law, so Germany and Austria must agree on the 11-hour
    // rest.
    for (const auto& [law, rule] : {std::pair(kDe, LawRule::DeRest11), std::pair(kAt, LawRule::AtRest11)}) {
        cases.push_back({"11:00 across a month end", law,
                         [=](Sheet& s) {
                             // 22:00 to 09:00 the next day is 660 minutes. FindingsOn checks only
                             // the later month, so the previous day has to be read from the store
                             // outside the checked range.
                             s.Work(july31, {{"14:00", "22:00"}}).Work(august1, {{"09:00", "12:00"}});
                         },
                         august1, rule, std::nullopt});
        cases.push_back({"10:59 across a month end", law,
                         [=](Sheet& s) {
                             // Starting at 08:59 leaves 659 minutes.
                             s.Work(july31, {{"14:00", "22:00"}}).Work(august1, {{"08:59", "12:00"}});
                         },
                         august1, rule, rest(659)});
        cases.push_back({"11:00 across a year end", law,
                         [=](Sheet& s) {
                             // The same as across a month end, but across a year end.
                             s.Work(silvester, {{"14:00", "22:00"}}).Work(neujahr, {{"09:00", "12:00"}});
                         },
                         neujahr, rule, std::nullopt});
        cases.push_back({"10:59 across a year end", law,
                         [=](Sheet& s) {
                             s.Work(silvester, {{"14:00", "22:00"}}).Work(neujahr, {{"08:59", "12:00"}});
                         },
                         neujahr, rule, rest(659)});
        cases.push_back({"a night shift ends the next morning: 11:00", law,
                         [=](Sheet& s) {
                             // The pair 22:00–06:00 ends on Tuesday at 06:00, and Tuesday's work
                             // from 17:00 leaves 660 minutes.
                             s.Work(kMonday, {{"22:00", "06:00"}}).Work(tuesday, {{"17:00", "20:00"}});
                         },
                         tuesday, rule, std::nullopt});
        cases.push_back({"a night shift ends the next morning: 10:59", law,
                         [=](Sheet& s) {
                             s.Work(kMonday, {{"22:00", "06:00"}}).Work(tuesday, {{"16:59", "20:00"}});
                         },
                         tuesday, rule, rest(659)});
        cases.push_back({"a day without work in between", law,
                         [=](Sheet& s) {
                             // The pair 20:00–19:00 runs past midnight and ends on Tuesday at
                             // 19:00. Wednesday from 05:00 leaves 600 minutes, so rest counts from
                             // the latest end even when the day in between has no row of work.
                             s.Work(kMonday, {{"20:00", "19:00"}}).Work(AddDays(kMonday, 2), {{"05:00", "07:00"}});
                         },
                         AddDays(kMonday, 2), rule, rest(600)});
    }
    RunCases(cases);
}

// A night shift with its break after midnight, in one row or continued in
// the next day's first row, is one shift; its rest runs from its real end.
TEST(CheckWorkingTimeLawTest, NightShifts)
{
    const HolidayDate tuesday = AddDays(kMonday, 1);
    const HolidayDate wednesday = AddDays(kMonday, 2);
    const auto rest = [](int minutes) {
        return Figures([=](LawFigures& f) {
            f.restMinutes = minutes;
            f.requiredMinutes = 660;
        });
    };
    std::vector<Case> cases;
    for (const auto& [law, rule] : {std::pair(kDe, LawRule::DeRest11), std::pair(kAt, LawRule::AtRest11)}) {
        cases.push_back({"one row, night after night", law,
                         [=](Sheet& s) {
                             // Monday's shift ends on Tuesday at 06:00 and Tuesday's starts at
                             // 22:00: 960 minutes of rest.
                             s.Work(kMonday, {{"22:00", "01:00"}, {"01:30", "06:00"}})
                                 .Work(tuesday, {{"22:00", "01:00"}, {"01:30", "06:00"}});
                         },
                         tuesday, rule, std::nullopt});
        cases.push_back({"two rows: the next day's first row goes on with the shift", law,
                         [=](Sheet& s) {
                             // Tuesday's first pair starts 30 minutes after Monday's 01:00 end, so
                             // it continues Monday's shift. Tuesday's own shift starts at 22:00,
                             // 960 minutes after that 06:00 end.
                             s.Work(kMonday, {{"22:00", "01:00"}})
                                 .Work(tuesday, {{"01:30", "06:00"}, {"22:00", "01:00"}})
                                 .Work(wednesday, {{"01:30", "06:00"}});
                         },
                         tuesday, rule, std::nullopt});
        cases.push_back(
            {"two rows: the rest runs from the shift's real end", law,
             [=](Sheet& s) {
                 // Rest runs from 06:00, the end of the continued pair, to 16:00: 600 minutes, not
                 // the 900 that counting from 01:00 would give.
                 s.Work(kMonday, {{"22:00", "01:00"}}).Work(tuesday, {{"01:30", "06:00"}, {"16:00", "20:00"}});
             },
             tuesday, rule, rest(600)});
        cases.push_back({"a gap of three hours ends the shift", law,
                         [=](Sheet& s) {
                             // The three hours from 01:00 to 04:00 split the work into two shifts,
                             // and that gap is the rest reported: 180.
                             s.Work(kMonday, {{"22:00", "01:00"}}).Work(tuesday, {{"04:00", "06:00"}});
                         },
                         tuesday, rule, rest(180)});
    }
    cases.push_back({"two rows: one shift's length", kDe,
                     [=](Sheet& s) {
                         // 300 + 330 = 630 minutes, charged to Monday as one shift.
                         s.Work(kMonday, {{"20:00", "01:00"}}).Work(tuesday, {{"01:30", "07:00"}});
                     },
                     kMonday, LawRule::DeMax10, Figures([](LawFigures& f) {
                         f.workedMinutes = 630;
                         f.limitMinutes = 600;
                     })});
    cases.push_back({"one row: the break after midnight counts", kDe,
                     [=](Sheet& s) {
                         // 180 + 290 = 470 minutes. The 10-minute gap after midnight is too short
                         // to count, so the break is 0 against 30.
                         s.Work(kMonday, {{"22:00", "01:00"}, {"01:10", "06:00"}});
                     },
                     kMonday, LawRule::DePause, Figures([](LawFigures& f) {
                         f.workedMinutes = 470;
                         f.breakMinutes = 0;
                         f.requiredMinutes = 30;
                     })});
    RunCases(cases);
}

// Sundays and holidays last from 0 to 24 o'clock, whichever day's row holds
// the hours.
TEST(CheckWorkingTimeLawTest, HoursAfterMidnightCountOnTheirDay)
{
    const HolidayDate saturday{2026, 7, 4};
    const HolidayDate sunday{2026, 7, 5};
    const HolidayDate beforeEinheit{2026, 10, 2};
    const HolidayDate einheit{2026, 10, 3};
    const HolidayDate beforeEmpfaengnis{2026, 12, 7};
    const HolidayDate empfaengnis{2026, 12, 8};
    const auto worked = [](int minutes) { return Figures([=](LawFigures& f) { f.workedMinutes = minutes; }); };
    RunCases({
        {"DE Saturday night into Sunday", kDe,
         [&](Sheet& s) {
             // Only 00:00–02:00 falls on Sunday: 120 minutes.
             s.Work(saturday, {{"22:00", "02:00"}});
         },
         sunday, LawRule::DeSunday, worked(120)},
        {"DE continued in Sunday's row", kDe,
         [&](Sheet& s) {
             // 60 minutes after midnight in Saturday's row plus 90 in Sunday's own row: 150.
             s.Work(saturday, {{"22:00", "01:00"}}).Work(sunday, {{"01:30", "03:00"}});
         },
         sunday, LawRule::DeSunday, worked(150)},
        {"DE the night into a holiday", kDe,
         [&](Sheet& s) {
             // With no Land given, the holiday comes from the nationwide ticks.
             s.Work(beforeEinheit, {{"22:00", "02:00"}});
         },
         einheit, LawRule::DeHoliday, worked(120)},
        {"DE Sunday night into Monday: two hours on the Sunday", kDe,
         [&](Sheet& s) {
             // Only 22:00–24:00 belongs to Sunday: 120 minutes. The morning hours fall on Monday.
             s.Work(sunday, {{"22:00", "06:00"}});
         },
         sunday, LawRule::DeSunday, worked(120)},
        {"DE ending at midnight is no Sunday work", kDe,
         [&](Sheet& s) {
             // An end of 00:00 is midnight itself, not a minute into Sunday.
             s.Work(saturday, {{"16:00", "00:00"}});
         },
         sunday, LawRule::DeSunday, std::nullopt},
        {"AT Saturday night into Sunday", kAt,
         [&](Sheet& s) {
             // Austria counts the hours after midnight the same way: 120.
             s.Work(saturday, {{"22:00", "02:00"}});
         },
         sunday, LawRule::AtSunday, worked(120)},
        {"AT the night into a holiday", kAt,
         [&](Sheet& s) {
             s.Work(beforeEmpfaengnis, {{"22:00", "02:00"}});
         },
         empfaengnis, LawRule::AtHoliday, worked(120)},
    });
}

// Working time is the union of the pairs; an overlap is a hint of its own.
TEST(CheckWorkingTimeLawTest, OverlappingPairs)
{
    const Pairs overlapping{{"08:00", "12:00"}, {"10:00", "14:00"}};
    // Returns a filler that copies the pairs, so each case owns its list.
    const auto fill = [](Pairs pairs) { return [pairs](Sheet& s) { s.Work(kMonday, pairs); }; };
    // 08:00–12:00 and 10:00–14:00 join into 08:00–14:00, which is 360 minutes and needs no break,
    // though the pairs add up to 480.
    RunCases({
        {"DE counted once: 6:00 needs no break", kDe, fill(overlapping), kMonday, LawRule::DePause, std::nullopt},
        {"DE the overlap is told", kDe, fill(overlapping), kMonday, LawRule::DeOverlap, LawFigures{}},
        {"DE the union's length", kDe, fill({{"07:00", "12:00"}, {"11:00", "17:30"}}), kMonday, LawRule::DeMax10,
         Figures([](LawFigures& f) {
             // The union 07:00–17:30 is 630 minutes.
             f.workedMinutes = 630;
             f.limitMinutes = 600;
         })},
        {"DE a pair inside another", kDe, fill({{"07:00", "17:00"}, {"09:00", "10:00"}}), kMonday, LawRule::DeMax10,
         std::nullopt},
        {"DE touching pairs do not overlap", kDe, fill({{"08:00", "12:00"}, {"12:00", "14:00"}}), kMonday,
         LawRule::DeOverlap, std::nullopt},
        {"AT counted once", kAt, fill(overlapping), kMonday, LawRule::AtPause, std::nullopt},
        {"AT the overlap is told", kAt, fill(overlapping), kMonday, LawRule::AtOverlap, LawFigures{}},
    });
    // Run outside the table so the text can be pinned: it names the doubled span 10:00–12:00.
    TimeStore store;
    Sheet(store).Work(kMonday, overlapping);
    const std::vector<LawFinding> found = FindingsOn(store, kDe, kMonday, LawRule::DeOverlap);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(LawFindingText(found[0]), "Zeiten überschneiden sich (10:00–12:00), doppelt Erfasstes zählt einmal");
}

// § 11 (3) ArbZG: a work-free Werktag within two weeks around a Sunday
// worked, eight around a holiday.
TEST(CheckWorkingTimeLawTest, SubstituteRestDay)
{
    const HolidayDate sunday{2026, 7, 5};
    const HolidayDate einheit{2026, 10, 3};  // a Saturday: a Werktag
    // Every Werktag from `from` to `to` worked, but `freeDay`.
    const auto werktage = [](HolidayDate from, HolidayDate to, HolidayDate freeDay) {
        return [=](Sheet& s) {
            // Runs from `from` through `to`, both included. WeekdayIndex below 6 selects the
            // Werktage; only `freeDay` is skipped.
            for (HolidayDate d = from; !(d == AddDays(to, 1)); d = AddDays(d, 1))
                if (WeekdayIndex(d.year, d.month, d.day) < 6 && !(d == freeDay))
                    s.Work(d, {{"08:00", "12:00"}});
        };
    };
    const auto withSunday = [&](auto fill) {
        return [=](Sheet& s) {
            fill(s);
            // Sunday's own work, added after the Werktage.
            s.Work(sunday, {{"10:00", "12:00"}});
        };
    };
    const auto weeks = [](int count) { return Figures([=](LawFigures& f) { f.weeks = count; }); };
    const HolidayDate none{};
    // A free Werktag 13 days before or after the Sunday clears the finding, while one 15 days
    // after falls outside the two weeks. For a holiday the window is eight weeks.
    RunCases({
        {"no free Werktag in the two weeks", kDe, withSunday(werktage({2026, 6, 20}, {2026, 7, 25}, none)), sunday,
         LawRule::DeSubstitute, weeks(2)},
        {"free 13 days after", kDe, withSunday(werktage({2026, 6, 20}, {2026, 7, 25}, {2026, 7, 18})), sunday,
         LawRule::DeSubstitute, std::nullopt},
        {"free 13 days before", kDe, withSunday(werktage({2026, 6, 20}, {2026, 7, 25}, {2026, 6, 22})), sunday,
         LawRule::DeSubstitute, std::nullopt},
        {"free 15 days after is too late", kDe, withSunday(werktage({2026, 6, 20}, {2026, 7, 25}, {2026, 7, 20})),
         sunday, LawRule::DeSubstitute, weeks(2)},
        {"a holiday: no free Werktag in eight weeks", kDe, werktage({2026, 8, 1}, {2026, 12, 5}, none), einheit,
         LawRule::DeSubstitute, weeks(8)},
        {"a holiday: free 55 days after", kDe, werktage({2026, 8, 1}, {2026, 12, 5}, {2026, 11, 27}), einheit,
         LawRule::DeSubstitute, std::nullopt},
    });
}

// ARG § 3: 36 hours with the Sunday, from Saturday 13:00 at the latest.
TEST(CheckWorkingTimeLawTest, WeekendRest)
{
    const HolidayDate saturday{2026, 7, 11};
    const HolidayDate monday{2026, 7, 13};
    // Saturday's work ends at saturdayEnd and Monday's starts at mondayStart.
    const auto weekend = [&](const char* saturdayEnd, const char* mondayStart) {
        return [=](Sheet& s) { s.Work(saturday, {{"08:00", saturdayEnd}}).Work(monday, {{mondayStart, "15:00"}}); };
    };
    // 2160 minutes is 36 hours and 780 is 13:00 as a minute of the day. Saturday 13:00 to Monday
    // 01:00 is exactly 2160; a Monday start at 00:30 leaves 2130.
    RunCases({
        {"until Saturday 12:00", kAt, weekend("12:00", "07:00"), saturday, LawRule::AtWeekend36, std::nullopt},
        {"until Saturday 14:00", kAt, weekend("14:00", "07:00"), saturday, LawRule::AtWeekend36,
         Figures([](LawFigures& f) {
             f.requiredMinutes = 2160;
             f.latestStartMinute = 780;
         })},
        {"until 13:00, Monday from 01:00: 36 hours", kAt, weekend("13:00", "01:00"), monday, LawRule::AtWeekend36,
         std::nullopt},
        {"until 13:00, Monday from 00:30", kAt, weekend("13:00", "00:30"), monday, LawRule::AtWeekend36,
         Figures([](LawFigures& f) {
             f.restMinutes = 2130;
             f.requiredMinutes = 2160;
         })},
    });
    // Run outside the table so the finding's text can be pinned.
    TimeStore store;
    Sheet sheet(store);
    weekend("14:00", "07:00")(sheet);
    const std::vector<LawFinding> found = FindingsOn(store, kAt, saturday, LawRule::AtWeekend36);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(LawFindingText(found[0]), "Wochenendruhe ab 14:00 am 11.07.2026, spätestens ab Samstag 13:00");
}

TEST(CheckWorkingTimeLawTest, SundaysAndHolidays)
{
    const HolidayDate sunday{2026, 7, 5};
    const HolidayDate saturday{2026, 7, 4};
    const HolidayDate einheit{2026, 10, 3};       // a Saturday, everywhere in Germany
    const HolidayDate valentinstag{2026, 2, 16};  // a Monday; the list's Valentinstag is 14 February
    const HolidayDate empfaengnis{2026, 12, 8};   // Austria only
    const auto worked = [](int minutes) { return Figures([=](LawFigures& f) { f.workedMinutes = minutes; }); };
    RunCases({
        {"DE Sunday", kDe,
         [&](Sheet& s) {
             s.Work(sunday, {{"10:00", "12:00"}});
         },
         sunday, LawRule::DeSunday, worked(120)},
        {"DE Saturday is no Sunday", kDe,
         [&](Sheet& s) {
             s.Work(saturday, {{"10:00", "12:00"}});
         },
         saturday, LawRule::DeSunday, std::nullopt},
        {"DE holiday", kDe,
         [&](Sheet& s) {
             s.Work(einheit, {{"10:00", "12:00"}});
         },
         einheit, LawRule::DeHoliday, worked(120)},
        {"DE customary days of the list are no holidays",
         kDe,
         [&](Sheet& s) {
             // Both the listed customary day and a nearby Monday are worked. Only the listed day
             // is checked, and it is no statutory holiday.
             s.Work({2026, 2, 14}, {{"10:00", "12:00"}}).Work(valentinstag, {{"10:00", "12:00"}});
         },
         {2026, 2, 14},
         LawRule::DeHoliday,
         std::nullopt},
        {"DE Austria's holiday is none", kDe,
         [&](Sheet& s) {
             s.Work(empfaengnis, {{"10:00", "12:00"}});
         },
         empfaengnis, LawRule::DeHoliday, std::nullopt},
        {"AT Sunday", kAt,
         [&](Sheet& s) {
             s.Work(sunday, {{"10:00", "12:00"}});
         },
         sunday, LawRule::AtSunday, worked(120)},
        {"AT holiday", kAt,
         [&](Sheet& s) {
             s.Work(empfaengnis, {{"10:00", "12:00"}});
         },
         empfaengnis, LawRule::AtHoliday, worked(120)},
        {"AT Germany's holiday is none", kAt,
         [&](Sheet& s) {
             s.Work(einheit, {{"10:00", "12:00"}});
         },
         einheit, LawRule::AtHoliday, std::nullopt},
        {"U, K and F rows are no work", kDe,
         [&](Sheet& s) { s.Code(sunday, kCodeVacation).Code(einheit, kCodeDayOff); }, sunday, LawRule::DeSunday,
         std::nullopt},
    });
}

TEST(CheckWorkingTimeLawTest, HolidaysOfTheLand)
{
    const HolidayDate fronleichnam{2026, 6, 4};
    TimeStore store;
    Sheet(store).Work(fronleichnam, {{"08:00", "12:00"}});
    // The date is a holiday only with Bavaria's preset; Berlin's preset and the nationwide ticks
    // give no finding.
    EXPECT_EQ(FindingsOn(store, kDe, fronleichnam, LawRule::DeHoliday, {}, "BY").size(), 1u);
    EXPECT_TRUE(FindingsOn(store, kDe, fronleichnam, LawRule::DeHoliday, {}, "BE").empty());
    EXPECT_TRUE(FindingsOn(store, kDe, fronleichnam, LawRule::DeHoliday, {}, "").empty());
}

TEST(CheckWorkingTimeLawTest, FifteenFreeSundays)
{
    // 2026 has 52 Sundays, the first on 4 January.
    const auto workSundays = [](int count) {
        // Sunday i falls i weeks after the year's first Sunday, so `count` Sundays are worked from
        // the start of the year.
        return [count](Sheet& s) {
            for (int i = 0; i < count; ++i)
                s.Work(AddDays({2026, 1, 4}, 7 * i), {{"10:00", "12:00"}});
        };
    };
    // The 37th and 38th Sundays, at zero-based offsets 36 and 37.
    const HolidayDate sunday37 = AddDays({2026, 1, 4}, 7 * 36);
    const HolidayDate sunday38 = AddDays({2026, 1, 4}, 7 * 37);
    const auto free = [](int count) {
        return Figures([=](LawFigures& f) {
            f.freeSundays = count;
            f.requiredFreeSundays = 15;
        });
    };
    // A Saturday's night shift into the Sunday works that Sunday.
    const auto workSaturdayNights = [](int count) {
        return [count](Sheet& s) {
            for (int i = 0; i < count; ++i)
                s.Work(AddDays({2026, 1, 3}, 7 * i), {{"22:00", "02:00"}});
        };
    };
    // 37 Sundays worked of 52 leave 15 free. 38 leave 14, reported on the 38th, and working a 39th
    // reports 13 on that Sunday.
    RunCases({
        {"14 free Sundays, worked from Saturday night", kDe, workSaturdayNights(38), sunday38, LawRule::DeSundays15,
         free(14)},
        {"15 free Sundays", kDe, workSundays(37), sunday37, LawRule::DeSundays15, std::nullopt},
        {"14 free Sundays", kDe, workSundays(38), sunday38, LawRule::DeSundays15, free(14)},
        {"and every Sunday worked after", kDe, workSundays(39), AddDays(sunday38, 7), LawRule::DeSundays15, free(13)},
    });
}

TEST(CheckWorkingTimeLawTest, AveragesOverWeeks)
{
    // Weeks back from the one of 14 September 2026. In Germany nobody works on
    // a holiday; Austria's average is per week, holidays or not.
    const HolidayDate lastMonday{2026, 9, 14};
    // Fills `count` weeks, going back from the week of lastMonday. When the day drops below 1, the
    // previous month's length is added; the year is held fixed.
    const auto weeks = [](int count, std::function<void(Sheet&, HolidayDate monday)> fillWeek) {
        return [count, fillWeek](Sheet& s) {
            HolidayDate monday{2026, 9, 14};
            for (int w = 0; w < count; ++w) {
                fillWeek(s, monday);
                // One week back.
                int day = monday.day - 7;
                int month = monday.month;
                if (day < 1) {
                    --month;
                    day += GetMonthDays(2026, static_cast<std::uint8_t>(month));
                }
                monday = {2026, month, day};
            }
        };
    };
    // By default nationwide holidays are skipped, as the German cases need; Austria's cases pass
    // true and work them too.
    const auto days = [](int count, const char* from, const char* to, bool onHolidays = false) {
        return [=](Sheet& s, HolidayDate monday) {
            for (int d = 0; d < count; ++d) {
                const HolidayDate date = AddDays(monday, d);
                if (onHolidays ||
                    !IsFeiertag(NationwideHolidayTicks(), static_cast<std::uint16_t>(date.year),
                                static_cast<std::uint16_t>(date.month), static_cast<std::uint16_t>(date.day)))
                    s.Work(date, {{from, to}});
            }
        };
    };
    const HolidayDate lastSaturday = AddDays(lastMonday, 5);
    const HolidayDate lastFriday = AddDays(lastMonday, 4);
    const auto average = [](int minutes, int limit, int count) {
        return Figures([=](LawFigures& f) {
            f.averageMinutes = minutes;
            f.limitMinutes = limit;
            f.weeks = count;
        });
    };
    // Six days of 480 minutes average exactly the 480 limit.
    RunCases({
        {"DE 24 weeks of 8:00 on every Werktag", kDe, weeks(24, days(6, "08:00", "16:00")), lastSaturday,
         LawRule::DeAvg8, std::nullopt},
        {"DE one minute more", kDe,
         [&](Sheet& s) {
             weeks(24, days(6, "08:00", "16:00"))(s);
             // Rewrites the last Saturday's first pair one minute longer; the case expects 481
             // against 480 over 24 weeks.
             s.Work(lastSaturday, {{"08:00", "16:01"}});
         },
         lastSaturday, LawRule::DeAvg8, average(481, 480, 24)},
        {"DE a U day is no Werktag", kDe,
         [&](Sheet& s) {
             weeks(24, [&](Sheet& sh, HolidayDate monday) {
                 days(5, "08:00", "17:36")(sh, monday);
                 // Five days of 576 minutes (08:00–17:36) and a U Saturday. 5×576 = 2880 spread
                 // over five Werktage averages 576.
                 sh.Code(AddDays(monday, 5), kCodeVacation);
             })(s);
         },
         lastFriday, LawRule::DeAvg8, average(576, 480, 24)},
        {"DE an F day is", kDe,
         [&](Sheet& s) {
             weeks(24, [&](Sheet& sh, HolidayDate monday) {
                 days(5, "08:00", "17:36")(sh, monday);
                 // F leaves the Saturday a Werktag: 2880 / 6 = 480, within the limit.
                 sh.Code(AddDays(monday, 5), kCodeDayOff);
             })(s);
         },
         lastFriday, LawRule::DeAvg8, std::nullopt},
        {"AT 17 weeks of 48:00", kAt, weeks(17, days(5, "08:00", "17:36", true)), lastFriday, LawRule::AtAvg48,
         std::nullopt},
        {"AT one minute more", kAt,
         [&](Sheet& s) {
             // Five days of 576 make 2880 minutes, 48 hours a week, holidays included.
             weeks(17, days(5, "08:00", "17:36", true))(s);
             // The last Friday one minute longer; the case expects 2881 against 2880 over 17
             // weeks.
             s.Work(lastFriday, {{"08:00", "17:37"}});
         },
         lastFriday, LawRule::AtAvg48, average(2881, 2880, 17)},
    });
}

TEST(CheckWorkingTimeLawTest, SixtyHoursAWeek)
{
    const auto week = [](const char* saturdayEnd) {
        return [=](Sheet& s) {
            // Five days of 360 + 360 minutes make 3600 by Friday evening.
            for (int d = 0; d < 5; ++d)
                s.Work(AddDays(kMonday, d), {{"06:00", "12:00"}, {"12:30", "18:30"}});
            // The Saturday pair adds 0 minutes when it ends at 08:00, or 1 when it ends at 08:01.
            s.Work(AddDays(kMonday, 5), {{"08:00", saturdayEnd}});
        };
    };
    const HolidayDate saturday = AddDays(kMonday, 5);
    RunCases({
        {"60:00", kAt, week("08:00"), saturday, LawRule::AtWeek60, std::nullopt},
        {"60:01 on the day that passes it", kAt, week("08:01"), saturday, LawRule::AtWeek60, Figures([](LawFigures& f) {
             f.workedMinutes = 3601;
             f.limitMinutes = 3600;
         })},
    });
}

TEST(CheckWorkingTimeLawTest, WeeklyFindingsComeOnceOnTheWeeksLastWorkedDay)
{
    // Monday to Friday 10:00 all year: 8:20 per Werktag, above the average.
    TimeStore store;
    Sheet sheet(store);
    // Stops when the month reaches 9. WeekdayIndex below 5 keeps Monday to Friday, and nationwide
    // holidays are skipped. Each day is 300 + 300 = 600 minutes, so 3000 per week over six
    // Werktage gives 500 = 8:20.
    for (HolidayDate d{2026, 1, 1}; d.month < 9; d = AddDays(d, 1))
        if (WeekdayIndex(d.year, d.month, d.day) < 5 &&
            !IsFeiertag(NationwideHolidayTicks(), static_cast<std::uint16_t>(d.year),
                        static_cast<std::uint16_t>(d.month), static_cast<std::uint16_t>(d.day)))
            sheet.Work(d, {{"07:00", "12:00"}, {"12:30", "17:30"}});
    const LawCheckSettings settings;
    // Only July is checked, but the earlier months' days feed the averages.
    const std::vector<LawFinding> july =
        CheckWorkingTimeLaw(store, WithHolidays(settings, kDe), kDe, {2026, 7, 1}, {2026, 7, 31});
    std::vector<int> days;
    for (const LawFinding& f : july)
        if (f.rule == LawRule::DeAvg8)
            days.push_back(f.date.day);
    // Fridays of July; the week of 27 July ends on Friday the 31st.
    EXPECT_EQ(days, (std::vector<int>{3, 10, 17, 24, 31}));
}

TEST(CheckWorkingTimeLawTest, FlatBreak)
{
    // Monday's flat break of 0:30; 6:31 of pairs without a gap.
    LawCheckSettings settings;
    LawMonthSettings sheet;
    // Index 0 is Monday.
    sheet.flatBreakMinutes[0] = 30;
    settings.monthSettings = [sheet](int, int) { return sheet; };
    // Each call builds a fresh store. codeP writes the no-break code into Monday's row, and counts
    // sets whether the flat break counts as taken.
    const auto ids = [&](bool codeP, bool counts) {
        TimeStore store;
        Sheet s(store);
        // 391 minutes without a gap. Minus the 30-minute flat break, that leaves 361 worked with
        // 30 taken, so no pause finding and no stretch over 360.
        s.Work(kMonday, {{"08:00", "14:31"}});
        if (codeP)
            s.Code(kMonday, kCodeNoBreak);
        LawCheckSettings used = settings;
        used.flatBreakCountsAsTaken = counts;
        std::vector<std::string> result;
        for (const LawFinding& f : CheckWorkingTimeLaw(store, WithHolidays(used, kDe), kDe, kMonday, kMonday))
            result.emplace_back(InfoOf(f.rule).id);
        return result;
    };
    // Taken and deducted: 6:01 with 30 minutes, and no stretch to check.
    EXPECT_EQ(ids(false, true), std::vector<std::string>{});
    // P: no flat break that day.
    EXPECT_EQ(ids(true, true), (std::vector<std::string>{"DE-4-pause", "DE-4-block6"}));
    // When the flat break does not count as taken, the 391 minutes stand with a break of 0.
    EXPECT_EQ(ids(false, false), (std::vector<std::string>{"DE-4-pause", "DE-4-block6"}));
}

TEST(CheckWorkingTimeLawTest, WhatIsNotCounted)
{
    TimeStore store;
    Sheet sheet(store);
    // 360 + 240 + 180 = 780 minutes, the 13 hours expected below.
    sheet.Work(kMonday, {{"06:00", "12:00"}, {"12:00", "16:00"}, {"20:00", "23:00"}});
    // Tuesday: 4 hours, a Von without its Bis, and 16 hours in a hidden extra row.
    const HolidayDate tuesday = AddDays(kMonday, 1);
    sheet.Work(tuesday, {{"08:00", "12:00"}});
    // Cells are written directly: one time in column 2 without its partner, and a pair in the next
    // row whose shown flag is never set.
    store.MutableData(2026, 7, 60, 2) = {13.0 / 24, 0, 1, kCodeTime};
    store.MutableData(2026, 7, 61, 0) = {6.0 / 24, 0, 1, kCodeTime};
    store.MutableData(2026, 7, 61, 1) = {22.0 / 24, 0, 1, kCodeTime};

    const auto longDays = [&](bool compensation) {
        LawMonthSettings sheetSettings;
        sheetSettings.timeCompensation = compensation;
        LawCheckSettings settings;
        settings.monthSettings = [sheetSettings](int, int) { return sheetSettings; };
        std::vector<std::pair<int, int>> found;  // day, minutes
        for (const LawFinding& f : CheckWorkingTimeLaw(store, WithHolidays(settings, kDe), kDe, kMonday, tuesday))
            if (f.rule == LawRule::DeMax10)
                found.emplace_back(f.date.day, *f.figures.workedMinutes);
        return found;
    };
    // Only Monday, with 780. Tuesday's single time and hidden row add nothing.
    EXPECT_EQ(longDays(false), (std::vector<std::pair<int, int>>{{6, 13 * 60}}));
    // With "Zeitausgleich" the third pair is time off, not work.
    EXPECT_TRUE(longDays(true).empty());
}

TEST(CheckWorkingTimeLawTest, TextsCarryTheFigures)
{
    TimeStore store;
    // The second day has 300 + 210 = 510 minutes, 8:30, with a 20-minute gap. The first day ends
    // at 23:00, leaving 8 hours until 07:00.
    Sheet(store).Work({2026, 7, 2}, {{"14:00", "23:00"}}).Work({2026, 7, 3}, {{"07:00", "12:00"}, {"12:20", "15:50"}});
    std::vector<std::string> texts;
    // A single day is checked, yet the rest rule reads the day before from the store.
    for (const LawFinding& f : CheckWorkingTimeLaw(store, WithHolidays({}, kDe), kDe, {2026, 7, 3}, {2026, 7, 3}))
        texts.push_back(std::string(InfoOf(f.rule).paragraph) + ": " + LawFindingText(f));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "§ 4 ArbZG: 8:30 Std. gearbeitet, 0:20 Std. Pause, mindestens 0:30",
                         "§ 5 ArbZG: 8:00 Std. Ruhezeit nach Arbeitsende 23:00 am 02.07.2026, mindestens 11:00",
                     }));
}

TEST(CheckWorkingTimeLawTest, AnOptInRuleFlagsNobodyByDefault)
{
    TimeStore store;
    Sheet(store).Work(kMonday, {{"07:00", "12:00"}, {"12:30", "16:00"}});  // 8:30
    LawCheckSettings settings;
    // DeYouth8 is off by default, and 510 minutes with a 30-minute gap breaks no other rule.
    EXPECT_TRUE(CheckWorkingTimeLaw(store, WithHolidays(settings, kDe), kDe, kMonday, kMonday).empty());
    settings.ruleEnabled[static_cast<std::size_t>(LawRule::DeYouth8)] = true;
    const std::vector<LawFinding> found =
        CheckWorkingTimeLaw(store, WithHolidays(settings, kDe), kDe, kMonday, kMonday);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, LawRule::DeYouth8);
    EXPECT_EQ(LawFindingText(found[0]), "8:30 Std. gearbeitet, höchstens 8:00 (Jugendliche)");
    // Every rule but DeYouth8 starts switched on.
    for (const LawRuleInfo& info : LawRules())
        EXPECT_EQ(DefaultRuleSwitches()[static_cast<std::size_t>(info.rule)], info.rule != LawRule::DeYouth8)
            << info.id;
}

TEST(CheckWorkingTimeLawTest, RulesSwitchedOffAndNoLaw)
{
    TimeStore store;
    Sheet(store).Work(kMonday, {{"06:00", "18:00"}});
    LawCheckSettings settings;
    // 720 minutes without a gap: over ten hours, no break, and over six hours in a row, so three
    // findings.
    EXPECT_EQ(CheckWorkingTimeLaw(store, WithHolidays(settings, kDe), kDe, kMonday, kMonday).size(), 3u);
    settings.ruleEnabled[static_cast<std::size_t>(LawRule::DeMax10)] = false;
    settings.ruleEnabled[static_cast<std::size_t>(LawRule::DeBlock6)] = false;
    const std::vector<LawFinding> left = CheckWorkingTimeLaw(store, WithHolidays(settings, kDe), kDe, kMonday, kMonday);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rule, LawRule::DePause);
    // WorkingTimeLaw::None yields no findings even with rules switched on.
    EXPECT_TRUE(
        CheckWorkingTimeLaw(store, WithHolidays(settings, kDe), WorkingTimeLaw::None, kMonday, kMonday).empty());
}

// A cache kept from check to check must give what a fresh check gives after
// any write, a new store in its place, or other settings.
TEST(CheckWorkingTimeLawTest, AKeptCacheSeesEveryChange)
{
    TimeStore store;
    Sheet(store).Work({2026, 6, 30}, {{"14:00", "23:30"}}).Work({2026, 7, 1}, {{"07:00", "12:00"}});
    LawMonthSettings sheet;
    LawCheckSettings settings;
    // Captures `sheet` by reference, so later edits to it reach every check.
    settings.monthSettings = [&sheet](int, int) { return sheet; };
    // One cache kept across all the checks below.
    LawDayCache cache;
    TimeStore other;
    Sheet(other).Work({2026, 7, 1}, {{"06:00", "18:00"}});
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a time of the month",
         [&] {
             Sheet(store).Work({2026, 7, 2}, {{"06:00", "18:00"}});
         }},
        {"the month before",
         [&] {
             Sheet(store).Work({2026, 6, 30}, {{"14:00", "16:00"}});
         }},
        {"a time written again",
         [&] {
             Sheet(store).Work({2026, 7, 2}, {{"06:00", "17:00"}});
         }},
        {"a flat break", [&] { sheet.flatBreakMinutes = {60, 60, 60, 60, 60, 0, 0}; }},
        {"flat breaks not taken", [&] { settings.flatBreakCountsAsTaken = false; }},
        {"a holiday", [&] { sheet.holidayDays = 1u << 1; }},
        {"another store copied in", [&] { store = other; }},
        {"the copy written",
         [&] {
             Sheet(store).Work({2026, 7, 1}, {{"08:00", "09:00"}});
         }},
        {"a store moved in", [&] { store = TimeStore(other); }},
        {"cleared", [&] { store.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        // Cached and fresh results must match after each change. The changes build on each other,
        // since none is undone.
        EXPECT_EQ(CheckWorkingTimeLaw(store, settings, kDe, {2026, 7, 1}, {2026, 7, 31}, &cache),
                  CheckWorkingTimeLaw(store, settings, kDe, {2026, 7, 1}, {2026, 7, 31}));
    }
    // The other store, checked with the same cache, is not mistaken for it.
    EXPECT_EQ(CheckWorkingTimeLaw(other, settings, kDe, {2026, 7, 1}, {2026, 7, 31}, &cache),
              CheckWorkingTimeLaw(other, settings, kDe, {2026, 7, 1}, {2026, 7, 31}));
}

TEST(CheckWorkingTimeLawTest, CountsPerMonth)
{
    std::vector<LawFinding> findings(3);
    findings[0].date = {2026, 1, 5};
    findings[1].date = {2026, 1, 9};
    findings[2].date = {2026, 12, 31};
    // Index 0 is January and 11 is December; findings from other years are not counted.
    const std::array<int, 12> counts = CountFindingsByMonth(findings, 2026);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[11], 1);
    EXPECT_EQ(CountFindingsByMonth(findings, 2025), (std::array<int, 12>{}));
}

TEST(LawCheckChoiceTest, DefaultsFollowTheHolidayTicks)
{
    struct Row {
        const char* name;
        std::array<bool, kHolidayCount> ticks;
        LawCheckChoice choice;
        WorkingTimeLaw law;
        std::string land;
    };
    // Default choice: law and Land are derived from the ticks.
    const LawCheckChoice followTicks;
    LawCheckChoice germanyInBavaria;
    germanyInBavaria.law = kDe;
    germanyInBavaria.land = "BY";
    LawCheckChoice none;
    none.law = WorkingTimeLaw::None;
    LawCheckChoice unknownLand;
    unknownLand.land = "XX";
    const std::vector<Row> rows = {
        {"Austria's ticks", FindHolidayPreset("AT")->ticks, followTicks, kAt, "AT"},
        {"a Land's ticks", FindHolidayPreset("SN")->ticks, followTicks, kDe, "SN"},
        // The list's defaults tick every German day: the Land that keeps the
        // most of them.
        {"the list's defaults", DefaultHolidayTicks(), followTicks, kDe, "BY"},
        {"a chosen Land wins", FindHolidayPreset("AT")->ticks, germanyInBavaria, kDe, "BY"},
        {"no check", FindHolidayPreset("BY")->ticks, none, WorkingTimeLaw::None, ""},
        {"an unknown Land", FindHolidayPreset("BY")->ticks, unknownLand, kDe, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings document;
        document.holidayTicks = row.ticks;
        // Year and month select the settings version in force.
        const ResolvedLawCheck resolved = ResolveLawCheck(row.choice, SettingsVersions(document), 2026, 7);
        EXPECT_EQ(resolved.law, row.law);
        EXPECT_EQ(resolved.land, row.land);
        // For Germany the holidays are the Land's preset, or the nationwide ticks when no Land
        // fits.
        if (row.law == kDe) {
            EXPECT_EQ(resolved.holidays,
                      row.land.empty() ? NationwideHolidayTicks() : FindHolidayPreset(row.land)->ticks);
        }
    }
    // The nine days every Land keeps: Weihnachten is one entry for two days.
    int ticked = 0;
    for (bool tick : NationwideHolidayTicks())
        ticked += tick ? 1 : 0;
    EXPECT_EQ(ticked, 8);
}

TEST(LawCheckChoiceTest, EachMonthTakesTheHolidaysAndBreaksOfItsVersion)
{
    // Bayern until June 2024, then Berlin with a flat break on Mondays.
    Settings bavaria;
    ApplyHolidayPreset(*FindHolidayPreset("BY"), bavaria.holidayTicks, bavaria.ownHolidays);
    SettingsVersions versions(bavaria);
    // AddFrom starts a new version from that month and Edit changes only it, so earlier months
    // keep Bavaria. breaks[0] becomes Monday's flat break.
    versions.Edit(versions.AddFrom({2024, 7}), [](Settings& s) {
        ApplyHolidayPreset(*FindHolidayPreset("BE"), s.holidayTicks, s.ownHolidays);
        s.breaks[0] = HoursOfDay(0.5);
    });
    TimeStore store;
    Sheet sheet(store);
    sheet.Work({2024, 5, 30}, {{"08:00", "12:00"}});  // Fronleichnam: Bayern's
    sheet.Work({2024, 8, 15}, {{"08:00", "12:00"}});  // Mariä Himmelfahrt: Bayern's, not Berlin's
    sheet.Work({2025, 3, 8}, {{"08:00", "12:00"}});   // a Saturday, Berlin's Frauentag
    sheet.Work({2024, 6, 3}, {{"08:00", "14:20"}});   // Mondays of 6:20 without a gap:
    sheet.Work({2024, 7, 1}, {{"08:00", "14:20"}});   // the flat break counts from July
    // Resolved for a month of the Berlin version, yet each checked month takes the holidays and
    // breaks of its own version.
    const ResolvedLawCheck resolved = ResolveLawCheck({}, versions, 2025, 3);
    EXPECT_EQ(resolved.land, "BE");
    ASSERT_EQ(resolved.ownHolidays.size(), 4u);
    std::vector<std::pair<std::string, std::string>> found;
    for (const LawFinding& f : CheckWorkingTimeLaw(store, resolved.settings, resolved.law, {2024, 5, 1}, {2025, 3, 31}))
        found.emplace_back(
            std::to_string(f.date.year) + "-" + std::to_string(f.date.month) + "-" + std::to_string(f.date.day),
            std::string(InfoOf(f.rule).id));
    // The June Monday has 380 minutes without a gap. The July one drops to 350 after the 30-minute
    // flat break and is not listed. The August day is absent because Berlin's version does not
    // tick it.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"2024-5-30", "DE-9-holiday"},
                         {"2024-6-3", "DE-4-pause"},
                         {"2024-6-3", "DE-4-block6"},
                         {"2025-3-8", "DE-9-holiday"},
                     }));
}

// Extra customary ticks are what the list is for; a statutory day unticked
// rules a Land out.
TEST(LawCheckChoiceTest, TheLandWhoseStatutoryDaysAreAllTicked)
{
    // Starts from a preset's ticks and sets the entries whose kHolidayList name matches.
    const auto ticksOf = [](const char* code, std::initializer_list<std::pair<const char*, bool>> changes) {
        std::array<bool, kHolidayCount> ticks = FindHolidayPreset(code)->ticks;
        for (const auto& [name, tick] : changes)
            for (std::size_t p = 0; p < kHolidayList.size(); ++p)
                if (kHolidayList[p].name == name)
                    ticks[p] = tick;
        return ticks;
    };
    struct Row {
        const char* name;
        std::array<bool, kHolidayCount> ticks;
        WorkingTimeLaw law;
        std::string land;
        std::string caption;
    };
    // Extra ticks keep the Land. Unticking one of its statutory days drops to the nationwide days,
    // and an Austrian list missing one of its days falls back to Germany.
    const std::vector<Row> rows = {
        {"Bayern", ticksOf("BY", {}), kDe, "BY", "ArbZG, Bayern"},
        {"Bayern and Valentinstag", ticksOf("BY", {{"Valentinstag", true}}), kDe, "BY", "ArbZG, Bayern"},
        {"Bayern without Fronleichnam", ticksOf("BY", {{"Fronleichnam", false}}), kDe, "",
         "ArbZG, nur bundesweite Feiertage"},
        {"Austria and Heilig Abend", ticksOf("AT", {{"Heilig Abend", true}}), kAt, "AT", "AZG und ARG, Österreich"},
        {"Austria without Mariä Empfängnis", ticksOf("AT", {{"Mariä Empfängnis", false}}), kDe, "",
         "ArbZG, nur bundesweite Feiertage"},
        {"Sachsen and Silvester", ticksOf("SN", {{"Silvester", true}}), kDe, "SN", "ArbZG, Sachsen"},
        // The list's Reformationstag stands in for the Land's own day.
        {"Hamburg as the list ticked it before 2018", ticksOf("HH", {{"Reformationstag", true}}), kDe, "HB",
         "ArbZG, Bremen"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings document;
        document.holidayTicks = row.ticks;
        const ResolvedLawCheck resolved = ResolveLawCheck({}, SettingsVersions(document), 2026, 7);
        EXPECT_EQ(resolved.law, row.law);
        EXPECT_EQ(resolved.land, row.land);
        // The caption follows the resolved law and Land.
        EXPECT_EQ(LawCheckCaption(resolved), row.caption);
    }
}

// 31 October: Reformationstag where the law had it that year, for the
// check and, once a preset is applied, for the sheet and the pay.
TEST(LawCheckChoiceTest, ReformationstagAsTheLawHadIt)
{
    struct Row {
        const char* land;
        int year;
        bool holiday;
    };
    const std::vector<Row> rows = {
        {"HH", 2016, false}, {"HH", 2017, true},  {"HH", 2018, true},   //
        {"BY", 2016, false}, {"BY", 2017, true},  {"BY", 2018, false},  //
        {"SN", 2016, true},  {"DE", 2016, false}, {"DE", 2017, true},  {"DE", 2018, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.land) + " " + std::to_string(row.year));
        LawCheckChoice choice;
        choice.law = kDe;
        // "DE" stands for no Land, so the choice's land stays empty.
        choice.land = row.land == std::string("DE") ? std::string() : std::string(row.land);
        const ResolvedLawCheck resolved = ResolveLawCheck(choice, SettingsVersions(Settings{}), row.year, 10);
        // Reads bit 31 of the month's holiday mask, which the test takes as the 31st.
        EXPECT_EQ((resolved.settings.monthSettings(row.year, 10).holidayDays >> 31 & 1u) != 0, row.holiday);
        if (row.land == std::string("DE"))
            continue;
        Settings document;
        // Applying the preset puts the day into the document's ticks and own holidays, so
        // IsHoliday must agree with the check for the same year.
        ApplyHolidayPreset(*FindHolidayPreset(row.land), document.holidayTicks, document.ownHolidays);
        EXPECT_EQ(IsHoliday(document.holidayTicks, document.ownHolidays, row.year, 10, 31), row.holiday);
    }
}
