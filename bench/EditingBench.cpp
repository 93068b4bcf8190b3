#include "BenchPlatform.h"
#include "CountingCanvas.h"
#include "FullMonthApp.h"
#include "app/TimeSheetApp.h"
#include "sheet/PageCanvas.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The fourth digit of 0830 in a "Von" cell: it completes the time, stores it
// and repaints the month (compute, layout, draw).
void BM_KeystrokeCommitsAndRepaints(benchmark::State& state)
{
    BenchPlatform platform;
    TimeSheetApp app(platform, RegionalFormat::German());
    SelectFirstCellOfFullMonth(app);
    for (auto _ : state) {
        app.Session().SetEditing(true);
        app.Session().SetEditBuffer(u"08:3");
        app.Session().TypeCharacter(u'0');
    }
    if (app.Session().IsEditing() || app.Document().Store().Data(2024, 3, 30, 0).time != 8.5 / 24 ||
        platform.drawn == 0) {
        state.SkipWithError("the keystroke did not commit and draw");
    }
}
BENCHMARK(BM_KeystrokeCommitsAndRepaints)->Unit(benchmark::kMicrosecond);

// The same keystroke, but each one changes the cell (08:30, 08:31, ...), so
// each commit adds an undo step to a full history, which drops its oldest.
void BM_KeystrokeCommitsIntoAFullUndoHistory(benchmark::State& state)
{
    BenchPlatform platform;
    TimeSheetApp app(platform, RegionalFormat::German());
    SelectFirstCellOfFullMonth(app);
    ChangingKeystroke keystroke(app);
    while (app.Session().History().StepCount() < UndoHistory::kMaxSteps)
        keystroke();
    for (auto _ : state)
        keystroke();
    if (app.Session().IsEditing() || app.Session().History().StepCount() != UndoHistory::kMaxSteps ||
        platform.drawn == 0) {
        state.SkipWithError("the keystroke did not commit into the history");
    }
}
BENCHMARK(BM_KeystrokeCommitsIntoAFullUndoHistory)->Unit(benchmark::kMicrosecond);

// A user with half a year behind the month: the working-time law check of
// each repaint reads the 24 weeks before it, all full.
void BM_KeystrokeAfterHalfAYearFull(benchmark::State& state)
{
    BenchPlatform platform;
    TimeSheetApp app(platform, RegionalFormat::German());
    for (int month = 9; month <= 12; ++month)
        FillFullMonth(app.Document().Store(), 2023, month);
    for (int month = 1; month <= 2; ++month)
        FillFullMonth(app.Document().Store(), 2024, month);
    SelectFirstCellOfFullMonth(app);
    ChangingKeystroke keystroke(app);
    for (auto _ : state)
        keystroke();
    if (app.Session().IsEditing() || app.Session().LawFindings().empty() || platform.drawn == 0)
        state.SkipWithError("the keystroke did not commit, check and draw");
}
BENCHMARK(BM_KeystrokeAfterHalfAYearFull)->Unit(benchmark::kMicrosecond);

}  // namespace
