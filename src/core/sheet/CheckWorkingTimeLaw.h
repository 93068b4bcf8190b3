#pragma once

#include "holidays/IsFeiertag.h"
#include "holidays/OwnHoliday.h"
#include "settings/Settings.h"
#include "sheet/LawRules.h"
#include "store/TimeStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The figures of a finding; a rule sets those it has. Minutes unless named.
struct LawFigures {
    std::optional<int> workedMinutes;    // of the day, a stretch or the week so far
    std::optional<int> breakMinutes;     // breaks taken
    std::optional<int> requiredMinutes;  // least break or rest
    std::optional<int> limitMinutes;     // most working time
    std::optional<int> restMinutes;
    std::optional<int> averageMinutes;  // per working day or per week, rounded up
    std::optional<int> weeks;           // of the average
    std::optional<int> freeSundays;
    std::optional<int> requiredFreeSundays;
    std::optional<int> latestStartMinute;  // of a rest, after the midnight of its day
    bool operator==(const LawFigures&) const = default;
};

// One place where the recorded times break a rule. Its text is made when it
// is shown (LawFindingText): the page checks its month on every keystroke.
struct LawFinding {
    HolidayDate date;
    LawRule rule = LawRule::DeMax10;
    LawFigures figures;
    // What the text names besides the figures: the stretch without a break
    // or the overlap (minutes after the day's midnight), the end of work
    // before a short rest (`toMinute` on `otherDay`), the week's Monday or
    // the average's last Sunday (`otherDay`), the Sundays of the year.
    int fromMinute = 0;
    int toMinute = 0;
    HolidayDate otherDay{};
    int sundaysOfYear = 0;
    bool operator==(const LawFinding&) const = default;
};

// German, UTF-8: "10:45 Std. gearbeitet, höchstens 10:00".
std::string LawFindingText(const LawFinding& finding);

// What the check reads of the document's settings, for one month.
struct LawMonthSettings {
    std::array<int, 7> flatBreakMinutes{};  // the unpaid break, Monday first
    bool timeCompensation = false;          // the third pair is time off, not work
    std::uint32_t holidayDays = 0;          // bit d: day d (1..31) is a statutory holiday
    bool operator==(const LawMonthSettings&) const = default;
};

// The settings of the time sheet as the check reads them, without holidays.
LawMonthSettings LawMonthSettingsOf(const Settings& settings);

struct LawCheckSettings {
    // The document's settings valid in a month (year, month), with the
    // statutory holidays that count then; unset: no flat breaks and no
    // holidays. Asked once per month the check reads.
    std::function<LawMonthSettings(int year, int month)> monthSettings;
    // The weekday's flat break counts as taken and comes off the working
    // time, on days without the code P.
    bool flatBreakCountsAsTaken = true;
    std::array<bool, kLawRuleCount> ruleEnabled = DefaultRuleSwitches();
};

// The days that earlier checks read, so that a check reads again only the
// months written since (TimeStore::MonthRevision) or with other settings.
// Tied to no store; for one thread.
class LawDayCache {
public:
    LawDayCache();
    ~LawDayCache();
    LawDayCache(LawDayCache&&) noexcept;
    LawDayCache& operator=(LawDayCache&&) noexcept;

    struct Months;
    Months& Entries() { return *m_months; }

private:
    std::unique_ptr<Months> m_months;
};

// Where the times of the days first..last (inclusive, within 2000..2100)
// break `law`, sorted by date, then in LawRule order. Reads the days around
// the range that the rules need (the weeks of the averages, the year's
// Sundays, the two days before). The statutory holidays are those the
// settings name for each month. A week's average is reported on its last day with
// work, so a range sees it only when that day lies inside.
// Nothing for WorkingTimeLaw::None or an empty range. `cache`, when given,
// keeps the days read for the next check.
std::vector<LawFinding> CheckWorkingTimeLaw(const TimeStore& store, const LawCheckSettings& settings,
                                            WorkingTimeLaw law, HolidayDate first, HolidayDate last,
                                            LawDayCache* cache = nullptr);

// The findings per month of `year`, January first.
std::array<int, 12> CountFindingsByMonth(const std::vector<LawFinding>& findings, int year);
