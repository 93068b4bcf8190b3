// What autosave costs the window: the document serialised after a change, for
// a store with one full month and for one with every month full, while the
// file itself (temporary file, flush to disk, rename) is written on the
// writer's thread, outside the timing; the same with the write waited for, the
// whole cost; and the keystroke that commits a time with the change hook set,
// as the window sets it.

#include "BenchPlatform.h"
#include "CountingCanvas.h"
#include "FullMonth.h"
#include "FullMonthApp.h"
#include "app/TimeSheetApp.h"
#include "persistence/DataDirectory.h"
#include "persistence/OptionsFile.h"
#include "sheet/PageCanvas.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string DataFolder()
{
    return (std::filesystem::temp_directory_path() / ("rera-bench-autosave-" + std::to_string(::getpid()))).string();
}

// `toDisk`: the timing includes waiting for the file to be written.
void Autosave(benchmark::State& state, const TimeStore& store, bool toDisk)
{
    BenchPlatform platform;
    TimeSheetApp app(platform, RegionalFormat::German());
    app.Document().Store() = store;
    app.Document().SetDataDir(DataFolder());
    for (auto _ : state) {
        app.Document().NoteChange();
        app.Document().Autosave();
        if (!toDisk)
            state.PauseTiming();
        app.Document().CollectAutosave();
        if (!toDisk)
            state.ResumeTiming();
    }
    const auto bytes = std::filesystem::file_size(app.Document().DataDir() + "/" + kOptionsFileName);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(app.Document().DataDir());
    if (platform.errors != 0)
        state.SkipWithError("autosave failed");
}

void BM_AutosaveOneFullMonth(benchmark::State& state)
{
    TimeStore store;
    FillFullMonth(store, 2024, 3);
    Autosave(state, store, false);
}
BENCHMARK(BM_AutosaveOneFullMonth)->Unit(benchmark::kMillisecond);

void BM_AutosaveEveryMonthFull(benchmark::State& state)
{
    Autosave(state, EveryMonthFull(), false);
}
BENCHMARK(BM_AutosaveEveryMonthFull)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AutosaveEveryMonthFullToDisk(benchmark::State& state)
{
    Autosave(state, EveryMonthFull(), true);
}
BENCHMARK(BM_AutosaveEveryMonthFullToDisk)->Unit(benchmark::kMillisecond)->Iterations(5);

// The fourth digit of 0830 or 0831, each one a change: commit, the change
// hook, repaint. The write itself
// never runs here; the window's timer runs it seconds later.
void BM_KeystrokeWithChangeHook(benchmark::State& state)
{
    BenchPlatform platform;
    TimeSheetApp app(platform, RegionalFormat::German());
    benchmark::IterationCount changes = 0;
    app.Document().SetOnChange([&changes] { ++changes; });
    SelectFirstCellOfFullMonth(app);
    ChangingKeystroke keystroke(app);
    for (auto _ : state)
        keystroke();
    if (changes != state.iterations())
        state.SkipWithError("every commit must reach the change hook");
}
BENCHMARK(BM_KeystrokeWithChangeHook)->Unit(benchmark::kMicrosecond);

}  // namespace
