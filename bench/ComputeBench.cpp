#include "FullMonth.h"
#include "sheet/ComputeMonth.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

TSettings BusySettings()
{
    TSettings s;
    s.DateTimePicker2 = 0.5 / 24;
    s.DateTimePicker7 = 0.5 / 24;
    s.NachtStundenCheck = true;
    s.CheckBox1 = true;
    s.CheckBox2 = true;
    s.CheckBox3 = true;
    s.CheckBox4 = true;
    s.CheckBox5 = true;
    s.UeberAbzugCheck = true;
    s.markcheck1 = true;
    s.markcheck2 = true;
    return s;
}

void BM_ComputeFullMonth(benchmark::State& state)
{
    TimeStore store;
    FillFullMonth(store, 2024, 3);
    const TSettings settings = BusySettings();
    for (auto _ : state) {
        MonthResult result = ComputeMonth(store, settings, 2024, 3, RegionalFormat::German());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeFullMonth)->Unit(benchmark::kMicrosecond);

void BM_SumAllMonthsFullStore(benchmark::State& state)
{
    const TimeStore& store = EveryMonthFull();
    const TSettings settings = BusySettings();
    for (auto _ : state) {
        double sum = SumAllMonths(store, settings, RegionalFormat::German());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumAllMonthsFullStore)->Unit(benchmark::kMillisecond);

// What the sum would cost if it computed every month in full.
void BM_ComputeEveryMonthFullStore(benchmark::State& state)
{
    const TimeStore& store = EveryMonthFull();
    const TSettings settings = BusySettings();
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
