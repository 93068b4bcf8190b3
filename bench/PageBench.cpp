// The page on screen and the all-months sum. Run:
//   build/bench/PageBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "CountingCanvas.h"
#include "sheet/ComputeMonth.h"
#include "sheet/DrawMonth.h"
#include "sheet/PageCanvas.h"
#include "ui/QtPageCanvas.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Every row of the month shown, all three pairs set, a ticket and a remark.
void FillMonth(TimeStore& store, int year, int month)
{
    MonthData& m = store.MutableMonth(year, month);
    for (int k = 0; k < kRowCount; ++k) {
        const auto row = static_cast<std::size_t>(k);
        const double base = (6 + k % 3) / 24.0;
        for (int c = 0; c < kTimeColumns; ++c)
            m.data[row][static_cast<std::size_t>(c)] = {base + c * 1.5 / 24, 0, 1, 0};
        m.data[row][1].rowshown = 1;
        m.data3[row].isset = 1;
        m.data3[row].SetText("T-" + std::to_string(k % 17));
        m.data2[row].isset = 1;
        m.data2[row].SetText(k % 2 == 0 ? "+12,50" : "Besprechung");
    }
    store.SetUeberdata(year, month, 3.5);
}

TSettings BusySettings()
{
    TSettings s;
    s.CheckBox1 = true;
    s.UeberAbzugCheck = true;
    s.CheckBox3 = true;
    s.NachtStundenCheck = true;
    s.markcheck1 = true;
    s.DateTimePicker2 = 0.5 / 24;
    return s;
}

void EnsureGuiApplication()
{
    static std::unique_ptr<QGuiApplication> app;
    if (app)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PageBench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

DrawInput ScreenInput(const TimeStore& store, const TSettings& settings, int year, int month)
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

struct FullStore {
    TimeStore store;
    FullStore()
    {
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m)
                FillMonth(store, y, m);
    }
};

const TimeStore& EveryMonthFull()
{
    static FullStore full;
    return full.store;
}

// The screen repaint: a new 96-dpi A4 image, the page drawn into it.
void BM_RepaintFullMonthQImage(benchmark::State& state)
{
    EnsureGuiApplication();
    TimeStore store;
    FillMonth(store, 2024, 3);
    const TSettings settings = BusySettings();
    const DrawInput in = ScreenInput(store, settings, 2024, 3);
    for (auto _ : state) {
        QImage image(in.paintBoxWidth, in.paintBoxHeight, QImage::Format_RGB32);
        QtPageCanvas canvas(image, 96);
        const DrawOutput out = DrawMonthPage(canvas, in);
        benchmark::DoNotOptimize(out.globalgeszeit);
    }
}
BENCHMARK(BM_RepaintFullMonthQImage)->Unit(benchmark::kMillisecond);

void BM_DrawFullMonthNoPainter(benchmark::State& state)
{
    TimeStore store;
    FillMonth(store, 2024, 3);
    const TSettings settings = BusySettings();
    const DrawInput in = ScreenInput(store, settings, 2024, 3);
    CountingCanvas canvas;
    for (auto _ : state) {
        const DrawOutput out = DrawMonthPage(canvas, in);
        benchmark::DoNotOptimize(out.globalgeszeit);
    }
}
BENCHMARK(BM_DrawFullMonthNoPainter)->Unit(benchmark::kMicrosecond);

// The all-months sum over a store with every month full, by computation.
void BM_SumAllMonthsFullStore(benchmark::State& state)
{
    const TimeStore& store = EveryMonthFull();
    const TSettings settings = BusySettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(SumAllMonths(store, settings, RegionalFormat::German()));
}
BENCHMARK(BM_SumAllMonthsFullStore)->Unit(benchmark::kMillisecond);

// The same sum the old way: drawing all 1,212 pages into one scratch image.
void BM_SumByDrawingAllPages(benchmark::State& state)
{
    EnsureGuiApplication();
    const TimeStore& store = EveryMonthFull();
    const TSettings settings = BusySettings();
    DrawInput in = ScreenInput(store, settings, 2000, 1);
    for (auto _ : state) {
        QImage image(in.paintBoxWidth, in.paintBoxHeight, QImage::Format_RGB32);
        QtPageCanvas canvas(image, 96);
        double sum = 0;
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m) {
                in.pickerYear = y;
                in.pickerMonth = m;
                sum += DrawMonthPage(canvas, in).globalgeszeit;
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumByDrawingAllPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
