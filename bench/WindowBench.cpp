// The real window on the offscreen platform, on a full month (every row of
// every day with three pairs, a ticket and a remark): the start to the first
// painted page, a keystroke to its pixels, scrolling and a month change. Each
// figure is the median of several repetitions. Run:
//   build/bench/WindowBench
#include "FullMonth.h"
#include "app/TimeSheetApp.h"
#include "ui/GermanTranslations.h"
#include "ui/KeyEditor.h"
#include "ui/MainForm.h"
#include "ui/PageView.h"
#if __has_include("ui/SingleInstance.h")
#include "ui/SingleInstance.h"
#define RERA_BENCH_HAS_SINGLE_INSTANCE 1
#endif
#if __has_include("ui/PageZoom.h")
#define RERA_BENCH_HAS_ZOOM 1
#endif

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace {

constexpr int kRepetitions = 7;

// The month typed into, and the one after it, both full.
constexpr int kYear = 2024;
constexpr int kMonth = 3;

QTemporaryDir* g_home = nullptr;

QWidget* Child(QWidget& form, const char* name)
{
    return form.findChild<QWidget*>(QString::fromLatin1(name));
}

PageView& View(QWidget& form)
{
    return *static_cast<PageView*>(Child(form, "PaintBox1"));
}

// Runs the events the window has waiting: its repaints above all.
void Settle()
{
    QCoreApplication::processEvents();
}

void SendKey(QWidget& form, char16_t c)
{
    const QString text(QChar{c});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(Child(form, "keyedit"), &press);
    Settle();
}

// Whether the window has typing not yet stored (older builds call it "inedit").
template <typename App>
bool Editing(const App& app)
{
    if constexpr (requires { app.Session().IsEditing(); })
        return app.Session().IsEditing();
    else if constexpr (requires { app.isEditing; })
        return app.isEditing;
    else
        return app.inedit;
}

void ShowMonth(QWidget& form, int year, int month)
{
    static_cast<QDateEdit*>(Child(form, "DateTimePicker1"))->setDate(QDate(year, month, 4));
    Settle();
}

// The window with the full months shown, "Von" of 4 March current, at
// `percent` zoom.
std::unique_ptr<MainForm> OpenFullMonth(int percent)
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    form->resize(900, 1000);
    form->show();
    Settle();
#ifdef RERA_BENCH_HAS_ZOOM
    View(*form).SetZoom(percent);
#else
    if (percent != 100)
        return nullptr;
#endif
    ShowMonth(*form, kYear, kMonth);
    const CellRect& cell = form->App().Session().CellCoordinates()[0][31];
    const QPoint at((cell.Left + cell.Right) / 2 * percent / 100, (cell.Top + cell.Bottom) / 2 * percent / 100);
    QMouseEvent press(QEvent::MouseButtonPress, at, View(*form).mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&View(*form), &press);
    Settle();
    return form;
}

// From nothing to the window with its first page painted, as the program
// starts: translations, the claim of the data folder and its socket, the
// window reading "options.dat" (a year of full months), the first paint.
void StartToFirstPaintedPage(benchmark::State& state)
{
    for (auto _ : state) {
        InstallGermanTranslations(*qApp);
#ifdef RERA_BENCH_HAS_SINGLE_INSTANCE
        SingleInstance instance(g_home->filePath(QStringLiteral("data/PELVORN/Rerareraveded")));
        if (!instance.Claim())
            state.SkipWithError("the data folder is held");
#endif
        MainForm form({}, RegionalFormat::German());
        form.show();
        for (int i = 0; i < 100 && View(form).Image().isNull(); ++i)
            Settle();
        Settle();
        state.PauseTiming();
        if (View(form).Image().isNull())
            state.SkipWithError("no page was painted");
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstPaintedPage)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// The fourth digit of a time in "Von" of 4 March: it stores 08:30 or 08:31
// (each keystroke changes the cell), and the row, the day's sums, the totals
// and the summary change with it. Timed from the key to the repainted window.
void KeystrokeToPixels(benchmark::State& state)
{
    auto form = OpenFullMonth(static_cast<int>(state.range(0)));
    if (!form) {
        state.SkipWithError("this build has no zoom");
        return;
    }
    char16_t last = u'1';
    for (auto _ : state) {
        state.PauseTiming();
        SendKey(*form, u'0');
        SendKey(*form, u'8');
        SendKey(*form, u'3');
        last = last == u'0' ? u'1' : u'0';
        state.ResumeTiming();
        SendKey(*form, last);
    }
    if (Editing(form->App()) ||
        form->App().Document().Store().Data(kYear, kMonth, 30, 0).time != (8.5 + (last - u'0') / 60.0) / 24)
        state.SkipWithError("the keystroke did not store the time");
}
BENCHMARK(KeystrokeToPixels)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// A letter typed into the remark of 4 March, then taken back: the buffer
// changes, nothing is stored.
void TypingARemark(benchmark::State& state)
{
    auto form = OpenFullMonth(100);
    const CellRect& cell = form->App().Session().CellCoordinates()[7][31];
    const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, View(*form).mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&View(*form), &press);
    Settle();
    int typed = 0;
    for (auto _ : state)
        SendKey(*form, (typed++ % 2) == 0 ? u'a' : u'\b');
    if (!Editing(form->App()))
        state.SkipWithError("the remark was not being edited");
}
BENCHMARK(TypingARemark)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// The page scrolled by a third of the view and back, to the pixels.
void Scroll(benchmark::State& state)
{
    auto form = OpenFullMonth(static_cast<int>(state.range(0)));
    if (!form) {
        state.SkipWithError("this build has no zoom");
        return;
    }
    QScrollBar* bar = static_cast<QScrollArea*>(Child(*form, "ScrollBox1"))->verticalScrollBar();
    const int step = bar->pageStep() / 3;
    bar->setValue(0);
    Settle();
    int scrolled = 0;
    for (auto _ : state) {
        bar->setValue((scrolled++ % 2) == 0 ? step : 0);
        Settle();
    }
    if (step <= 0 || bar->maximum() < step)
        state.SkipWithError("the page does not scroll");
}
BENCHMARK(Scroll)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// "Nächster Monat" and "Vorheriger Monat" in turn, between two full months.
void MonthChange(benchmark::State& state)
{
    auto form = OpenFullMonth(100);
    auto* next = static_cast<QPushButton*>(Child(*form, "BitBtn4"));
    auto* back = static_cast<QPushButton*>(Child(*form, "BitBtn3"));
    int changed = 0;
    for (auto _ : state) {
        ((changed++ % 2) == 0 ? next : back)->click();
        Settle();
    }
    if (form->App().Session().Picker().month != kMonth + changed % 2)
        state.SkipWithError("the month did not change");
}
BENCHMARK(MonthChange)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// "options.dat" of a user a year into the program: every month of the last
// twelve full, and the months typed into.
void WriteOptionsFile()
{
    MainForm form({}, RegionalFormat::German());
    TimeStore& store = form.App().Document().Store();
    const QDate today = QDate::currentDate();
    for (int back = 0; back < 12; ++back) {
        const QDate month = today.addMonths(-back);
        FillFullMonth(store, month.year(), month.month());
    }
    FillFullMonth(store, kYear, kMonth);
    FillFullMonth(store, kYear, kMonth + 1);
    form.App().Document().SaveOptions();
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    g_home = &home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never the user's settings file, window placement or socket.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toLocal8Bit());
    // The window lives and goes inside the application's lifetime.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // The offscreen platform's notes on every window would drown the table.
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    WriteOptionsFile();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
