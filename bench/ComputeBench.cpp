/*
 * Times the month computation with many switches on: one full month, the all-months sum over a
 * store where every month is full, and, for comparison, the same total got by computing each of
 * the 1,212 months of 2000 to 2100 in full.
 */
#include "FullMonth.h"
#include "sheet/ComputeMonth.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 0.5 / 24 is half an hour as a fraction of a day, the unit the stored times use; breaks are set
// at indices 0 and 5 only.
Settings BusySettings()
{
    Settings s;
    s.breaks[0] = 0.5 / 24;
    s.breaks[5] = 0.5 / 24;
    s.night.enabled = true;
    s.overtime.daily.enabled = true;
    s.overtime.holiday.enabled = true;
    s.overtime.monthly.enabled = true;
    s.overtime.saturday.enabled = true;
    s.overtime.sunday.enabled = true;
    s.overtime.deductShortfall = true;
    s.marks.blue.enabled = true;
    s.marks.green.enabled = true;
    return s;
}

void BM_ComputeFullMonth(benchmark::State& state)
{
    TimeStore store;
    FillFullMonth(store, 2024, 3);
    const Settings settings = BusySettings();
    for (auto _ : state) {
        MonthResult result = ComputeMonth(store, settings, 2024, 3, RegionalFormat::German());
        // Keeps the result alive so the compiler cannot drop the call.
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeFullMonth)->Unit(benchmark::kMicrosecond);

void BM_SumAllMonthsFullStore(benchmark::State& state)
{
    const TimeStore& store = EveryMonthFull();
    // The sum takes SettingsVersions rather than one Settings; building it from BusySettings gives
    // both benchmarks the same switches.
    const SettingsVersions versions(BusySettings());
    for (auto _ : state) {
        double sum = SumAllMonths(store, versions);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumAllMonthsFullStore)->Unit(benchmark::kMillisecond);

// What the sum would cost if it computed every month in full.
void BM_ComputeEveryMonthFullStore(benchmark::State& state)
{
    const TimeStore& store = EveryMonthFull();
    const Settings settings = BusySettings();
    for (auto _ : state) {
        double sum = 0;
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m)
                sum += ComputeMonth(store, settings, y, m, RegionalFormat::German()).totals.time;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ComputeEveryMonthFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
