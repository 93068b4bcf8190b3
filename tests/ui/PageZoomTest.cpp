#include "ui/PageZoom.h"

#include "app/TimeSheetApp.h"
#include "ui/KeyEditor.h"
#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"
#include "ui/ZoomCommands.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The page on screen at every zoom, on the real window. The program runs a
// second time with QT_SCALE_FACTOR=1.5: every case holds at any device pixel
// ratio as well.
class PageZoomTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void ClicksAndThePointerFindTheCellAtEveryZoom_data();
    void ClicksAndThePointerFindTheCellAtEveryZoom();
    void PageIsDrawnAtTheResolutionOfTheScreen_data();
    void PageIsDrawnAtTheResolutionOfTheScreen();
    void KeysAndWheelZoomWithinTheirBoundsAndTheZoomIsKept();
    void KeysKeepTheCellInViewWhenZoomedIn();

private:
    std::unique_ptr<MainForm> Start();
    // Every row of the month shown, with times, a ticket and a remark: a month
    // of several pages.
    static void FillMonth(MainForm& form, int year, int month);
    static void SetZoom(MainForm& form, int percent);

    QTemporaryDir m_dir;
};

namespace {

CellRect CellOf(const TimeSheetApp& app, int column, int row)
{
    return app.Session().CellCoordinates()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)];
}

// The view pixel inside page unit `unit` at `percent`, computed apart from
// the program: units are percent / 100 pixels wide, pixels are whole.
int ViewPixel(double unit, int percent)
{
    return static_cast<int>(std::floor((unit + 0.5) * percent / 100.0));
}

// The pointer moves to `at` of the view, wherever the view is scrolled to.
void MoveTo(QWidget& view, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

}  // namespace

void PageZoomTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Our own data folder and settings store: never the user's.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void PageZoomTest::cleanup()
{
    // The zoom is kept: the next case starts at 100 % again.
    QSettings().remove(QStringLiteral("TMainForm/Zoom"));
}

std::unique_ptr<MainForm> PageZoomTest::Start()
{
    return StartActiveWindow(Answer::No);
}

void PageZoomTest::FillMonth(MainForm& form, int year, int month)
{
    form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(year, month, 1));
    TimeStore& store = form.App().Document().Store();
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < 6; ++column)
            store.MutableData(year, month, row, column) = {(6 + column * 2.5) / 24, 0, 1, 0};
        store.MutableData(year, month, row, 1).rowShown = 1;
        store.MutableTicket(year, month, row).isSet = 1;
        store.MutableTicket(year, month, row).SetText("T-" + std::to_string(row));
        store.MutableRemark(year, month, row).isSet = 1;
        store.MutableRemark(year, month, row).SetText("+125,50");
    }
    form.App().Session().RepaintPage();
}

void PageZoomTest::SetZoom(MainForm& form, int percent)
{
    auto* zoom = form.PageView()->findChild<ZoomCommands*>();
    QVERIFY(zoom);
    zoom->ZoomTo(percent, QPoint(0, 0));
    QCOMPARE(form.PageView()->Zoom().Percent(), percent);
}

void PageZoomTest::ClicksAndThePointerFindTheCellAtEveryZoom_data()
{
    QTest::addColumn<int>("percent");
    // The ends, whole factors, and factors whose units fall between pixels.
    for (const int percent : {50, 67, 90, 100, 125, 175, 200, 300})
        QTest::addRow("%d %%", percent) << percent;
}

void PageZoomTest::ClicksAndThePointerFindTheCellAtEveryZoom()
{
    QFETCH(int, percent);
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    FillMonth(*form, 2026, 3);
    const CellCoors atFull = app.Session().CellCoordinates();
    const int firstRow = app.Session().FirstRowShown() - 1;
    const int lastRow = app.Session().LastRowShown() - 1;
    SetZoom(*form, percent);
    form->PageView()->repaint();
    // The layout is the same at every zoom; only its drawing grows.
    QVERIFY(app.Session().CellCoordinates() == atFull);

    struct Cell {
        int column;
        int row;  // store row
    };
    // First and last row of the page, the last time column, both text columns.
    const std::vector<Cell> cells = {{0, firstRow}, {5, firstRow + 7}, {6, lastRow - 3}, {7, lastRow}, {3, 40}};
    for (const Cell& cell : cells) {
        const CellRect rect = CellOf(app, cell.column, cell.row);
        QVERIFY2(!rect.IsZero(), "the cell is not on the page");
        // Inside each corner, past the border the neighbours share, and the middle.
        const std::vector<QPointF> units = {{rect.Left + 3.0, rect.Top + 3.0},
                                            {rect.Right - 3.0, rect.Bottom - 3.0},
                                            {(rect.Left + rect.Right) / 2.0, (rect.Top + rect.Bottom) / 2.0}};
        for (const QPointF& unit : units) {
            const QPoint at(ViewPixel(unit.x(), percent), ViewPixel(unit.y(), percent));
            QTest::mouseClick(form->PageView(), Qt::LeftButton, {}, at);
            QCOMPARE(app.Session().CurrentColumn(), cell.column);
            QCOMPARE(app.Session().CurrentRow(), cell.row);
            MoveTo(*form->PageView(), at);
            QCOMPARE(form->PageView()->cursor().shape(), Qt::IBeamCursor);
        }
    }
    // The law check's mark of a day gives its tooltip where it is drawn.
    const auto mark = std::find_if(app.Session().LawMarkCells().begin() + 1, app.Session().LawMarkCells().end(),
                                   [](const CellRect& cell) { return !cell.IsZero(); });
    QVERIFY(mark != app.Session().LawMarkCells().end());
    const QPoint onMark(ViewPixel((mark->Left + mark->Right) / 2.0, percent),
                        ViewPixel((mark->Top + mark->Bottom) / 2.0, percent));
    QHelpEvent help(QEvent::ToolTip, onMark, form->PageView()->mapToGlobal(onMark));
    QApplication::sendEvent(form->PageView(), &help);
    // The rows' pairs overlap: the hint on that comes first, the rules after it.
    QTRY_VERIFY2(QToolTip::text().startsWith(QStringLiteral("Eingabe [DE-overlap]")) &&
                     QToolTip::text().contains(QStringLiteral("\n§ ")),
                 qPrintable(QToolTip::text()));
    QToolTip::hideText();

    // Over the computed "Std" column of a row: no cell, the arrow.
    const CellRect lastTime = CellOf(app, 5, firstRow + 1);
    const QPoint beside(ViewPixel(lastTime.Right + 6, percent), ViewPixel(lastTime.Top + 3, percent));
    MoveTo(*form->PageView(), beside);
    QCOMPARE(form->PageView()->cursor().shape(), Qt::ArrowCursor);
    form->close();
}

void PageZoomTest::PageIsDrawnAtTheResolutionOfTheScreen_data()
{
    QTest::addColumn<int>("percent");
    for (const int percent : {50, 100, 125, 150, 200, 300})
        QTest::addRow("%d %%", percent) << percent;
}

void PageZoomTest::PageIsDrawnAtTheResolutionOfTheScreen()
{
    QFETCH(int, percent);
    auto form = Start();
    QVERIFY(form);
    const TimeSheetApp& app = form->App();
    FillMonth(*form, 2026, 3);
    SetZoom(*form, percent);
    PageView* view = form->PageView();
    view->repaint();
    const QImage& image = view->Image();
    const qreal ratio = view->devicePixelRatioF();

    // One image pixel per device pixel over the whole view, the page drawn
    // at that size rather than a smaller image stretched.
    QCOMPARE(view->size(), QSize(static_cast<int>(std::ceil(app.Session().PaintBoxWidth() * percent / 100.0)),
                                 static_cast<int>(std::ceil(app.Session().PaintBoxHeight() * percent / 100.0))));
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.size(), QSize(static_cast<int>(std::ceil(view->width() * ratio)),
                                 static_cast<int>(std::ceil(view->height() * ratio))));

    // Down the "Datum" column just right of its rule: every rule between rows
    // is black and equally thick, a whole number of pixels; a stretched
    // bitmap would blur them into greys of changing width.
    const double scale = percent / 100.0 * ratio;
    const int expected = std::max(1, static_cast<int>(std::lround(scale)));
    const CellRect first = CellOf(app, 0, app.Session().FirstRowShown() - 1);
    const int x = static_cast<int>(std::floor((app.Session().TableLeft() + 2) * scale));
    std::vector<int> rules;
    int run = 0;
    for (int y = static_cast<int>(first.Top * scale) - 2; y < image.height(); ++y) {
        const QRgb pixel = image.pixel(x, y);
        const int grey = qGray(pixel);
        QVERIFY2(grey < 20 || grey > 170, qPrintable(QStringLiteral("grey %1 at y %2").arg(grey).arg(y)));
        if (grey < 20) {
            ++run;
        } else if (run > 0) {
            rules.push_back(run);
            run = 0;
        }
    }
    QVERIFY(rules.size() > 30);
    for (const int width : rules)
        QCOMPARE(width, expected);
    form->close();
}

void PageZoomTest::KeysAndWheelZoomWithinTheirBoundsAndTheZoomIsKept()
{
    auto form = Start();
    QVERIFY(form);
    FillMonth(*form, 2026, 3);
    PageView* view = form->PageView();
    QWidget* keys = form->KeyEditor();
    const auto percent = [view] { return view->Zoom().Percent(); };
    // The status line says the zoom level.
    const auto shown = [](MainForm& window) {
        const auto* level = window.findChild<QLabel*>(QStringLiteral("zoomLevel"));
        return level && level->isVisible() ? level->text() : QString();
    };
    QCOMPARE(shown(*form), QStringLiteral("100 %"));

    QTest::keyClick(keys, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(percent(), 110);
    QCOMPARE(shown(*form), QStringLiteral("110 %"));
    QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(percent(), 90);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(percent(), PageZoom::kMinPercent);
    QTest::keyClick(keys, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(percent(), 100);
    QCOMPARE(form->App().Session().IsEditing(), false);  // Ctrl+0 typed nothing

    // Two notches of Ctrl+wheel: two steps, and the page point under the
    // pointer stays under it.
    QScrollArea* area = form->PageScrollArea();
    QWidget* viewport = area->viewport();
    const QPointF pointer(viewport->width() * 0.7, viewport->height() * 0.6);
    const auto pageUnder = [&] {
        const QPoint onPage = view->mapFrom(viewport, pointer.toPoint());
        return QPointF(onPage) / (percent() / 100.0);
    };
    const QPointF before = pageUnder();
    QWheelEvent wheel(pointer, viewport->mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QCOMPARE(percent(), 125);
    const QPointF after = pageUnder();
    QVERIFY2(
        std::abs(after.x() - before.x()) <= 1 && std::abs(after.y() - before.y()) <= 1,
        qPrintable(QStringLiteral("%1,%2 became %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));

    for (int i = 0; i < 20; ++i)
        QTest::keyClick(keys, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(percent(), PageZoom::kMaxPercent);
    QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(percent(), 250);
    form->close();
    form.reset();

    // The next start shows the page as it was left.
    auto next = Start();
    QVERIFY(next);
    QCOMPARE(next->PageView()->Zoom().Percent(), 250);
    QCOMPARE(shown(*next), QStringLiteral("250 %"));
    next->close();
}

void PageZoomTest::KeysKeepTheCellInViewWhenZoomedIn()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    FillMonth(*form, 2026, 3);
    SetZoom(*form, 300);
    QScrollArea* area = form->PageScrollArea();
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    app.Session().PressOnPage(MouseButton::Left, CellOf(app, 0, 0).Left + 1, CellOf(app, 0, 0).Top + 1);
    const auto inView = [&] {
        const CellRect cell = CellOf(app, app.Session().CurrentColumn(), app.Session().CurrentRow());
        const QRect shown(
            form->PageView()->mapTo(area->viewport(), QPoint(ViewPixel(cell.Left, 300), ViewPixel(cell.Top, 300))),
            form->PageView()->mapTo(area->viewport(), QPoint(ViewPixel(cell.Right, 300), ViewPixel(cell.Bottom, 300))));
        return area->viewport()->rect().contains(shown);
    };
    for (int i = 0; i < 25; ++i) {
        QTest::keyClick(form->KeyEditor(), Qt::Key_Down);
        QVERIFY2(inView(), qPrintable(QString::number(app.Session().CurrentRow())));
    }
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(form->KeyEditor(), Qt::Key_Right);
        QVERIFY2(inView(), qPrintable(QString::number(app.Session().CurrentColumn())));
    }
    form->close();
}

QTEST_MAIN(PageZoomTest)
#include "PageZoomTest.moc"
