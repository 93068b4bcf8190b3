/*
 * Checks that redrawing only the changed part of the page after an edit gives exactly the pixels
 * of a full redraw. Each data row pairs a zoom of 100 or 150 % with one edit on a busy March 2024
 * that also holds April. The test function loads that month and draws it, applies the edit, then
 * keeps the image and the redrawn region. It then forgets the shown page and draws it whole for
 * the comparison. Rows marked small also require the redrawn region to stay under a third of the
 * view's height.
 */
#include "app/TimeSheetApp.h"
#include "support/BusyMonth.h"
#include "ui/MainForm.h"
#include "ui/PageView.h"

#include <QDateEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cstddef>
#include <functional>
#include <memory>

// The page redrawn only where it changed must show the very pixels of the
// page drawn whole. Runs again with QT_SCALE_FACTOR=1.5.
class PartialRepaintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void EveryEditLooksAsTheWholePageDrawnAnew_data();
    void EveryEditLooksAsTheWholePageDrawnAnew();

private:
    // Holds the data and config folders for the whole run; initTestCase points the environment at
    // it before any window starts.
    QTemporaryDir m_dir;
};

namespace {

using Edit = std::function<void(MainForm&)>;

constexpr int kYear = 2024;
constexpr int kMonth = 3;

// Store row of the first row of a day.
int FirstRowOf(int day)
{
    // Day 1 starts at store row 0; day 4 starts at 3 * kRowsPerDay.
    return kRowsPerDay * (day - 1);
}

// Types `keys`; "\n" presses Return, "\b" Delete.
void Type(MainForm& form, const char* keys)
{
    QWidget* keyedit = form.findChild<QWidget*>(QStringLiteral("keyedit"));
    // Each character is sent on its own, so "\n" and "\b" become key presses while everything else
    // is typed as text.
    for (const QChar key : QString::fromUtf8(keys)) {
        if (key == u'\n')
            QTest::keyClick(keyedit, Qt::Key_Return);
        else if (key == u'\b')
            QTest::keyClick(keyedit, Qt::Key_Delete);
        else
            QTest::keyClicks(keyedit, QString(key));
    }
}

// Clicks the middle of a cell at the view's zoom.
bool Click(MainForm& form, int column, int row)
{
    // The cell table is indexed by store row + 1, as in the zoom test's CellOf.
    const CellRect& cell =
        form.App().Session().CellCoordinates()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)];
    // A cell that is not on the current page has a zero rect; the caller's QVERIFY then fails.
    if (cell.IsZero())
        return false;
    // Page units times the zoom factor give the view pixel, truncated: a middle at 201 units lands
    // on pixel 301 at 150 %.
    const double zoom = form.PageView()->Zoom().Factor();
    QTest::mouseClick(form.PageView(), Qt::LeftButton, {},
                      QPoint(static_cast<int>((cell.Left + cell.Right) / 2 * zoom),
                             static_cast<int>((cell.Top + cell.Bottom) / 2 * zoom)));
    return true;
}

void Repaint(MainForm& form)
{
    form.App().Session().RepaintPage();
    // Delivers the pending events so that Image() is read after the page has been drawn.
    QCoreApplication::processEvents();
}

// Where two images differ, for the failure message.
QString Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    // Bounding box of every differing pixel, grown one pixel at a time.
    QRect differ;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                differ |= QRect(x, y, 1, 1);
    return QStringLiteral("pixels differ in %1,%2 %3x%4")
        .arg(differ.x())
        .arg(differ.y())
        .arg(differ.width())
        .arg(differ.height());
}

}  // namespace

void PartialRepaintTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void PartialRepaintTest::EveryEditLooksAsTheWholePageDrawnAnew_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<Edit>("edit");
    // Whether the edit changes so little that only part of the page is redrawn.
    QTest::addColumn<bool>("small");

    // QVERIFY inside the lambda only returns from the lambda, so the test function checks
    // currentTestFailed after running the edit.
    const auto clickThenType = [](int column, int row, const char* keys) {
        return Edit([=](MainForm& form) {
            QVERIFY(Click(form, column, row));
            Type(form, keys);
        });
    };
    for (int zoom : {100, 150}) {
        // Captures zoom by reference, so each row is named and filled with the zoom of the current
        // pass.
        const auto row = [&](const char* name, Edit edit, bool small) {
            QTest::addRow("%s at %d %%", name, zoom) << zoom << edit << small;
        };
        // Only the rows marked true here also check that the redrawn band is small.
        row("a time typed", clickThenType(0, FirstRowOf(4), "0915"), true);
        row("half a time typed", clickThenType(1, FirstRowOf(4), "17"), true);
        row("the time cleared", clickThenType(0, FirstRowOf(4), "\b"), true);
        row("a vacation code", clickThenType(0, FirstRowOf(5), "U"), false);
        row("a day mark", clickThenType(5, FirstRowOf(6), "P"), false);
        row("a ticket", clickThenType(6, FirstRowOf(7), "X-77\n"), false);
        row("a remark", clickThenType(7, FirstRowOf(8), "Umzug\n"), true);
        row(
            "an extra row",
            [](MainForm& form) {
                QVERIFY(Click(form, 0, FirstRowOf(9)));
                form.App().Session().InsertRow();
                QCoreApplication::processEvents();
            },
            false);
        row(
            "the extra row hidden",
            [](MainForm& form) {
                QVERIFY(Click(form, 0, FirstRowOf(9)));
                form.App().Session().InsertRow();
                form.App().Session().DeleteRow();
                QCoreApplication::processEvents();
            },
            false);
        row(
            "the carry-over",
            [](MainForm& form) {
                // Data and settings are changed directly on the document, so a repaint is
                // requested by hand.
                form.App().Document().Store().SetCarryOverHours(kYear, kMonth, 123.25);
                Repaint(form);
            },
            false);
        row(
            "a colour setting",
            [](MainForm& form) {
                form.App().Document().Settings().Single().colours.weekday = 0x00123456u;
                Repaint(form);
            },
            false);
        row(
            "a font setting",
            [](MainForm& form) {
                form.App().Document().Settings().Single().fonts.table.size += 1;
                Repaint(form);
            },
            false);
        row(
            "the next month",
            [](MainForm& form) {
                form.App().Session().ShowNextMonth();
                QCoreApplication::processEvents();
            },
            false);
        row(
            "the next page",
            [](MainForm& form) {
                form.App().Session().ChangePage(2);
                QCoreApplication::processEvents();
            },
            false);
    }
}

void PartialRepaintTest::EveryEditLooksAsTheWholePageDrawnAnew()
{
    QFETCH(int, zoom);
    QFETCH(Edit, edit);
    QFETCH(bool, small);

    // A fixed window size, so the partial and the whole drawing cover the same view.
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    form->resize(900, 900);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    PageView& view = *form->PageView();
    view.SetZoom(zoom);
    // A full month, the following one as well: amounts of three digits and
    // more, tickets, remarks, extra rows.
    TimeSheetApp& app = form->App();
    BusyMonthShape shape;
    shape.year = kYear;
    shape.month = kMonth;
    BusyMonth busy = MakeBusyMonth(shape);
    shape.month = kMonth + 1;
    const BusyMonth next = MakeBusyMonth(shape);
    // Copies the following month in, so that "the next month" shows a filled month too.
    busy.store.MutableMonth(kYear, kMonth + 1) = *next.store.Month(kYear, kMonth + 1);
    app.Document().Store() = busy.store;
    app.Document().Settings() = SettingsVersions(busy.settings);
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(kYear, kMonth, 1));
    // Without this the repaint could draw only the difference from the page shown before.
    view.ForgetShownPage();
    Repaint(*form);
    QVERIFY(!view.Image().isNull());

    edit(*form);
    // An edit whose own QVERIFY failed has already recorded the failure; comparing images would
    // add nothing.
    if (QTest::currentTestFailed())
        return;
    // copy() keeps the partial result, because the full redraw below draws anew into the view's
    // image.
    const QImage partial = view.Image().copy();
    // Read before the full redraw, which changes it.
    const QRegion damage = view.LastDamage();
    view.ForgetShownPage();
    Repaint(*form);
    const QImage whole = view.Image();
    QVERIFY2(partial == whole, qPrintable(Difference(partial, whole)));
    // With a view 1200 pixels high, the redrawn bounding box may be at most 399 pixels high.
    if (small)
        QVERIFY2(!damage.isEmpty() && damage.boundingRect().height() < view.height() / 3,
                 qPrintable(QStringLiteral("redrawn: %1 of %2 pixels high")
                                .arg(damage.boundingRect().height())
                                .arg(view.height())));
}

QTEST_MAIN(PartialRepaintTest)
#include "PartialRepaintTest.moc"
