#include "holidays/IsFeiertag.h"

#include <benchmark/benchmark.h>

// Every day of 2000 to 2100 with the default ticks: what the all-months sum
// asks when each day has one row shown.
static void BM_IsFeiertagAllDays(benchmark::State& state)
{
    const auto ticks = DefaultHolidayTicks();
    for (auto _ : state) {
        int holidays = 0;
        for (int year = 2000; year <= 2100; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= GetMonthDays(year, static_cast<std::uint8_t>(month)); ++day)
                    holidays += IsFeiertag(ticks, static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                           static_cast<std::uint16_t>(day));
        benchmark::DoNotOptimize(holidays);
    }
}
BENCHMARK(BM_IsFeiertagAllDays)->Unit(benchmark::kMillisecond);
