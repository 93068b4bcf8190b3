#include "FullDocument.h"
#include "app/TodayStatus.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

Settings RuleSettings()
{
    Settings s;
    s.breaks[4] = 0.5 / 24;
    s.overtime.daily.enabled = true;
    s.overtime.holiday.enabled = true;
    s.overtime.saturday.enabled = true;
    s.overtime.sunday.enabled = true;
    return s;
}

// What the window does once a minute: today's figures, their text and the
// reminders, on a document full in every month.
void MinuteUpdate(benchmark::State& state, const TimeStore& store)
{
    const SettingsVersions settings(RuleSettings());
    int minute = 14 * 60;
    for (auto _ : state) {
        const auto status = ComputeTodayStatus(store, settings, {{2024, 3, 15}, minute}, RegionalFormat::German());
        std::string text = TodayStatusText(*status);
        auto due = DueReminders(*status, minute, false);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(due);
        minute = 14 * 60 + (minute + 1) % 60;
    }
}

void BM_StatusLineMinuteStampedIn(benchmark::State& state)
{
    // The last row of the 15th is open since its third Von.
    static const TimeStore store = [] {
        TimeStore s = FullDocument().store;
        s.MutableData(2024, 3, kRowsPerDay * 14 + 9, 5).isSet = 0;
        return s;
    }();
    MinuteUpdate(state, store);
}
BENCHMARK(BM_StatusLineMinuteStampedIn)->Unit(benchmark::kMicrosecond);

void BM_StatusLineMinuteDayClosed(benchmark::State& state)
{
    MinuteUpdate(state, FullDocument().store);
}
BENCHMARK(BM_StatusLineMinuteDayClosed)->Unit(benchmark::kMicrosecond);

}  // namespace
