#include "app/TimeSheetApp.h"
#include "ui/KeyEdit.h"
#include "ui/PaintBoxView.h"
#include "ui/QtPlatform.h"
#include "ui/TMainForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

// The real window on the offscreen platform: how long from creating it to the
// first painted page, and from a key press to the repainted page.
namespace {

QApplication& App()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "WindowBench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Never the user's settings file or window placement.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// A busy month: every day with three pairs of times.
void FillMonth(TimeStore& store, int year, int month)
{
    MonthData& data = store.MutableMonth(year, month);
    for (int day = 0; day < 31; ++day) {
        auto& cells = data.data[static_cast<std::size_t>(day * kRowsPerDay)];
        for (int p = 0; p < 3; ++p) {
            cells[static_cast<std::size_t>(2 * p)] = {(6.0 + 5 * p) / 24, 0, 1, 0};
            cells[static_cast<std::size_t>(2 * p + 1)] = {(9.5 + 5 * p) / 24, 0, 1, 0};
        }
    }
}

void StartToFirstPaintedPage(benchmark::State& state)
{
    App();
    for (auto _ : state) {
        TMainForm form({}, RegionalFormat::German());
        form.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.PageView()->Image().constBits());
        state.PauseTiming();
        if (form.PageView()->Image().isNull())
            state.SkipWithError("no page was painted");
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstPaintedPage)->Unit(benchmark::kMillisecond);

void KeystrokeToRepaint(benchmark::State& state)
{
    App();
    TMainForm form({}, RegionalFormat::German());
    form.show();
    QCoreApplication::processEvents();
    const CalendarDate today = form.App().picker;
    FillMonth(form.App().store, today.year, today.month);
    // At the zoom in percent the argument names; the page is drawn that big.
    form.PageView()->SetZoom(static_cast<int>(state.range(0)));
    // The remark of the first day: every character repaints the page.
    form.App().RepaintPage();
    const CellRect& cell = form.App().cellcoors[7][1];
    const QPointF at(
        form.PageView()->Zoom().ToView(QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2)));
    QMouseEvent press(QEvent::MouseButtonPress, at, form.PageView()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form.PageView(), &press);
    QCoreApplication::processEvents();

    int typed = 0;
    for (auto _ : state) {
        // Type a letter, then take it back, so the text stays short.
        const bool back = (typed++ % 2) == 1;
        QKeyEvent key(QEvent::KeyPress, back ? Qt::Key_Backspace : Qt::Key_A, Qt::NoModifier,
                      back ? QStringLiteral("\b") : QStringLiteral("a"));
        QCoreApplication::sendEvent(form.KeyEditor(), &key);
        QCoreApplication::processEvents();
    }
    if (!form.App().isEditing)
        state.SkipWithError("the remark was not being edited");
}
BENCHMARK(KeystrokeToRepaint)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
