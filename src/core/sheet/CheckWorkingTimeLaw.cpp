#include "sheet/CheckWorkingTimeLaw.h"

#include "text/TextFormats.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// A day as the rules see it.
struct DayWork {
    bool inStore = false;  // 2000..2100
    bool holiday = false;
    bool absent = false;   // a U or K row
    bool hasWork = false;  // a pair of some length
    int weekday = 0;
    int worked = 0;            // minutes, the counted flat break taken off
    int breaksDe = 0;          // gaps of 15 minutes and more, plus the counted flat break
    int breaksAll = 0;         // every gap, plus the counted flat break
    bool stretchKnown = true;  // no flat break of unknown time was counted
    Pair longestStretch;       // the longest work without a break of 15 minutes
    int firstStart = 0;
    int lastEnd = 0;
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

// The pairs of the day's shown rows, with both ends set and no code.
void ReadDay(const MonthData* data, int day, const LawMonthSettings& sheet, bool flatBreakCounts, DayWork& work)
{
    std::array<Pair, 3 * kRowsPerDay> pairs{};
    std::size_t count = 0;
    bool codeP = false;
    if (data != nullptr) {
        for (int k = kRowsPerDay * (day - 1); k < kRowsPerDay * day; ++k) {
            if (!IsRowShown(data, k))
                continue;
            const auto& cells = data->data[static_cast<std::size_t>(k)];
            if (cells[0].code == kCodeUrlaub || cells[0].code == kCodeKrank)
                work.absent = true;
            if (cells[5].code == kCodePause)
                codeP = true;
            const int pairCount = sheet.timeCompensation ? 2 : 3;
            for (int i = 0; i < pairCount; ++i) {
                const TTimeCell& von = cells[static_cast<std::size_t>(2 * i)];
                const TTimeCell& bis = cells[static_cast<std::size_t>(2 * i + 1)];
                if (!von.isSet || !bis.isSet || von.code != kCodeTime || bis.code != kCodeTime)
                    continue;
                Pair pair{MinuteOfDay(von.time), MinuteOfDay(bis.time)};
                if (pair.end < pair.start)
                    pair.end += kMinutesPerDay;
                if (pair.end > pair.start)
                    pairs[count++] = pair;
            }
        }
    }
    if (count == 0)
        return;
    // Rows mostly come in order: an insertion sort is all but free then. The
    // order of equal starts does not change what is read of them.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && pairs[j].start < pairs[j - 1].start; --j)
            std::swap(pairs[j], pairs[j - 1]);

    // Gaps lie between the end reached so far and the next start; a stretch
    // goes on over gaps shorter than a break.
    work.hasWork = true;
    work.firstStart = pairs[0].start;
    int reached = pairs[0].end;
    int sum = pairs[0].end - pairs[0].start;
    Pair stretch = pairs[0];
    work.longestStretch = stretch;
    for (std::size_t i = 1; i < count; ++i) {
        const Pair& p = pairs[i];
        sum += p.end - p.start;
        const int gap = p.start - reached;
        if (gap > 0)
            work.breaksAll += gap;
        if (gap >= kShortestBreakDe) {
            work.breaksDe += gap;
            stretch = p;
        } else {
            stretch.end = std::max(stretch.end, p.end);
        }
        if (stretch.end - stretch.start > work.longestStretch.end - work.longestStretch.start)
            work.longestStretch = stretch;
        reached = std::max(reached, p.end);
    }
    work.lastEnd = reached;
    work.worked = sum;

    const int flat = sheet.flatBreakMinutes[static_cast<std::size_t>(work.weekday)];
    if (flatBreakCounts && !codeP && flat > 0) {
        work.worked = std::max(0, sum - flat);
        work.breaksDe += flat;
        work.breaksAll += flat;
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

    // Days before `fullFrom` are read only when they are Sundays.
    void ReadDays(int readFrom, int fullFrom, int readTo);
    void DayRules(int serial);
    void LongDay(int serial, LawRule rule, int limit);
    void ShortBreaks(int serial, LawRule rule, int taken, int required);
    void DayOfRest(int serial, LawRule sunday, LawRule holiday);
    void Rest(int serial, LawRule rule);
    void WeekRules(int monday);
    void Average(int serial, LawRule rule, long long sum, int count, int limit, int weeks, int sunday);
    void FreeSundays();
};

void LawCheck::ReadDays(int readFrom, int fullFrom, int readTo)
{
    m_readFrom = readFrom;
    m_days.assign(static_cast<std::size_t>(readTo - readFrom + 1), DayWork{});
    const int storeFirst = Serial({kFirstYear, 1, 1});
    const int storeLast = Serial({kLastYear, 12, 31});
    // A year's months rarely pass a few dozen; past that the oldest reads go.
    constexpr std::size_t kMostMonths = 64;
    if (m_cache.byIndex.size() > kMostMonths)
        m_cache.byIndex.clear();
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
        DayWork& work = m_days[static_cast<std::size_t>(serial - readFrom)];
        work.weekday = WeekdayOf(serial);
        if (serial < storeFirst || serial > storeLast || (serial < fullFrom && work.weekday != 6))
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

// Rules of one day: its length, breaks, rest before it, Sundays and holidays.
void LawCheck::DayRules(int serial)
{
    const DayWork& day = Day(serial);
    if (!day.hasWork)
        return;
    const int worked = day.worked;
    if (m_law == WorkingTimeLaw::Germany) {
        LongDay(serial, LawRule::DeMax10, 600);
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
        DayOfRest(serial, LawRule::DeSunday, LawRule::DeHoliday);
    } else {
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
        ShortBreaks(serial, LawRule::AtPause, day.breaksAll, worked > 360 ? 30 : 0);
        Rest(serial, LawRule::AtRest11);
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

void LawCheck::DayOfRest(int serial, LawRule sunday, LawRule holiday)
{
    const DayWork& day = Day(serial);
    LawFigures f;
    f.workedMinutes = day.worked;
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
        if (!day.hasWork)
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

std::vector<LawFinding> LawCheck::Run()
{
    // 1. the days to read; 2. rules of each day; 3. rules of each week;
    // 4. free Sundays; 5. order.
    // The free Sundays count from the year's first; the averages need whole
    // weeks back and the week of the last day; the rest the two days before.
    const int firstMonday = m_from - WeekdayOf(m_from);
    const bool germany = m_law == WorkingTimeLaw::Germany;
    const int fullFrom = std::min(m_from - 2, firstMonday - (germany ? 23 : 16) * 7);
    const int readFrom = germany ? std::min(fullFrom, Serial({DateOf(m_from).year, 1, 1})) : fullFrom;
    const int readTo = m_to + (6 - WeekdayOf(m_to));
    ReadDays(readFrom, fullFrom, readTo);

    for (int serial = m_from; serial <= m_to; ++serial)
        DayRules(serial);
    const auto byDay = static_cast<std::ptrdiff_t>(m_findings.size());
    for (int monday = firstMonday; monday <= m_to; monday += 7)
        WeekRules(monday);
    if (m_law == WorkingTimeLaw::Germany && On(LawRule::DeSundays15))
        FreeSundays();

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
        case LawRule::DePause:
        case LawRule::AtPause:
            return worked + " Std. gearbeitet, " + duration(f.breakMinutes) + " Std. Pause, mindestens " +
                   duration(f.requiredMinutes);
        case LawRule::DeBlock6:
            return worked + " Std. ohne Pause von mindestens 15 Min. (" + Clock(finding.fromMinute) + "–" +
                   Clock(finding.toMinute) + "), höchstens 6:00";
        case LawRule::AtWeek60:
            return worked + " Std. in der Woche ab " + DateText(finding.otherDay) + " gearbeitet, höchstens 60:00";
        case LawRule::DeSunday:
            return worked + " Std. Arbeit am Sonntag (Ausnahmen nach § 10 ArbZG möglich)";
        case LawRule::DeHoliday:
            return worked + " Std. Arbeit am Feiertag (Ausnahmen nach § 10 ArbZG möglich)";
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

LawMonthSettings LawMonthSettingsOf(const TSettings& settings)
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
