#include "sheet/CheckWorkingTimeLaw.h"

#include "text/TextFormats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <tuple>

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
    return static_cast<int>(std::lround(std::fabs(fraction) * kMinutesPerDay)) % kMinutesPerDay;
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
    std::sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Pair& a, const Pair& b) { return a.start < b.start; });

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

class LawCheck {
public:
    LawCheck(const TimeStore& store, const LawCheckSettings& settings, WorkingTimeLaw law, int from, int to)
        : m_store(store), m_settings(settings), m_law(law), m_from(from), m_to(to)
    {
    }

    std::vector<LawFinding> Run();

private:
    const TimeStore& m_store;
    const LawCheckSettings& m_settings;
    WorkingTimeLaw m_law;
    int m_from;
    int m_to;
    int m_readFrom = 0;
    std::vector<DayWork> m_days;
    std::vector<LawFinding> m_findings;

    const DayWork& Day(int serial) const { return m_days[static_cast<std::size_t>(serial - m_readFrom)]; }
    bool On(LawRule rule) const { return m_settings.ruleEnabled[static_cast<std::size_t>(rule)]; }
    void Add(int serial, LawRule rule, std::string text, LawFigures figures)
    {
        if (On(rule))
            m_findings.push_back({DateOf(serial), rule, std::move(text), figures});
    }

    // Days before `fullFrom` are read only when they are Sundays.
    void ReadDays(int readFrom, int fullFrom, int readTo);
    void DayRules(int serial);
    void LongDay(int serial, LawRule rule, int limit);
    void ShortBreaks(int serial, LawRule rule, int taken, int required);
    void DayOfRest(int serial, LawRule sunday, LawRule holiday, std::string_view sundayNote,
                   std::string_view holidayNote);
    void Rest(int serial, LawRule rule);
    void WeekRules(int monday);
    void Average(int serial, LawRule rule, long long sum, int count, int limit, int weeks, std::string_view per,
                 int sunday);
    void FreeSundays();
};

void LawCheck::ReadDays(int readFrom, int fullFrom, int readTo)
{
    m_readFrom = readFrom;
    m_days.assign(static_cast<std::size_t>(readTo - readFrom + 1), DayWork{});
    const int storeFirst = Serial({kFirstYear, 1, 1});
    const int storeLast = Serial({kLastYear, 12, 31});
    int readYear = 0;
    int readMonth = 0;
    LawMonthSettings sheet;
    const MonthData* data = nullptr;
    for (int serial = readFrom; serial <= readTo; ++serial) {
        DayWork& work = m_days[static_cast<std::size_t>(serial - readFrom)];
        work.weekday = WeekdayOf(serial);
        if (serial < storeFirst || serial > storeLast || (serial < fullFrom && work.weekday != 6))
            continue;
        const HolidayDate date = DateOf(serial);
        if (date.year != readYear || date.month != readMonth) {
            readYear = date.year;
            readMonth = date.month;
            sheet = m_settings.monthSettings ? m_settings.monthSettings(date.year, date.month) : LawMonthSettings{};
            data = m_store.Month(date.year, date.month);
        }
        work.inStore = true;
        work.holiday = (sheet.holidayDays >> date.day & 1u) != 0;
        ReadDay(data, date.day, sheet, m_settings.flatBreakCountsAsTaken, work);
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
            Add(serial, LawRule::DeBlock6,
                Duration(stretch.end - stretch.start) + " Std. ohne Pause von mindestens 15 Min. (" +
                    Clock(stretch.start) + "–" + Clock(stretch.end) + "), höchstens 6:00",
                f);
        }
        Rest(serial, LawRule::DeRest11);
        DayOfRest(serial, LawRule::DeSunday, LawRule::DeHoliday, "Ausnahmen nach § 10 ArbZG möglich",
                  "Ausnahmen nach § 10 ArbZG möglich");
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
            Add(serial, LawRule::AtWeek60,
                Duration(before + worked) + " Std. in der Woche ab " + DateText(DateOf(monday)) +
                    " gearbeitet, höchstens 60:00",
                f);
        }
        ShortBreaks(serial, LawRule::AtPause, day.breaksAll, worked > 360 ? 30 : 0);
        Rest(serial, LawRule::AtRest11);
        DayOfRest(serial, LawRule::AtSunday, LawRule::AtHoliday, "Wochenendruhe, Ausnahmen nach dem ARG möglich",
                  "Feiertagsruhe, Ausnahmen nach dem ARG möglich");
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
    Add(serial, rule, Duration(worked) + " Std. gearbeitet, höchstens " + Duration(limit), f);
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
    Add(serial, rule,
        Duration(worked) + " Std. gearbeitet, " + Duration(taken) + " Std. Pause, mindestens " + Duration(required), f);
}

void LawCheck::DayOfRest(int serial, LawRule sunday, LawRule holiday, std::string_view sundayNote,
                         std::string_view holidayNote)
{
    const DayWork& day = Day(serial);
    LawFigures f;
    f.workedMinutes = day.worked;
    if (day.weekday == 6)
        Add(serial, sunday, Duration(day.worked) + " Std. Arbeit am Sonntag (" + std::string(sundayNote) + ")", f);
    if (day.holiday)
        Add(serial, holiday, Duration(day.worked) + " Std. Arbeit am Feiertag (" + std::string(holidayNote) + ")", f);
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
    Add(serial, rule,
        Duration(shownRest) + " Std. Ruhezeit nach Arbeitsende " + Clock(static_cast<int>(lastEnd % kMinutesPerDay)) +
            " am " + DateText(DateOf(endDay)) + ", mindestens 11:00",
        f);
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
        Average(lastWorked, LawRule::DeAvg8, sum, workdays, 480, kWeeks, "Werktag", sunday);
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
        Average(lastWorked, LawRule::AtAvg48, sum, weeks, 2880, kWeeks, "Woche", sunday);
    }
}

// `sum` minutes over `count` working days or weeks of the `weeks` weeks up to
// `sunday`, reported when above `limit` each.
void LawCheck::Average(int serial, LawRule rule, long long sum, int count, int limit, int weeks, std::string_view per,
                       int sunday)
{
    if (count == 0 || sum <= static_cast<long long>(limit) * count)
        return;
    LawFigures f;
    f.averageMinutes = CeilDiv(sum, count);
    f.limitMinutes = limit;
    f.weeks = weeks;
    Add(serial, rule,
        "im Schnitt " + Duration(*f.averageMinutes) + " Std. je " + std::string(per) + " in den " +
            std::to_string(weeks) + " Wochen bis " + DateText(DateOf(sunday)) + ", höchstens " + Duration(limit),
        f);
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
        Add(serial, LawRule::DeSundays15,
            "nur noch " + std::to_string(free) + " von " + std::to_string(sundays) + " Sonntagen im Jahr " +
                std::to_string(year) + " arbeitsfrei, mindestens 15",
            f);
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
    for (int monday = firstMonday; monday <= m_to; monday += 7)
        WeekRules(monday);
    if (m_law == WorkingTimeLaw::Germany && On(LawRule::DeSundays15))
        FreeSundays();

    std::stable_sort(m_findings.begin(), m_findings.end(), [](const LawFinding& a, const LawFinding& b) {
        const auto key = [](const LawFinding& f) { return std::tuple(f.date.year, f.date.month, f.date.day, f.rule); };
        return key(a) < key(b);
    });
    return std::move(m_findings);
}

}  // namespace

LawMonthSettings LawMonthSettingsOf(const TSettings& settings)
{
    LawMonthSettings sheet;
    for (std::size_t i = 0; i < sheet.flatBreakMinutes.size(); ++i)
        sheet.flatBreakMinutes[i] = MinuteOfDay(settings.breaks[i]);
    sheet.timeCompensation = settings.timeCompensation;
    return sheet;
}

std::uint32_t HolidayDaysOf(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own, int year,
                            int month)
{
    std::uint32_t days = 0;
    for (int position = 0; position < kHolidayCount; ++position)
        if (ticks[static_cast<std::size_t>(position)])
            for (const HolidayDate& date : HolidayEntryDates(position, year))
                if (date.month == month)
                    days |= 1u << date.day;
    for (const OwnHoliday& holiday : own)
        if (holiday.ticked)
            if (const std::optional<HolidayDate> date = OwnHolidayDate(holiday, year); date && date->month == month)
                days |= 1u << date->day;
    return days;
}

std::vector<LawFinding> CheckWorkingTimeLaw(const TimeStore& store, const LawCheckSettings& settings,
                                            WorkingTimeLaw law, HolidayDate first, HolidayDate last)
{
    if (law == WorkingTimeLaw::None)
        return {};
    const int from = std::max(Serial(first), Serial({kFirstYear, 1, 1}));
    const int to = std::min(Serial(last), Serial({kLastYear, 12, 31}));
    if (from > to)
        return {};
    return LawCheck(store, settings, law, from, to).Run();
}

std::array<int, 12> CountFindingsByMonth(const std::vector<LawFinding>& findings, int year)
{
    std::array<int, 12> counts{};
    for (const LawFinding& finding : findings)
        if (finding.date.year == year && finding.date.month >= 1 && finding.date.month <= 12)
            ++counts[static_cast<std::size_t>(finding.date.month - 1)];
    return counts;
}
