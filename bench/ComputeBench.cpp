#include "sheet/ComputeMonth.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Every day with all ten rows shown, three pairs each, a ticket from a small
// set and a remark; every rule that costs something is switched on.
void FillMonth(TimeStore& store, int year, int month)
{
    MonthData& data = store.MutableMonth(year, month);
    for (int k = 0; k < kRowCount; ++k) {
        auto& cells = data.data[static_cast<std::size_t>(k)];
        const double starts[3] = {6, 12.5, 21};
        for (int p = 0; p < 3; ++p) {
            cells[static_cast<std::size_t>(2 * p)] = {(starts[p] + (k % 7) / 4.0) / 24, 0, 1, 0};
            cells[static_cast<std::size_t>(2 * p + 1)] = {(starts[p] + 4 + (k % 5) / 4.0) / 24, 0, 1, 0};
        }
        cells[1].rowshown = 1;
        data.data3[static_cast<std::size_t>(k)].isset = 1;
        data.data3[static_cast<std::size_t>(k)].SetText("T-" + std::to_string(k % 12));
        data.data2[static_cast<std::size_t>(k)].isset = 1;
        data.data2[static_cast<std::size_t>(k)].SetText(k % 2 ? "+12,50" : "Besprechung");
    }
}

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
    FillMonth(store, 2024, 3);
    const TSettings settings = BusySettings();
    for (auto _ : state) {
        MonthResult result = ComputeMonth(store, settings, 2024, 3, RegionalFormat::German());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeFullMonth)->Unit(benchmark::kMicrosecond);

void BM_SumAllMonthsFullStore(benchmark::State& state)
{
    TimeStore store;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            FillMonth(store, y, m);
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
    TimeStore store;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            FillMonth(store, y, m);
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
