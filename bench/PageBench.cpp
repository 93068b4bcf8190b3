// The page on screen and the all-months sum. Run:
//   build/bench/PageBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "CountingCanvas.h"
#include "FullMonth.h"
#include "sheet/ComputeMonth.h"
#include "sheet/DrawMonth.h"
#include "sheet/PageCanvas.h"
#include "ui/PageFonts.h"
#include "ui/QtPageCanvas.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Lighter than ComputeBench.cpp's function of the same name: Saturday, Sunday and holiday overtime
// and the green mark stay off, and only break 0 is set.
Settings BusySettings()
{
    Settings s;
    s.overtime.daily.enabled = true;
    s.overtime.deductShortfall = true;
    s.overtime.monthly.enabled = true;
    s.night.enabled = true;
    s.marks.blue.enabled = true;
    s.breaks[0] = 0.5 / 24;
    return s;
}

// Creates the QGuiApplication once per process and keeps it for every benchmark. argc and argv are
// static because Qt needs them valid for the application's whole lifetime.
void EnsureGuiApplication()
{
    static std::unique_ptr<QGuiApplication> app;
    if (app)
        return;
    // Falls back to the offscreen platform only when QT_QPA_PLATFORM is unset, so the benchmark
    // runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PageBench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

// PageSize fills the printer, screen and paint-box sizes through its reference arguments; the
// paint-box size is also the size of the image each repaint creates.
DrawInput ScreenInput(const TimeStore& store, const Settings& settings, int year, int month)
{
    DrawInput in;
    in.store = &store;
    in.settings = &settings;
    in.pickerYear = year;
    in.pickerMonth = month;
    PageSize(in.printerWidth, in.printerHeight, in.printerPixelsPerInch, in.screenPixelsPerInch, in.paintBoxWidth,
             in.paintBoxHeight);
    in.page = 1;
    return in;
}

// The screen repaint: a new 96-dpi A4 image, the page drawn into it.
void RepaintFullMonth(benchmark::State& state, const Settings& settings)
{
    EnsureGuiApplication();
    TimeStore store;
    FillFullMonth(store, 2024, 3);
    const DrawInput in = ScreenInput(store, settings, 2024, 3);
    for (auto _ : state) {
        // A fresh image on every round, so its allocation counts as part of the repaint's cost.
        QImage image(in.paintBoxWidth, in.paintBoxHeight, QImage::Format_RGB32);
        QtPageCanvas canvas(image, 96);
        const DrawOutput out = DrawMonthPage(canvas, in);
        benchmark::DoNotOptimize(out.monthTotalDays);
    }
}

void BM_RepaintFullMonthQImage(benchmark::State& state)
{
    RepaintFullMonth(state, BusySettings());
}
BENCHMARK(BM_RepaintFullMonthQImage)->Unit(benchmark::kMillisecond);

// The same with the page's own faces and a bold table font: every text of
// the page in a bold that may need thickening.
void BM_RepaintFullMonthBoldTableFont(benchmark::State& state)
{
    EnsureGuiApplication();
    RegisterPageFonts();
    Settings settings = BusySettings();
    // Only the table font is made bold; the other faces keep BusySettings' styles.
    settings.fonts.table.style = FontSetting::kBold;
    RepaintFullMonth(state, settings);
}
BENCHMARK(BM_RepaintFullMonthBoldTableFont)->Unit(benchmark::kMillisecond);

void BM_DrawFullMonthNoPainter(benchmark::State& state)
{
    TimeStore store;
    FillFullMonth(store, 2024, 3);
    const Settings settings = BusySettings();
    const DrawInput in = ScreenInput(store, settings, 2024, 3);
    // One canvas for all rounds: its counters keep growing across iterations, and only
    // DrawMonthPage is timed, not creating a canvas.
    CountingCanvas canvas;
    for (auto _ : state) {
        const DrawOutput out = DrawMonthPage(canvas, in);
        benchmark::DoNotOptimize(out.monthTotalDays);
    }
}
BENCHMARK(BM_DrawFullMonthNoPainter)->Unit(benchmark::kMicrosecond);

// The all-months sum over a store with every month full, by computation.
void BM_SumAllMonthsFullStore(benchmark::State& state)
{
    const TimeStore& store = EveryMonthFull();
    const SettingsVersions settings(BusySettings());
    for (auto _ : state)
        benchmark::DoNotOptimize(SumAllMonths(store, settings));
}
BENCHMARK(BM_SumAllMonthsFullStore)->Unit(benchmark::kMillisecond);

// The same sum the old way: drawing all 1,212 pages into one scratch image.
void BM_SumByDrawingAllPages(benchmark::State& state)
{
    EnsureGuiApplication();
    const TimeStore& store = EveryMonthFull();
    const Settings settings = BusySettings();
    // Only pickerYear and pickerMonth change from page to page; the sizes computed for January
    // 2000 serve every month.
    DrawInput in = ScreenInput(store, settings, 2000, 1);
    for (auto _ : state) {
        // One image per round for all 1,212 pages, so the figure is drawing rather than allocating
        // images.
        QImage image(in.paintBoxWidth, in.paintBoxHeight, QImage::Format_RGB32);
        QtPageCanvas canvas(image, 96);
        double sum = 0;
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m) {
                in.pickerYear = y;
                in.pickerMonth = m;
                // monthTotalDays is summed only so the loop has a result to keep.
                sum += DrawMonthPage(canvas, in).monthTotalDays;
            }
        benchmark::DoNotOptimize(sum);
    }
}
// Just two iterations, since each one draws all 1,212 pages.
BENCHMARK(BM_SumByDrawingAllPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
