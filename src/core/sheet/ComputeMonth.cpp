#include "sheet/ComputeMonth.h"

#include "holidays/IsFeiertag.h"
#include "holidays/OwnHoliday.h"
#include "sheet/RemarkNumber.h"
#include "text/TextFormats.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using RowCells = std::array<TimeCell, kTimeColumns>;

// The value minus its whole days; the sign stays.
double WithoutWholeDays(double value)
{
    return value - std::trunc(value);
}

// What the rows read of the settings, taken once per month.
struct RowRules {
    const Settings& s;
    std::array<double, 7> breaks{};  // time of day, Monday first
    double nightStart = 0;
    double nightEnd = 0;

    explicit RowRules(const Settings& settings)
        : s(settings),
          breaks{WithoutWholeDays(settings.breaks[0]), WithoutWholeDays(settings.breaks[1]),
                 WithoutWholeDays(settings.breaks[2]), WithoutWholeDays(settings.breaks[3]),
                 WithoutWholeDays(settings.breaks[4]), WithoutWholeDays(settings.breaks[5]),
                 WithoutWholeDays(settings.breaks[6])},
          nightStart(WithoutWholeDays(settings.night.start)),
          nightEnd(WithoutWholeDays(settings.night.end))
    {
    }
};

double DayFactor(const Settings& s, int dayState)
{
    switch (dayState) {
        case kHoliday:
            return s.pay.holidayFactor;
        case kSaturday:
            return s.pay.saturdayFactor;
        case kSunday:
            return s.pay.sundayFactor;
        default:
            return 1.0;
    }
}

// Overlap of the piece [s, e] with the window [a, b]; never negative for s <= e.
double Overlap(double s, double e, double a, double b)
{
    const double s2 = s >= a ? s : std::min(a, e);
    const double e2 = e <= b ? e : std::max(b, s2);
    return e2 - s2;
}

// Night time of one pair in days: its pieces (split at midnight when it runs
// over it) against the night windows (split likewise).
double PairNightTime(double von, double bis, double start, double end)
{
    von = WithoutWholeDays(von);
    bis = WithoutWholeDays(bis);
    std::array<std::array<double, 2>, 2> pieces{};
    int pieceCount = 0;
    if (von > bis) {
        pieces[0] = {von, 1.0};
        pieces[1] = {0.0, bis};
        pieceCount = 2;
    } else {
        pieces[0] = {von, bis};
        pieceCount = 1;
    }
    std::array<std::array<double, 2>, 2> windows{};
    int windowCount = 0;
    if (start > end) {
        windows[0] = {start, 1.0};
        windows[1] = {0.0, end};
        windowCount = 2;
    } else {
        windows[0] = {start, end};
        windowCount = 1;
    }
    double night = 0;
    for (int p = 0; p < pieceCount; ++p)
        for (int w = 0; w < windowCount; ++w)
            night += Overlap(pieces[static_cast<std::size_t>(p)][0], pieces[static_cast<std::size_t>(p)][1],
                             windows[static_cast<std::size_t>(w)][0], windows[static_cast<std::size_t>(w)][1]);
    return night;
}

// Times are sums of minute fractions of a day, which binary doubles hold only
// approximately: a row of exactly 8:00 made of two pairs may come out a few
// 1e-15 hours above 8. Beyond a threshold means beyond it by more than this.
constexpr double kHourTolerance = 1e-9;

bool AboveHours(double hours, double threshold)
{
    return hours - threshold > kHourTolerance;
}

struct Rule {
    double threshold = 0;  // hours
    double factor = 1;
};

// Premium rule: a holiday or Sunday without a rule of its own gets no premium.
std::optional<Rule> PremiumRule(const Settings& s, int dayState)
{
    if (dayState == kSaturday && s.overtime.saturday.enabled)
        return Rule{s.overtime.saturday.thresholdHours, s.overtime.saturday.factor};
    if (dayState == kSunday && s.overtime.sunday.enabled)
        return Rule{s.overtime.sunday.thresholdHours, s.overtime.sunday.factor};
    if (dayState == kHoliday || dayState == kSunday) {
        if (s.overtime.holiday.enabled)
            return Rule{s.overtime.holiday.thresholdHours, s.overtime.holiday.factor};
        return std::nullopt;
    }
    if (s.overtime.daily.enabled)
        return Rule{s.overtime.daily.thresholdHours, s.overtime.daily.factor};
    return std::nullopt;
}

}  // namespace

std::optional<double> OvertimeThreshold(const Settings& s, int dayState)
{
    if (s.overtime.saturday.enabled && dayState == kSaturday)
        return s.overtime.saturday.thresholdHours;
    if (s.overtime.sunday.enabled && dayState == kSunday)
        return s.overtime.sunday.thresholdHours;
    if (s.overtime.holiday.enabled && (dayState == kHoliday || dayState == kSunday))
        return s.overtime.holiday.thresholdHours;
    if (s.overtime.daily.enabled)
        return s.overtime.daily.thresholdHours;
    return std::nullopt;
}

namespace {

struct RowCore {
    double time = 0;    // days, after the break, clamped at 0
    double amount = 0;  // premium included
    double factor = 1;
    double nightTime = 0;  // days
};

// The hours rules of one row, in their order:
//   1 start at zero  2 day factor  3 pairs (span, night, amount, time)
//   4 U/K/F hours  5 time before the break  6 break  7 amount shrinks with
//   the break  8 premium  9 clamp.
// The time depends on the cells and the weekday only, never on the day state
// or a factor; kWithAmount false leaves out what only the amount needs, which
// is what the sum over all months wants.
template <bool kWithAmount>
RowCore ComputeRowCore(const RowCells& cells, int weekday, int dayState, const RowRules& rules)
{
    const Settings& s = rules.s;
    // 1
    RowCore row;
    double time = 0;
    double amount = 0;
    // 2
    const double factor = kWithAmount ? DayFactor(s, dayState) : 1.0;
    row.factor = factor;

    if (cells[0].code == kCodeTime) {
        // 3
        const double shift[3] = {s.pay.shift1Factor, s.pay.shift2Factor, s.pay.shift3Factor};
        const bool nightRule =
            kWithAmount && s.night.enabled && !(s.night.notOnHolidays && (dayState == kHoliday || dayState == kSunday));
        for (int i = 0; i < 3; ++i) {
            const TimeCell& von = cells[static_cast<std::size_t>(2 * i)];
            const TimeCell& bis = cells[static_cast<std::size_t>(2 * i + 1)];
            double span = 0;
            double nightFactor = 1.0;
            if (von.isSet && bis.isSet) {
                // Whatever code the cells carry, their stored times count. A
                // pair ending before it starts runs over midnight; equal
                // times give 0, not a whole day.
                span = bis.time - von.time;
                if (bis.time < von.time)
                    span = span + 24;
                span = std::fabs(span - std::trunc(span));
                if (nightRule && span != 0) {
                    const double night = PairNightTime(von.time, bis.time, rules.nightStart, rules.nightEnd);
                    nightFactor = (s.night.factor - 1) * night / span + 1;
                    row.nightTime += night;
                }
            }
            if constexpr (kWithAmount)
                amount = amount + s.pay.hourlyWage * (24 * span * factor) * shift[i] * nightFactor;
            if (s.timeCompensation && i == 2) {
                // Pair 3 is paid above but not counted: cell 5 then holds a
                // time to take off the day.
                time = time - cells[5].time;
                if (time < 0)
                    time = 0;
            } else {
                time = time + span;
            }
        }
    } else {
        // 4
        switch (cells[0].code) {
            case kCodeVacation:
                time += s.pay.vacationDayHours / 24;
                break;
            case kCodeSick:
                time += s.pay.sickDayHours / 24;
                break;
            case kCodeDayOff:
                time += s.pay.freeDayHours / 24;
                break;
            default:
                break;
        }
        if constexpr (kWithAmount)
            amount = s.pay.hourlyWage * 24 * time * factor;
    }

    // 5
    const double beforeBreak = std::fabs(time - std::trunc(time));
    // 6
    const std::int32_t c5 = cells[5].code;
    const bool exempt = c5 == kCodeNoBreak || c5 == kCodeVacation || c5 == kCodeSick;
    if (!exempt)
        time = beforeBreak - rules.breaks[static_cast<std::size_t>(weekday)];
    // 7: an exempt row keeps its whole days, so only the deducted part may
    // shrink the amount; scaling it by time over the day fraction would
    // multiply the pay of a row of 24 hours or more.
    if constexpr (kWithAmount) {
        if (beforeBreak != 0 && !(exempt && std::trunc(time) != 0))
            amount = amount * std::max(time, 0.0) / beforeBreak;
        // 8
        if (time > 0) {
            if (const auto rule = PremiumRule(s, dayState)) {
                const double hours = 24 * time;
                if (AboveHours(hours, rule->threshold)) {
                    const double rate = amount / hours;
                    amount = amount + (rule->factor - 1) * (hours - rule->threshold) * rate;
                }
            }
        }
    }
    // 9
    if (time < 0)
        time = 0;
    row.time = time;
    row.amount = amount;
    return row;
}

TimeMark MarkOf(const Settings& s, double time)
{
    // The tolerance of a minute fraction goes onto the hours: a day of
    // exactly marks.blue.hours hours is marked.
    const double hours = 24 * time + 1.0 / 1440;
    TimeMark mark = TimeMark::None;
    if (s.marks.blue.enabled && s.marks.blue.hours <= hours)
        mark = TimeMark::Blue;
    if (s.marks.green.enabled && s.marks.green.hours <= hours)
        mark = TimeMark::Green;
    return mark;
}

// The overtime of one row: threshold, then the deduction cases.
void ApplyOvertime(RowResult& row, std::int32_t c5, const Settings& s, const RegionalFormat& format)
{
    const auto threshold = OvertimeThreshold(s, row.dayState);
    if (!threshold)
        return;
    const double hours = 24 * row.time;
    const double delta = row.time - *threshold / 24;
    if (AboveHours(hours, *threshold)) {
        row.hasOvertime = true;
        row.overtime = delta;
        row.overtimeText = FormatTimeOfDay(delta, format);
    } else if (s.overtime.deductShortfall && ((row.time != 0 && c5 == kCodeTime) || c5 == kCodeOvertimeTimeOff)) {
        row.hasOvertime = true;
        row.overtime = delta;
        row.overtimeText = "-" + FormatTimeOfDay(delta, format);
    } else if (s.overtime.deductShortfall && row.time != 0 && c5 == kCodeDeductionAsOvertime) {
        row.hasOvertime = true;
        row.overtime = row.time;
        row.overtimeText = FormatTimeOfDay(row.time, format);
    }
}

struct DayCounts {
    double vacation = 0;  // days
    int sick = 0;
    int freeDays = 0;
};

// U in cell 0 is a vacation day, H in cell 5 half of one; every row of the
// month's days counts, shown or not.
DayCounts CountDays(const TimeStore& store, int year, int month)
{
    DayCounts counts;
    const MonthData* data = store.Month(year, month);
    if (!data)
        return counts;
    const int rows = kRowsPerDay * GetMonthDays(year, static_cast<std::uint8_t>(month));
    for (int k = 0; k < rows; ++k) {
        const RowCells& cells = data->data[static_cast<std::size_t>(k)];
        if (cells[0].code == kCodeVacation)
            counts.vacation += 1;
        if (cells[5].code == kCodeHalfVacation)
            counts.vacation += 0.5;
        if (cells[0].code == kCodeSick)
            ++counts.sick;
        if (cells[0].code == kCodeDayOff)
            ++counts.freeDays;
    }
    return counts;
}

int ClampYear(int year)
{
    return std::clamp(year, kFirstYear, kLastYear);
}

// `holidays` as HolidayDays gives them for the month.
int StateOfDay(std::uint32_t holidays, int day, int weekday)
{
    if (day >= 0 && day < 32 && (holidays >> day & 1u) != 0)
        return kHoliday;
    switch (weekday) {
        case 5:
            return kSaturday;
        case 6:
            return kSunday;
        default:
            return kWorkingDay;
    }
}

}  // namespace

int GetDayState(const Settings& settings, int year, int month, int day)
{
    return StateOfDay(HolidayDays(settings.holidayTicks, settings.ownHolidays, year, month), day,
                      WeekdayIndex(year, month, day));
}

// Outline: 1 vacation, sick and free counts; 2 the account starts at the
// carry-over; 3 each shown row: hours rules, marking, overtime, tickets,
// remarks, sums; 4 the monthly rule on the month's hours.
MonthResult ComputeMonth(const TimeStore& store, const Settings& settings, int year, int month,
                         const RegionalFormat& format)
{
    assert(month >= 1 && month <= 12);
    year = ClampYear(year);
    const RowRules rules(settings);

    MonthResult result;
    result.year = year;
    result.month = month;
    result.days = GetMonthDays(year, static_cast<std::uint8_t>(month));
    MonthTotals& totals = result.totals;

    // 1: vacation before this month and in the whole year; sick and free days
    // of this month.
    for (int m = 1; m <= 12; ++m) {
        const DayCounts counts = CountDays(store, year, m);
        if (m < month)
            totals.vacationBefore += counts.vacation;
        if (m == month) {
            totals.vacationMonth = counts.vacation;
            totals.sickDays = counts.sick;
            totals.freeDays = counts.freeDays;
        }
        totals.vacationYear += counts.vacation;
    }
    totals.vacationLeft = settings.vacationDaysPerYear - totals.vacationYear;

    // 2: the carry-over is in hours, the account in days.
    result.carryOverHours = store.CarryOverHours(year, month);
    result.overtimeAccount = result.carryOverHours / 24;

    // 3: a month never written reads as zeros.
    const MonthData* data = store.Month(year, month);
    static const MonthData kEmpty{};
    const MonthData& cells = data ? *data : kEmpty;
    const int rowCount = kRowsPerDay * result.days;

    int shown = 0;
    for (int k = 0; k < rowCount; ++k)
        shown += IsRowShown(data, k) ? 1 : 0;
    result.rows.reserve(static_cast<std::size_t>(shown));

    const std::uint32_t holidays = HolidayDays(settings.holidayTicks, settings.ownHolidays, year, month);
    int weekday = 0;
    int dayState = kWorkingDay;
    for (int k = 0; k < rowCount; ++k) {
        if (!IsRowShown(data, k))
            continue;
        const int day = k / kRowsPerDay + 1;
        if (k % kRowsPerDay == 0) {
            weekday = WeekdayIndex(year, month, day);
            dayState = StateOfDay(holidays, day, weekday);
        }
        const auto index = static_cast<std::size_t>(k);
        const RowCells& rowCells = cells.data[index];
        const RowCore core = ComputeRowCore<true>(rowCells, weekday, dayState, rules);

        RowResult& row = result.rows.emplace_back();
        row.row = k;
        row.day = day;
        row.weekday = weekday;
        row.dayState = dayState;
        row.time = core.time;
        row.factor = core.factor;
        row.amount = core.amount;
        row.nightTime = core.nightTime;
        row.mark = MarkOf(settings, core.time);
        totals.nightTime += core.nightTime;
        totals.time += core.time;

        ApplyOvertime(row, rowCells[5].code, settings, format);
        if (row.hasOvertime)
            result.overtimeAccount += row.overtime;

        const TextCell& ticket = cells.tickets[index];
        if (ticket.isSet && !ticket.Text().empty()) {
            const std::string_view name = ticket.Text();
            const auto it = std::find_if(result.tickets.begin(), result.tickets.end(),
                                         [name](const TicketTotal& t) { return t.name == name; });
            if (it != result.tickets.end())
                it->time += core.time;
            else
                result.tickets.push_back({std::string(name), core.time});
        }

        const TextCell& remark = cells.remarks[index];
        if (remark.isSet) {
            if (const auto number = ParseRemarkNumber(remark.Text(), format.decimalSeparator))
                totals.remarkSum += *number;
        }
        totals.amount += core.amount;
    }

    // 4: the monthly rule pays an amount per hour above overtime.monthly.thresholdHours.
    const double monthHours = 24 * totals.time;
    if (settings.overtime.monthly.enabled && AboveHours(monthHours, settings.overtime.monthly.thresholdHours)) {
        totals.monthlyRuleFired = true;
        totals.monthlyExcessHours = monthHours - settings.overtime.monthly.thresholdHours;
        totals.monthlyPremium = settings.overtime.monthly.amountPerHour * totals.monthlyExcessHours;
        totals.amount += totals.monthlyPremium;
    }
    return result;
}

double SumAllMonths(const TimeStore& store, const SettingsVersions& settings)
{
    std::vector<RowRules> versionRules;
    versionRules.reserve(settings.Count());
    for (const SettingsVersions::Version& version : settings.All())
        versionRules.emplace_back(version.settings);
    double sum = 0;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // A month never written has only empty first rows, each of time
            // 0, so its month time is +0 and adding it changes nothing.
            const MonthData* data = store.Month(year, month);
            if (!data)
                continue;
            const RowRules& rules = versionRules[settings.IndexFor(year, month)];
            const int rowCount = kRowsPerDay * GetMonthDays(year, static_cast<std::uint8_t>(month));
            double monthTime = 0;
            int weekday = 0;
            for (int k = 0; k < rowCount; ++k) {
                if (k % kRowsPerDay == 0)
                    weekday = WeekdayIndex(year, month, k / kRowsPerDay + 1);
                if (!IsRowShown(data, k))
                    continue;
                monthTime +=
                    ComputeRowCore<false>(data->data[static_cast<std::size_t>(k)], weekday, kWorkingDay, rules).time;
            }
            sum = sum + monthTime;
        }
    }
    return sum;
}
