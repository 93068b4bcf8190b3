#include "sheet/YearOverview.h"

#include "sheet/ComputeMonth.h"

#include <cassert>

YearOverview ComputeYear(const TimeStore& store, const SettingsVersions& settings, int year,
                         const RegionalFormat& format)
{
    assert(year >= kFirstYear && year <= kLastYear);
    YearOverview overview;
    overview.year = year;
    YearLine& total = overview.total;
    for (int month = 1; month <= 12; ++month) {
        const MonthResult result = ComputeMonth(store, settings.For(year, month), year, month, format);
        const MonthTotals& t = result.totals;
        YearLine& line = overview.months[static_cast<std::size_t>(month - 1)];
        line = {month,
                t.time,
                t.amount,
                result.overtimeAccount - result.carryOverHours / 24,
                result.overtimeAccount,
                t.vacationMonth,
                t.vacationLeft,
                t.sickDays,
                t.freeDays,
                t.remarkSum,
                t.nightTime};
        total.time += line.time;
        total.amount += line.amount;
        total.overtime += line.overtime;
        total.vacationMonth += line.vacationMonth;
        total.sickDays += line.sickDays;
        total.freeDays += line.freeDays;
        total.remarkSum += line.remarkSum;
        total.nightTime += line.nightTime;
        total.overtimeAccount = line.overtimeAccount;
        total.vacationLeft = line.vacationLeft;
    }
    return overview;
}
