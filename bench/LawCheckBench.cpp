#include "FullMonth.h"
#include "holidays/HolidayPresets.h"
#include "sheet/CheckWorkingTimeLaw.h"

#include <benchmark/benchmark.h>

namespace {

// Full days from July 2023 on, so that the 24 weeks before 2024 are full too.
const TimeStore& FullDays()
{
    static const TimeStore store = [] {
        TimeStore s;
        for (int m = 7; m <= 12; ++m)
            FillFullMonth(s, 2023, m);
        for (int m = 1; m <= 12; ++m)
            FillFullMonth(s, 2024, m);
        return s;
    }();
    return store;
}

// Flat breaks on working days, and the holidays of a Land.
LawCheckSettings WithFlatBreaks(const char* land)
{
    LawMonthSettings sheet;
    sheet.flatBreakMinutes = {30, 30, 30, 30, 30, 0, 0};
    LawCheckSettings settings;
    const HolidayPreset* preset = FindHolidayPreset(land);
    settings.monthSettings = [sheet, preset](int year, int month) {
        LawMonthSettings withHolidays = sheet;
        withHolidays.holidayDays = HolidayDays(preset->ticks, preset->StatutoryOwnHolidays(), year, month);
        return withHolidays;
    };
    return settings;
}

// A full year must be checked in a few milliseconds.
void BM_CheckFullYear(benchmark::State& state)
{
    const auto law = static_cast<WorkingTimeLaw>(state.range(0));
    const LawCheckSettings settings = WithFlatBreaks(law == WorkingTimeLaw::Austria ? "AT" : "BY");
    std::size_t findings = 0;
    for (auto _ : state) {
        std::vector<LawFinding> found = CheckWorkingTimeLaw(FullDays(), settings, law, {2024, 1, 1}, {2024, 12, 31});
        findings = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckFullYear)
    ->Arg(static_cast<int>(WorkingTimeLaw::Germany))
    ->Arg(static_cast<int>(WorkingTimeLaw::Austria))
    ->Unit(benchmark::kMillisecond);

// What each repaint of the month page adds.
void BM_CheckFullMonth(benchmark::State& state)
{
    const LawCheckSettings settings = WithFlatBreaks("BY");
    for (auto _ : state) {
        std::vector<LawFinding> found =
            CheckWorkingTimeLaw(FullDays(), settings, WorkingTimeLaw::Germany, {2024, 12, 1}, {2024, 12, 31});
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CheckFullMonth)->Unit(benchmark::kMicrosecond);

// The same check as the page runs it on each keystroke: a kept cache, and one
// time of the month changed before each check.
void BM_CheckFullMonthAfterAKeystroke(benchmark::State& state)
{
    TimeStore store = FullDays();
    const LawCheckSettings settings = WithFlatBreaks("BY");
    LawDayCache cache;
    int minute = 0;
    for (auto _ : state) {
        store.MutableData(2024, 12, 40, 0).time = (6 * 60 + minute++ % 60) / 1440.0;
        std::vector<LawFinding> found =
            CheckWorkingTimeLaw(store, settings, WorkingTimeLaw::Germany, {2024, 12, 1}, {2024, 12, 31}, &cache);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CheckFullMonthAfterAKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
