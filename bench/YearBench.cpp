#include "FullMonth.h"
#include "sheet/MonthCsv.h"
#include "sheet/YearOverview.h"

#include <benchmark/benchmark.h>

namespace {

Settings BusySettings()
{
    Settings s;
    s.breaks[0] = 0.5 / 24;
    s.night.enabled = true;
    s.overtime.daily.enabled = true;
    s.overtime.holiday.enabled = true;
    s.overtime.monthly.enabled = true;
    s.overtime.deductShortfall = true;
    return s;
}

// The worst year: twelve months with every row of every day shown and filled.
const TimeStore& FullYear()
{
    static const TimeStore store = [] {
        TimeStore s;
        for (int m = 1; m <= 12; ++m)
            FillFullMonth(s, 2024, m);
        return s;
    }();
    return store;
}

// The year page must stay well under 5 ms for twelve such months.
void BM_ComputeFullYear(benchmark::State& state)
{
    const SettingsVersions settings(BusySettings());
    for (auto _ : state) {
        YearOverview overview = ComputeYear(FullYear(), settings, 2024, RegionalFormat::German());
        benchmark::DoNotOptimize(overview);
    }
}
BENCHMARK(BM_ComputeFullYear)->Unit(benchmark::kMillisecond);

void BM_CsvFullYear(benchmark::State& state)
{
    const SettingsVersions settings(BusySettings());
    for (auto _ : state) {
        std::string csv = MonthsCsv(FullYear(), settings, 2024, 1, 12);
        benchmark::DoNotOptimize(csv);
    }
}
BENCHMARK(BM_CsvFullYear)->Unit(benchmark::kMillisecond);

}  // namespace
