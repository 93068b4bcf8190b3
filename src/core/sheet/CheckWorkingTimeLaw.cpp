#include "sheet/CheckWorkingTimeLaw.h"

#include "text/TextFormats.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <unordered_map>

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kShortestBreakDe = 15;  // ArbZG: shorter gaps are no break

// Day numbers since 1970-01-01, so that weeks and rests are subtractions.
int Serial(HolidayDate date)
{
    using namespace std::chrono;
    const sys_days days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                        day{static_cast<unsigned>(date.day)}};
    return static_cast<int>(days.time_since_epoch().count());
}

HolidayDate DateOf(int serial)
{
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{serial}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// 0 Monday .. 6 Sunday; day 0 was a Thursday.
int WeekdayOf(int serial)
{
    return ((serial + 3) % 7 + 7) % 7;
}

// "10:45": hours without padding, for amounts of time.
std::string Duration(int minutes)
{
    return FormatHoursMinutes(minutes / 60.0);
}

// "07:05", a time of day.
std::string Clock(int minutes)
{
    return FormatTimeOfDay((minutes % kMinutesPerDay) / static_cast<double>(kMinutesPerDay), RegionalFormat::German());
}

std::string DateText(HolidayDate date)
{
    return FormatShortDate(date.year, date.month, date.day, RegionalFormat::German());
}

int CeilDiv(long long a, long long b)
{
    return static_cast<int>((a + b - 1) / b);
}

// A pair of a row, in minutes after the midnight that starts its day; the
// end passes 1440 when the pair runs past midnight.
struct Pair {
    int start = 0;
    int end = 0;
};

// The pairs a row of one day holds at most, three to a row.
constexpr std::size_t kMostPairs = 3 * kRowsPerDay;
// A shift run past midnight goes on in the next day's first row while its
// pairs there start less than this after the end reached: a longer gap ends
// the shift, and the rest rules judge it.
constexpr int kLongestBreakInAShift = 180;

// A day as the rules see it.
struct DayWork {
    bool inStore = false;  // 2000..2100
    bool holiday = false;
    bool absent = false;       // a U or K row
    bool hasWork = false;      // a pair of some length
    bool stretchKnown = true;  // no flat break of unknown time was counted
    std::uint8_t firstRowCount = 0;
    std::uint8_t gaps10 = 0;  // gaps of 10 minutes and more, the counted flat break as one
    std::uint8_t gaps15 = 0;  // of 15 minutes and more
    int weekday = 0;
    int worked = 0;                 // minutes of the pairs' union, the counted flat break taken off
    int breaksDe = 0;               // gaps of 15 minutes and more, plus the counted flat break
    int largestGap = 0;             // or the counted flat break, if longer
    int minutesBeforeMidnight = 0;  // of the union, on the calendar day itself
    int minutesAfterMidnight = 0;   // of the union, on the next calendar day
    Pair longestStretch;            // the longest work without a break of 15 minutes
    Pair overlap;                   // the first time two pairs share; empty when none
    int firstStart = 0;
    int lastEnd = 0;
    // The first row's pairs in row order: the start of a shift's
    // continuation from the day before.
    std::array<Pair, 3> firstRow{};
};

int MinuteOfDay(double time)
{
    // Times are fractions of a day; a typed time is a whole minute.
    const double fraction = time - std::trunc(time);
    if (!std::isfinite(fraction))
        return 0;
    // Half a minute rounds up, as std::lround does, without its call.
    const double minutes = std::fabs(fraction) * kMinutesPerDay;
    const auto whole = static_cast<int>(minutes);
    return (whole + (minutes - whole >= 0.5 ? 1 : 0)) % kMinutesPerDay;
}

int Clip(const Pair& p, int from, int to)
{
    return std::max(0, std::min(p.end, to) - std::max(p.start, from));
}

// The pairs of the day's shown rows, with both ends set and no code. The
// first `skipLead` pairs of the first row belong to the shift of the day
// before; `more` are the next day's pairs that continue this day's shift.
void ReadDay(const MonthData* data, int day, const LawMonthSettings& sheet, bool flatBreakCounts, DayWork& work,
             std::size_t skipLead = 0, std::span<const Pair> more = {})
{
    std::array<Pair, kMostPairs + 3> pairs{};
    std::size_t count = 0;
    bool codeP = false;
    if (data != nullptr) {
        for (int k = kRowsPerDay * (day - 1); k < kRowsPerDay * day; ++k) {
            if (!IsRowShown(data, k))
                continue;
            const auto& cells = data->data[static_cast<std::size_t>(k)];
            if (cells[0].code == kCodeVacation || cells[0].code == kCodeSick)
                work.absent = true;
            if (cells[5].code == kCodeNoBreak)
                codeP = true;
            const bool firstRow = k % kRowsPerDay == 0;
            const int pairCount = sheet.timeCompensation ? 2 : 3;
            // Once a pair of the row ran past midnight, the row's later
            // pairs lie after it too.
            int dayOffset = 0;
            for (int i = 0; i < pairCount; ++i) {
                const TimeCell& von = cells[static_cast<std::size_t>(2 * i)];
                const TimeCell& bis = cells[static_cast<std::size_t>(2 * i + 1)];
                if (!von.isSet || !bis.isSet || von.code != kCodeTime || bis.code != kCodeTime)
                    continue;
                Pair pair{MinuteOfDay(von.time) + dayOffset, MinuteOfDay(bis.time) + dayOffset};
                if (pair.end < pair.start) {
                    pair.end += kMinutesPerDay;
                    dayOffset = kMinutesPerDay;
                }
                if (pair.end <= pair.start)
                    continue;
                if (firstRow) {
                    work.firstRow[work.firstRowCount++] = pair;
                    if (work.firstRowCount <= skipLead)
                        continue;
                }
                pairs[count++] = pair;
            }
        }
    }
    for (const Pair& p : more)
        pairs[count++] = p;
    if (count == 0)
        return;
    // Rows mostly come in order: an insertion sort is all but free then. The
    // order of equal starts does not change what is read of them.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && pairs[j].start < pairs[j - 1].start; --j)
            std::swap(pairs[j], pairs[j - 1]);

    // Working time is the union of the pairs. Gaps lie between the end
    // reached so far and the next start; a stretch goes on over gaps shorter
    // than a break.
    work.hasWork = true;
    work.firstStart = pairs[0].start;
    int reached = pairs[0].start;
    int sum = 0;
    Pair stretch = pairs[0];
    work.longestStretch = stretch;
    const auto addGap = [&work](int gap) {
        work.largestGap = std::max(work.largestGap, gap);
        work.gaps10 = static_cast<std::uint8_t>(work.gaps10 + (gap >= 10 ? 1 : 0));
        work.gaps15 = static_cast<std::uint8_t>(work.gaps15 + (gap >= kShortestBreakDe ? 1 : 0));
        if (gap >= kShortestBreakDe)
            work.breaksDe += gap;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Pair& p = pairs[i];
        if (p.start < reached && work.overlap.end <= work.overlap.start)
            work.overlap = {p.start, std::min(p.end, reached)};
        const Pair added{std::max(p.start, reached), std::max(p.end, reached)};
        sum += added.end - added.start;
        work.minutesBeforeMidnight += Clip(added, 0, kMinutesPerDay);
        work.minutesAfterMidnight += Clip(added, kMinutesPerDay, 2 * kMinutesPerDay);
        const int gap = p.start - reached;
        if (i > 0 && gap > 0)
            addGap(gap);
        if (gap >= kShortestBreakDe)
            stretch = p;
        else
            stretch.end = std::max(stretch.end, p.end);
        if (stretch.end - stretch.start > work.longestStretch.end - work.longestStretch.start)
            work.longestStretch = stretch;
        reached = std::max(reached, p.end);
    }
    work.lastEnd = reached;
    work.worked = sum;

    const int flat = sheet.flatBreakMinutes[static_cast<std::size_t>(work.weekday)];
    if (flatBreakCounts && !codeP && flat > 0) {
        work.worked = std::max(0, sum - flat);
        addGap(flat);
        work.stretchKnown = false;
    }
}

}  // namespace

// A month's days as read with the settings of the key; a day is read when
// first asked for.
struct LawDayCache::Months {
    struct Month {
        std::uint64_t revision = 0;
        LawMonthSettings sheet;
        bool flatBreakCounts = true;
        std::uint32_t read = 0;  // bit d: day d is in `days`
        std::array<DayWork, 32> days{};
        // The cells the days were read from, once the month was written
        // again: a keystroke then reads only the day it changed.
        std::unique_ptr<decltype(MonthData::data)> cells;
    };
    std::unordered_map<int, Month> byIndex;
};

namespace {

// The days of `month` whose cells are as when they were read; the kept cells
// take those of `data` for the next time.
std::uint32_t UnchangedDays(LawDayCache::Months::Month& month, const MonthData* data)
{
    if (data == nullptr) {
        month.cells.reset();
        return 0;
    }
    if (!month.cells) {
        month.cells = std::make_unique<decltype(MonthData::data)>(data->data);
        return 0;
    }
    constexpr std::size_t kDayBytes = kRowsPerDay * sizeof data->data[0];
    std::uint32_t same = 0;
    for (int day = 1; day <= kRowCount / kRowsPerDay; ++day) {
        auto& kept = (*month.cells)[static_cast<std::size_t>(kRowsPerDay * (day - 1))];
        const auto& now = data->data[static_cast<std::size_t>(kRowsPerDay * (day - 1))];
        // Bytes, padding included: a difference there only reads a day again.
        if (std::memcmp(&kept, &now, kDayBytes) == 0)
            same |= 1u << day;
        else
            std::memcpy(&kept, &now, kDayBytes);
    }
    return same;
}

}  // namespace

LawDayCache::LawDayCache() : m_months(std::make_unique<Months>()) {}
LawDayCache::~LawDayCache() = default;
LawDayCache::LawDayCache(LawDayCache&&) noexcept = default;
LawDayCache& LawDayCache::operator=(LawDayCache&&) noexcept = default;

namespace {

class LawCheck {
public:
    LawCheck(const TimeStore& store, const LawCheckSettings& settings, WorkingTimeLaw law, int from, int to,
             LawDayCache::Months& cache)
        : m_store(store), m_settings(settings), m_law(law), m_from(from), m_to(to), m_cache(cache)
    {
    }

    std::vector<LawFinding> Run();

private:
    const TimeStore& m_store;
    const LawCheckSettings& m_settings;
    WorkingTimeLaw m_law;
    int m_from;
    int m_to;
    LawDayCache::Months& m_cache;
    int m_readFrom = 0;
    std::vector<DayWork> m_days;
    std::vector<LawFinding> m_findings;

    const DayWork& Day(int serial) const { return m_days[static_cast<std::size_t>(serial - m_readFrom)]; }
    bool Read(int serial) const
    {
        return serial >= m_readFrom && serial - m_readFrom < static_cast<int>(m_days.size());
    }
    // Minutes worked between the calendar day's midnights, by whatever
    // day's row: Sundays and holidays last from 0 to 24 o'clock.
    int MinutesOnCalendarDay(int serial) const
    {
        return Day(serial).minutesBeforeMidnight + (Read(serial - 1) ? Day(serial - 1).minutesAfterMidnight : 0);
    }
    bool On(LawRule rule) const { return m_settings.ruleEnabled[static_cast<std::size_t>(rule)]; }
    // The finding, for the caller to add what its text names; nullptr while
    // the rule is switched off.
    LawFinding* Add(int serial, LawRule rule, LawFigures figures)
    {
        if (!On(rule))
            return nullptr;
        LawFinding& finding = m_findings.emplace_back();
        finding.date = DateOf(serial);
        finding.rule = rule;
        finding.figures = figures;
        return &finding;
    }

    // Reads the days readFrom..readTo into m_days, which holds them; days
    // before `fullFrom` only when they are Saturdays or Sundays.
    void ReadDays(int readFrom, int fullFrom, int readTo);
    void ReadAgain(int serial, std::size_t skipLead, std::span<const Pair> more);
    // From day `from` on, whose first row's first `skip` pairs the day
    // before took (and were left out already when `skipDone`).
    void JoinShifts(int from, std::size_t skip, bool skipDone);
    std::size_t m_lastSkip = 0;  // of the last day read
    void DayRules(int serial);
    void LongDay(int serial, LawRule rule, int limit);
    void ShortBreaks(int serial, LawRule rule, int taken, int required);
    void DayOfRest(int serial, LawRule sunday, LawRule holiday);
    void Rest(int serial, LawRule rule);
    void WeekRules(int monday);
    void Average(int serial, LawRule rule, long long sum, int count, int limit, int weeks, int sunday);
    void FreeSundays();
    int SubstituteRestDays(std::vector<int>& without);
    void WeekendRest(int sunday);
};

void LawCheck::ReadDays(int readFrom, int fullFrom, int readTo)
{
    const int storeFirst = Serial({kFirstYear, 1, 1});
    const int storeLast = Serial({kLastYear, 12, 31});
    HolidayDate date = DateOf(readFrom);
    int monthDays = GetMonthDays(date.year, static_cast<std::uint8_t>(date.month));
    LawDayCache::Months::Month* month = nullptr;
    const MonthData* data = nullptr;
    for (int serial = readFrom; serial <= readTo; ++serial) {
        if (serial > readFrom && ++date.day > monthDays) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
            monthDays = GetMonthDays(date.year, static_cast<std::uint8_t>(date.month));
            month = nullptr;
        }
        DayWork& work = m_days[static_cast<std::size_t>(serial - m_readFrom)];
        work.weekday = WeekdayOf(serial);
        if (serial < storeFirst || serial > storeLast || (serial < fullFrom && work.weekday < 5))
            continue;
        if (month == nullptr) {
            const LawMonthSettings sheet =
                m_settings.monthSettings ? m_settings.monthSettings(date.year, date.month) : LawMonthSettings{};
            const std::uint64_t revision = m_store.MonthRevision(date.year, date.month);
            data = m_store.Month(date.year, date.month);
            month = &m_cache.byIndex[TimeStore::MonthIndex(date.year, date.month)];
            if (!(month->sheet == sheet) || month->flatBreakCounts != m_settings.flatBreakCountsAsTaken) {
                *month = {revision, sheet, m_settings.flatBreakCountsAsTaken, 0, {}, nullptr};
            } else if (month->revision != revision) {
                month->read &= UnchangedDays(*month, data);
                month->revision = revision;
            }
        }
        DayWork& known = month->days[static_cast<std::size_t>(date.day)];
        if ((month->read >> date.day & 1u) == 0) {
            known = DayWork{};
            known.weekday = work.weekday;
            known.inStore = true;
            known.holiday = (month->sheet.holidayDays >> date.day & 1u) != 0;
            ReadDay(data, date.day, month->sheet, month->flatBreakCounts, known);
            month->read |= 1u << date.day;
        }
        work = known;
    }
}

// The day as read from its cells, less the first row's first `skipLead`
// pairs and with `more` added; the cached read stays as it was.
void LawCheck::ReadAgain(int serial, std::size_t skipLead, std::span<const Pair> more)
{
    const HolidayDate date = DateOf(serial);
    const auto& month = m_cache.byIndex.at(TimeStore::MonthIndex(date.year, date.month));
    DayWork& work = m_days[static_cast<std::size_t>(serial - m_readFrom)];
    DayWork again;
    again.inStore = work.inStore;
    again.holiday = work.holiday;
    again.weekday = work.weekday;
    ReadDay(m_store.Month(date.year, date.month), date.day, month.sheet, month.flatBreakCounts, again, skipLead, more);
    work = again;
}

// A shift run past midnight and continued in the next day's first row is one
// shift: the pairs there become the shift's, and the next day's own work
// begins after them. Rare enough to read the two days again.
void LawCheck::JoinShifts(int from, std::size_t skip, bool skipDone)
{
    for (int serial = from; Read(serial); ++serial) {
        if (skip > 0 && !(serial == from && skipDone))
            ReadAgain(serial, skip, {});
        if (!Read(serial + 1)) {
            m_lastSkip = skip;
            return;
        }
        const DayWork& day = Day(serial);
        const DayWork& next = Day(serial + 1);
        std::size_t take = 0;
        std::array<Pair, 3> continued{};
        if (day.hasWork && day.lastEnd >= kMinutesPerDay) {
            int reached = day.lastEnd - kMinutesPerDay;
            for (; take < next.firstRowCount; ++take) {
                const Pair& p = next.firstRow[take];
                if (p.start < reached || p.start - reached >= kLongestBreakInAShift)
                    break;
                continued[take] = {p.start + kMinutesPerDay, p.end + kMinutesPerDay};
                reached = p.end;
            }
        }
        if (take > 0)
            ReadAgain(serial, skip, std::span<const Pair>(continued.data(), take));
        skip = take;
    }
}

// Rules of one day: its length, breaks, rest before it, Sundays and holidays.
void LawCheck::DayRules(int serial)
{
    const DayWork& day = Day(serial);
    const LawRule overlap = m_law == WorkingTimeLaw::Germany ? LawRule::DeOverlap : LawRule::AtOverlap;
    if (day.overlap.end > day.overlap.start) {
        if (LawFinding* finding = Add(serial, overlap, {})) {
            finding->fromMinute = day.overlap.start;
            finding->toMinute = day.overlap.end;
        }
    }
    const int worked = day.worked;
    if (m_law == WorkingTimeLaw::Germany) {
        if (day.hasWork) {
            LongDay(serial, LawRule::DeMax10, 600);
            // § 8 (1) JArbSchG: "Jugendliche dürfen nicht mehr als acht
            // Stunden täglich und nicht mehr als 40 Stunden wöchentlich
            // beschäftigt werden."
            LongDay(serial, LawRule::DeYouth8, 480);
            ShortBreaks(serial, LawRule::DePause, day.breaksDe, worked > 540 ? 45 : worked > 360 ? 30 : 0);
            const Pair& stretch = day.longestStretch;
            if (day.stretchKnown && stretch.end - stretch.start > 360) {
                LawFigures f;
                f.workedMinutes = stretch.end - stretch.start;
                f.limitMinutes = 360;
                if (LawFinding* finding = Add(serial, LawRule::DeBlock6, f)) {
                    finding->fromMinute = stretch.start;
                    finding->toMinute = stretch.end;
                }
            }
            Rest(serial, LawRule::DeRest11);
        }
        DayOfRest(serial, LawRule::DeSunday, LawRule::DeHoliday);
    } else {
        if (day.hasWork) {
            LongDay(serial, LawRule::AtMax12, 720);
            // The week passes 60 hours on the day that takes it over.
            const int monday = serial - day.weekday;
            int before = 0;
            for (int s = monday; s < serial; ++s)
                before += Day(s).worked;
            if (before <= 3600 && before + worked > 3600) {
                LawFigures f;
                f.workedMinutes = before + worked;
                f.limitMinutes = 3600;
                if (LawFinding* finding = Add(serial, LawRule::AtWeek60, f))
                    finding->otherDay = DateOf(monday);
            }
            // § 11 (1) AZG: "... können anstelle einer halbstündigen Ruhepause
            // zwei Ruhepausen von je einer Viertelstunde oder drei Ruhepausen
            // von je zehn Minuten gewährt werden." Other splits need a works
            // agreement, which the check does not know.
            const bool split = day.gaps15 >= 2 || day.gaps10 >= 3;
            ShortBreaks(serial, LawRule::AtPause, split ? 30 : day.largestGap, worked > 360 ? 30 : 0);
            Rest(serial, LawRule::AtRest11);
        }
        DayOfRest(serial, LawRule::AtSunday, LawRule::AtHoliday);
    }
}

void LawCheck::LongDay(int serial, LawRule rule, int limit)
{
    const int worked = Day(serial).worked;
    if (worked <= limit)
        return;
    LawFigures f;
    f.workedMinutes = worked;
    f.limitMinutes = limit;
    Add(serial, rule, f);
}

void LawCheck::ShortBreaks(int serial, LawRule rule, int taken, int required)
{
    if (taken >= required)
        return;
    const int worked = Day(serial).worked;
    LawFigures f;
    f.workedMinutes = worked;
    f.breakMinutes = taken;
    f.requiredMinutes = required;
    Add(serial, rule, f);
}

// § 9 (1) ArbZG: "Arbeitnehmer dürfen an Sonn- und gesetzlichen Feiertagen
// von 0 bis 24 Uhr nicht beschäftigt werden." The ARG's weekend and holiday
// rest likewise take in the whole day: a night shift's hours after midnight
// count on the Sunday or holiday they fall on.
void LawCheck::DayOfRest(int serial, LawRule sunday, LawRule holiday)
{
    const DayWork& day = Day(serial);
    if (day.weekday != 6 && !day.holiday)
        return;
    const int minutes = MinutesOnCalendarDay(serial);
    if (minutes == 0)
        return;
    LawFigures f;
    f.workedMinutes = minutes;
    if (day.weekday == 6)
        Add(serial, sunday, f);
    if (day.holiday)
        Add(serial, holiday, f);
}

// The rest since the latest end of work of the two days before: a pair is
// shorter than a day, so work three days back ended a whole day earlier.
void LawCheck::Rest(int serial, LawRule rule)
{
    const DayWork& day = Day(serial);
    long long lastEnd = 0;
    bool found = false;
    for (int back = 1; back <= 2; ++back) {
        const DayWork& before = Day(serial - back);
        if (!before.hasWork)
            continue;
        const long long end = static_cast<long long>(serial - back) * kMinutesPerDay + before.lastEnd;
        lastEnd = found ? std::max(lastEnd, end) : end;
        found = true;
    }
    if (!found)
        return;
    const long long start = static_cast<long long>(serial) * kMinutesPerDay + day.firstStart;
    const long long rest = start - lastEnd;
    if (rest >= 660)
        return;
    const int shownRest = static_cast<int>(std::max(0LL, rest));
    const auto endDay = static_cast<int>(lastEnd / kMinutesPerDay);
    LawFigures f;
    f.restMinutes = shownRest;
    f.requiredMinutes = 660;
    if (LawFinding* finding = Add(serial, rule, f)) {
        finding->toMinute = static_cast<int>(lastEnd % kMinutesPerDay);
        finding->otherDay = DateOf(endDay);
    }
}

// The averages, once per week on its last day with work, when that lies in
// the range: the week's figures do not depend on which days were asked for.
void LawCheck::WeekRules(int monday)
{
    int lastWorked = -1;
    for (int s = monday; s <= monday + 6; ++s)
        if (Day(s).hasWork)
            lastWorked = s;
    if (lastWorked < m_from || lastWorked > m_to)
        return;
    const int sunday = monday + 6;
    if (m_law == WorkingTimeLaw::Germany) {
        constexpr int kWeeks = 24;
        long long sum = 0;
        int workdays = 0;
        for (int s = sunday - 7 * kWeeks + 1; s <= sunday; ++s) {
            const DayWork& d = Day(s);
            sum += d.worked;
            if (d.inStore && d.weekday < 6 && !d.holiday && !d.absent)
                ++workdays;
        }
        Average(lastWorked, LawRule::DeAvg8, sum, workdays, 480, kWeeks, sunday);
    } else {
        constexpr int kWeeks = 17;
        long long sum = 0;
        int weeks = 0;
        for (int w = 0; w < kWeeks; ++w) {
            bool inStore = false;
            for (int s = monday - 7 * w; s <= monday - 7 * w + 6; ++s) {
                sum += Day(s).worked;
                inStore = inStore || Day(s).inStore;
            }
            weeks += inStore ? 1 : 0;
        }
        Average(lastWorked, LawRule::AtAvg48, sum, weeks, 2880, kWeeks, sunday);
    }
}

// `sum` minutes over `count` working days or weeks of the `weeks` weeks up to
// `sunday`, reported when above `limit` each.
void LawCheck::Average(int serial, LawRule rule, long long sum, int count, int limit, int weeks, int sunday)
{
    if (count == 0 || sum <= static_cast<long long>(limit) * count)
        return;
    LawFigures f;
    f.averageMinutes = CeilDiv(sum, count);
    f.limitMinutes = limit;
    f.weeks = weeks;
    if (LawFinding* finding = Add(serial, rule, f))
        finding->otherDay = DateOf(sunday);
}

// From the first Sunday worked that leaves fewer than 15 of the year's
// Sundays free, every further one is reported.
void LawCheck::FreeSundays()
{
    int year = 0;
    int sundays = 0;
    int worked = 0;
    for (int serial = m_readFrom; serial <= m_to; ++serial) {
        const DayWork& day = Day(serial);
        if (!day.inStore || day.weekday != 6)
            continue;
        const HolidayDate date = DateOf(serial);
        if (date.year != year) {
            year = date.year;
            const int jan1 = Serial({year, 1, 1});
            const int dec31 = Serial({year, 12, 31});
            const int first = jan1 + (6 - WeekdayOf(jan1));
            sundays = (dec31 - first) / 7 + 1;
            worked = 0;
        }
        if (MinutesOnCalendarDay(serial) == 0)
            continue;
        ++worked;
        const int free = sundays - worked;
        if (serial < m_from || free >= 15)
            continue;
        LawFigures f;
        f.freeSundays = free;
        f.requiredFreeSundays = 15;
        if (LawFinding* finding = Add(serial, LawRule::DeSundays15, f))
            finding->sundaysOfYear = sundays;
    }
}

// § 11 (3) ArbZG: "Werden Arbeitnehmer an einem Sonntag beschäftigt, müssen
// sie einen Ersatzruhetag haben, der innerhalb eines den Beschäftigungstag
// einschließenden Zeitraums von zwei Wochen zu gewähren ist. Werden
// Arbeitnehmer an einem auf einen Werktag fallenden Feiertag beschäftigt,
// müssen sie einen Ersatzruhetag haben, der innerhalb eines den
// Beschäftigungstag einschließenden Zeitraums von acht Wochen zu gewähren
// ist." A substitute is a work-free Werktag that is no holiday, before or
// after, each given for one day worked; the days with the earliest deadline
// take theirs first.
// The days of the range worked without a substitute day go to `without`;
// returns the last day whose reading could still give one of them its
// substitute.
int LawCheck::SubstituteRestDays(std::vector<int>& without)
{
    without.clear();
    const int readTo = m_readFrom + static_cast<int>(m_days.size()) - 1;
    int needed = readTo;
    struct Worked {
        int serial;
        int from;
        int to;
    };
    std::vector<Worked> worked;
    for (int serial = std::max(m_readFrom, m_from - 55); serial <= m_to; ++serial) {
        const DayWork& day = Day(serial);
        if ((day.weekday != 6 && !day.holiday) || MinutesOnCalendarDay(serial) == 0)
            continue;
        const int window = day.weekday == 6 ? 13 : 55;
        worked.push_back({serial, std::max(serial - window, m_readFrom + 1), std::min(serial + window, readTo)});
    }
    if (worked.empty())
        return needed;
    // The free days counted up to each day of the windows, so that a window
    // without one is passed at once.
    int first = readTo;
    for (const Worked& w : worked)
        first = std::min(first, w.from);
    std::vector<int> freeBefore(m_days.size() + 1, 0);
    for (int s = first; s <= readTo; ++s) {
        const auto index = static_cast<std::size_t>(s - m_readFrom);
        const DayWork& day = Day(s);
        const bool free = day.inStore && day.weekday < 6 && !day.holiday && MinutesOnCalendarDay(s) == 0;
        freeBefore[index + 1] = freeBefore[index] + (free ? 1 : 0);
    }
    const auto isFree = [&](int s) {
        const auto index = static_cast<std::size_t>(s - m_readFrom);
        return freeBefore[index + 1] > freeBefore[index];
    };
    std::stable_sort(worked.begin(), worked.end(), [](const Worked& a, const Worked& b) { return a.to < b.to; });
    std::vector<bool> given(m_days.size(), false);
    for (const Worked& w : worked) {
        bool found = false;
        const bool any = freeBefore[static_cast<std::size_t>(w.to - m_readFrom + 1)] >
                         freeBefore[static_cast<std::size_t>(w.from - m_readFrom)];
        for (int s = w.from; any && !found && s <= w.to; ++s) {
            const auto index = static_cast<std::size_t>(s - m_readFrom);
            if (isFree(s) && !given[index]) {
                given[index] = true;
                found = true;
            }
        }
        if (found || w.serial < m_from)
            continue;
        without.push_back(w.serial);
        const int window = Day(w.serial).weekday == 6 ? 13 : 55;
        needed = std::max(needed, w.serial + window);
    }
    std::sort(without.begin(), without.end());
    return needed;
}

// § 3 (1) ARG: "Der Arbeitnehmer hat in jeder Kalenderwoche Anspruch auf eine
// ununterbrochene Ruhezeit von 36 Stunden, in die der Sonntag fällt
// (Wochenendruhe)." (2): "Die Wochenendruhe hat für alle Arbeitnehmer
// spätestens Samstag um 13 Uhr ... zu beginnen." A Sunday worked is the
// Sunday rule's; here the rest around a free one is measured, and reported on
// the day whose work cuts it.
void LawCheck::WeekendRest(int sunday)
{
    if (!Read(sunday - 2) || !Read(sunday + 1) || !Day(sunday).inStore || MinutesOnCalendarDay(sunday) > 0)
        return;
    // Work of the Friday ends on the Saturday at the latest.
    const int endDay = Day(sunday - 1).hasWork ? sunday - 1 : sunday - 2;
    if (!Day(endDay).hasWork)
        return;
    const long long end = static_cast<long long>(endDay) * kMinutesPerDay + Day(endDay).lastEnd;
    constexpr int kLatestStart = 13 * 60;
    constexpr int kWeekendRest = 36 * 60;
    const long long latest = static_cast<long long>(sunday - 1) * kMinutesPerDay + kLatestStart;
    const DayWork& monday = Day(sunday + 1);
    const bool late = end > latest;
    const long long rest = monday.hasWork
                               ? static_cast<long long>(sunday + 1) * kMinutesPerDay + monday.firstStart - end
                               : 2LL * kWeekendRest;
    if (!late && rest >= kWeekendRest)
        return;
    const int on = late ? endDay : sunday + 1;
    if (on < m_from || on > m_to)
        return;
    LawFigures f;
    if (rest < kWeekendRest)
        f.restMinutes = static_cast<int>(rest);
    f.requiredMinutes = kWeekendRest;
    if (late)
        f.latestStartMinute = kLatestStart;
    if (LawFinding* finding = Add(on, LawRule::AtWeekend36, f)) {
        finding->toMinute = static_cast<int>(end % kMinutesPerDay);
        finding->otherDay = DateOf(static_cast<int>(end / kMinutesPerDay));
    }
}

std::vector<LawFinding> LawCheck::Run()
{
    // 1. the days to read, shifts across midnight joined; 2. rules of each
    // day; 3. rules of each week; 4. free Sundays and substitute days; 5. order.
    // The free Sundays count from the year's first; the averages need whole
    // weeks back and the week of the last day; the rest the two days before;
    // a substitute day may lie eight weeks after a holiday worked; the weekend
    // rest runs into the Monday after.
    const int firstMonday = m_from - WeekdayOf(m_from);
    const bool germany = m_law == WorkingTimeLaw::Germany;
    const int fullFrom = std::min(m_from - 2, firstMonday - (germany ? 23 : 16) * 7);
    const int readFrom = germany ? std::min(fullFrom, Serial({DateOf(m_from).year, 1, 1}) - 1) : fullFrom;
    const int weekEnd = m_to + (6 - WeekdayOf(m_to)) + 1;
    // A year's months rarely pass a few dozen; past that the oldest reads go.
    constexpr std::size_t kMostMonths = 64;
    if (m_cache.byIndex.size() > kMostMonths)
        m_cache.byIndex.clear();
    m_readFrom = readFrom;
    m_days.assign(static_cast<std::size_t>(weekEnd - readFrom + 1), DayWork{});
    ReadDays(readFrom, fullFrom, weekEnd);
    JoinShifts(readFrom, 0, false);
    // Days after the week are read only for a substitute day not found in
    // the days read.
    std::vector<int> noSubstitute;
    if (germany && On(LawRule::DeSubstitute)) {
        const int readTo = SubstituteRestDays(noSubstitute);
        if (readTo > weekEnd) {
            m_days.resize(static_cast<std::size_t>(readTo - readFrom + 1));
            ReadDays(weekEnd + 1, fullFrom, readTo);
            JoinShifts(weekEnd, m_lastSkip, true);
            SubstituteRestDays(noSubstitute);
        }
    }

    for (int serial = m_from; serial <= m_to; ++serial)
        DayRules(serial);
    const auto byDay = static_cast<std::ptrdiff_t>(m_findings.size());
    for (int monday = firstMonday; monday <= m_to; monday += 7)
        WeekRules(monday);
    if (germany && On(LawRule::DeSundays15))
        FreeSundays();
    for (const int serial : noSubstitute) {
        LawFigures f;
        f.weeks = Day(serial).weekday == 6 ? 2 : 8;
        Add(serial, LawRule::DeSubstitute, f);
    }
    if (!germany && On(LawRule::AtWeekend36))
        for (int sunday = firstMonday - 1; sunday <= m_to + 2; sunday += 7)
            WeekendRest(sunday);

    // The day rules came in order; only the few findings of weeks and Sundays
    // are sorted and merged in.
    const auto order = [](const LawFinding& a, const LawFinding& b) {
        const auto key = [](const LawFinding& f) { return std::tuple(f.date.year, f.date.month, f.date.day, f.rule); };
        return key(a) < key(b);
    };
    assert(std::is_sorted(m_findings.begin(), m_findings.begin() + byDay, order));
    std::stable_sort(m_findings.begin() + byDay, m_findings.end(), order);
    std::inplace_merge(m_findings.begin(), m_findings.begin() + byDay, m_findings.end(), order);
    return std::move(m_findings);
}

}  // namespace

std::string LawFindingText(const LawFinding& finding)
{
    const LawFigures& f = finding.figures;
    const auto duration = [](const std::optional<int>& minutes) { return Duration(minutes.value_or(0)); };
    const std::string worked = duration(f.workedMinutes);
    switch (finding.rule) {
        case LawRule::DeMax10:
        case LawRule::AtMax12:
            return worked + " Std. gearbeitet, höchstens " + duration(f.limitMinutes);
        case LawRule::DeOverlap:
        case LawRule::AtOverlap:
            return "Zeiten überschneiden sich (" + Clock(finding.fromMinute) + "–" + Clock(finding.toMinute) +
                   "), doppelt Erfasstes zählt einmal";
        case LawRule::DeYouth8:
            return worked + " Std. gearbeitet, höchstens " + duration(f.limitMinutes) + " (Jugendliche)";
        case LawRule::DePause:
            return worked + " Std. gearbeitet, " + duration(f.breakMinutes) + " Std. Pause, mindestens " +
                   duration(f.requiredMinutes);
        case LawRule::AtPause:
            return worked + " Std. gearbeitet, " + duration(f.breakMinutes) + " Std. Pause, mindestens " +
                   duration(f.requiredMinutes) + " (am Stück, 2 × 15 oder 3 × 10 Min.)";
        case LawRule::DeSubstitute:
            return "kein freier Werktag als Ersatzruhetag in " + std::to_string(f.weeks.value_or(0)) +
                   " Wochen um diesen " +
                   (WeekdayIndex(finding.date.year, finding.date.month, finding.date.day) == 6 ? "Sonntag"
                                                                                               : "Feiertag");
        case LawRule::AtWeekend36: {
            std::string text = "Wochenendruhe ab " + Clock(finding.toMinute) + " am " + DateText(finding.otherDay);
            if (f.latestStartMinute)
                text += ", spätestens ab Samstag " + Clock(*f.latestStartMinute);
            if (f.restMinutes)
                text += ", " + duration(f.restMinutes) + " Std. lang, mindestens " + duration(f.requiredMinutes);
            return text;
        }
        case LawRule::DeBlock6:
            return worked + " Std. ohne Pause von mindestens 15 Min. (" + Clock(finding.fromMinute) + "–" +
                   Clock(finding.toMinute) + "), höchstens 6:00";
        case LawRule::AtWeek60:
            return worked + " Std. in der Woche ab " + DateText(finding.otherDay) + " gearbeitet, höchstens 60:00";
        case LawRule::DeSunday:
            return worked + " Std. Arbeit am Sonntag (0 bis 24 Uhr; Ausnahmen nach § 10 ArbZG möglich)";
        case LawRule::DeHoliday:
            return worked + " Std. Arbeit am Feiertag (0 bis 24 Uhr; Ausnahmen nach § 10 ArbZG möglich)";
        case LawRule::AtSunday:
            return worked + " Std. Arbeit am Sonntag (Wochenendruhe, Ausnahmen nach dem ARG möglich)";
        case LawRule::AtHoliday:
            return worked + " Std. Arbeit am Feiertag (Feiertagsruhe, Ausnahmen nach dem ARG möglich)";
        case LawRule::DeRest11:
        case LawRule::AtRest11:
            return duration(f.restMinutes) + " Std. Ruhezeit nach Arbeitsende " + Clock(finding.toMinute) + " am " +
                   DateText(finding.otherDay) + ", mindestens 11:00";
        case LawRule::DeAvg8:
        case LawRule::AtAvg48:
            return "im Schnitt " + duration(f.averageMinutes) + " Std. je " +
                   (finding.rule == LawRule::DeAvg8 ? "Werktag" : "Woche") + " in den " +
                   std::to_string(f.weeks.value_or(0)) + " Wochen bis " + DateText(finding.otherDay) + ", höchstens " +
                   duration(f.limitMinutes);
        case LawRule::DeSundays15:
            return "nur noch " + std::to_string(f.freeSundays.value_or(0)) + " von " +
                   std::to_string(finding.sundaysOfYear) + " Sonntagen im Jahr " + std::to_string(finding.date.year) +
                   " arbeitsfrei, mindestens " + std::to_string(f.requiredFreeSundays.value_or(0));
    }
    return {};
}

LawMonthSettings LawMonthSettingsOf(const Settings& settings)
{
    LawMonthSettings sheet;
    for (std::size_t i = 0; i < sheet.flatBreakMinutes.size(); ++i)
        sheet.flatBreakMinutes[i] = MinuteOfDay(settings.breaks[i]);
    sheet.timeCompensation = settings.timeCompensation;
    return sheet;
}

std::vector<LawFinding> CheckWorkingTimeLaw(const TimeStore& store, const LawCheckSettings& settings,
                                            WorkingTimeLaw law, HolidayDate first, HolidayDate last, LawDayCache* cache)
{
    if (law == WorkingTimeLaw::None)
        return {};
    const int from = std::max(Serial(first), Serial({kFirstYear, 1, 1}));
    const int to = std::min(Serial(last), Serial({kLastYear, 12, 31}));
    if (from > to)
        return {};
    LawDayCache once;
    return LawCheck(store, settings, law, from, to, (cache != nullptr ? *cache : once).Entries()).Run();
}

std::array<int, 12> CountFindingsByMonth(const std::vector<LawFinding>& findings, int year)
{
    std::array<int, 12> counts{};
    for (const LawFinding& finding : findings)
        if (finding.date.year == year && finding.date.month >= 1 && finding.date.month <= 12)
            ++counts[static_cast<std::size_t>(finding.date.month - 1)];
    return counts;
}
