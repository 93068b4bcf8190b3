#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "merge/MergeConflict.h"
#include "text/RegionalFormat.h"
#include "ui/KeyEditor.h"
#include "ui/MergeDialog.h"
#include "ui/NoticeBar.h"
#include "ui/PageAccessible.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"
#include "ui/ZoomCommands.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

struct Heard {
    QAccessible::Event type;
    int child;
    int modelChange;
};
std::vector<Heard> g_heard;

void Hear(QAccessibleEvent* event)
{
    const int change = event->type() == QAccessible::TableModelChanged
                           ? static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType()
                           : -1;
    g_heard.push_back({event->type(), event->child(), change});
}

}  // namespace

// The month page as a screen reader sees it: a table of what the page shows,
// and the events that make the reader speak as the cursor moves.
class PageAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ThePageReadsAsATableOfWhatItShows();
    void MovingAndCommittingTellTheReader();
    void AnotherMonthIsAnotherTable();
    void EveryControlHasAName();
    void TheMergeDialogReadsLineByLine();
    void TabFollowsTheLayoutOfEachPage();
    void ThePageTakesTheDesktopsColoursWhenAsked();

private:
    std::unique_ptr<MainForm> Start();
    static QAccessibleTableInterface* Table(MainForm& form);
    // The column whose title reads `name` (pairs counted: "Von 2").
    static int Column(QAccessibleTableInterface* table, const QString& name);
    // The events of one kind sent for a child since the last clear.
    static int Count(QAccessible::Event type, int child);

    QTemporaryDir m_dir;
    std::unique_ptr<MainForm> m_form;
};

void PageAccessibleTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
    // As when a screen reader listens.
    ListenToPageEvents(Hear);
}

void PageAccessibleTest::init()
{
    QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively();
    m_form = Start();
    QVERIFY(m_form);
    g_heard.clear();
}

void PageAccessibleTest::cleanup()
{
    m_form.reset();
    g_heard.clear();
}

std::unique_ptr<MainForm> PageAccessibleTest::Start()
{
    std::unique_ptr<MainForm> form = StartActiveWindow();
    if (!form)
        return nullptr;
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2026, 12, 1));
    QCoreApplication::processEvents();
    return form;
}

QAccessibleTableInterface* PageAccessibleTest::Table(MainForm& form)
{
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(form.PageView());
    return page ? page->tableInterface() : nullptr;
}

int PageAccessibleTest::Column(QAccessibleTableInterface* table, const QString& name)
{
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->columnDescription(c) == name)
            return c;
    return -1;
}

int PageAccessibleTest::Count(QAccessible::Event type, int child)
{
    int count = 0;
    for (const Heard& event : g_heard)
        if (event.type == type && event.child == child)
            ++count;
    return count;
}

void PageAccessibleTest::ThePageReadsAsATableOfWhatItShows()
{
    MainForm& form = *m_form;
    TimeSheetApp& app = form.App();
    // 1 December 2026 is a Tuesday: 08:00 to 12:30 and a ticket, 2 December vacation.
    QVERIFY(ClickCell(form, 0, 0));
    QTest::keyClicks(form.KeyEditor(), QStringLiteral("0800"));
    QTest::keyClick(form.KeyEditor(), Qt::Key_Right);
    QTest::keyClicks(form.KeyEditor(), QStringLiteral("1230"));
    QTest::keyClick(form.KeyEditor(), Qt::Key_Return);
    QVERIFY(ClickCell(form, 6, 0));
    QTest::keyClicks(form.KeyEditor(), QStringLiteral("RV-1042"));
    QTest::keyClick(form.KeyEditor(), Qt::Key_Return);
    QVERIFY(ClickCell(form, 0, 10));
    QTest::keyClicks(form.KeyEditor(), QStringLiteral("u"));
    QTest::keyClick(form.KeyEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();

    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(form.PageView());
    QVERIFY(page);
    QCOMPARE(page->role(), QAccessible::Table);
    QAccessibleTableInterface* table = page->tableInterface();
    QVERIFY(table);
    // A row per shown row (one a day, none hidden), a column per page column.
    QCOMPARE(table->rowCount(), 31);
    QCOMPARE(table->columnCount(), static_cast<int>(app.Session().ShownTable().columns.size()));
    const QStringList titles = {QStringLiteral("Datum"), QStringLiteral("Tag"),    QStringLiteral("Von"),
                                QStringLiteral("Bis"),   QStringLiteral("Von 2"),  QStringLiteral("Bis 3"),
                                QStringLiteral("Std"),   QStringLiteral("Ticket"), QStringLiteral("Bemerkungen")};
    for (const QString& title : titles)
        QVERIFY2(Column(table, title) >= 0, qPrintable(title));

    const struct {
        int row;
        const char* column;
        const char* value;
        const char* name;
    } cells[] = {
        {0, "Von", "08:00", "Von, Dienstag 01.12.2026, 08:00"},
        {0, "Bis", "12:30", "Bis, Dienstag 01.12.2026, 12:30"},
        {0, "Ticket", "RV-1042", "Ticket, Dienstag 01.12.2026, RV-1042"},
        {0, "Std", "04:30", "Std, Dienstag 01.12.2026, 04:30"},
        {0, "Von 2", "", "Von 2, Dienstag 01.12.2026"},
        {1, "Von", "U", "Von, Mittwoch 02.12.2026, U"},
        {0, "Tag", "Di", "Tag, Dienstag 01.12.2026"},
    };
    for (const auto& c : cells) {
        const QString where = QStringLiteral("%1/%2").arg(c.row).arg(QLatin1String(c.column));
        QAccessibleInterface* cell = table->cellAt(c.row, Column(table, QLatin1String(c.column)));
        QVERIFY2(cell, qPrintable(where));
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Value), QString::fromUtf8(c.value));
        QCOMPARE(cell->text(QAccessible::Name), QString::fromUtf8(c.name));
        // The same cell twice is the same object to the reader.
        QCOMPARE(table->cellAt(c.row, Column(table, QLatin1String(c.column))), cell);
        QCOMPARE(page->child(page->indexOfChild(cell)), cell);
    }
    // Input cells take it, computed ones are read only; the cursor's is focused.
    QAccessibleInterface* hours = table->cellAt(0, Column(table, QStringLiteral("Std")));
    QVERIFY(hours->state().readOnly && !hours->state().editable);
    QAccessibleInterface* cursor = page->focusChild();
    QVERIFY(cursor);
    QVERIFY(cursor->state().focused && cursor->state().editable);
    const int day = app.Session().CurrentRow() / 10 + 1;  // one row a day
    QCOMPARE(cursor->tableCellInterface()->rowIndex(), day - 1);
    QCOMPARE(cursor->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
             QStringLiteral("Von"));
    QCOMPARE(cursor->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Value),
             QStringLiteral("%1.12.2026").arg(day, 2, 10, QLatin1Char('0')));
    // The sums below the table.
    QAccessibleInterface* summary = table->summary();
    QVERIFY(summary);
    QVERIFY2(summary->text(QAccessible::Name).contains(QStringLiteral("Summe:")),
             qPrintable(summary->text(QAccessible::Name)));
    QVERIFY(page->text(QAccessible::Description).startsWith(QStringLiteral("Dezember 2026, Seite 1 von")));
}

void PageAccessibleTest::MovingAndCommittingTellTheReader()
{
    MainForm& form = *m_form;
    QVERIFY(ClickCell(form, 0, 0));
    QCoreApplication::processEvents();
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(form.PageView());
    QAccessibleTableInterface* table = page->tableInterface();
    const int von = Column(table, QStringLiteral("Von"));
    const int firstCell = page->indexOfChild(table->cellAt(0, von));
    const int secondDay = page->indexOfChild(table->cellAt(1, von));
    g_heard.clear();

    // Down: the reader is told where the cursor is now, and nothing changed.
    QTest::keyClick(form.KeyEditor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(Count(QAccessible::Focus, secondDay), 1);
    QCOMPARE(Count(QAccessible::Selection, secondDay), 1);
    QCOMPARE(Count(QAccessible::NameChanged, firstCell), 0);
    QCOMPARE(page->focusChild()->text(QAccessible::Name), QStringLiteral("Von, Mittwoch 02.12.2026"));

    // Typing is echoed by the reader itself; the commit is told.
    g_heard.clear();
    QTest::keyClick(form.KeyEditor(), Qt::Key_Up);
    QTest::keyClicks(form.KeyEditor(), QStringLiteral("915"));
    QCoreApplication::processEvents();
    QCOMPARE(Count(QAccessible::NameChanged, firstCell), 0);
    g_heard.clear();
    QTest::keyClick(form.KeyEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(Count(QAccessible::NameChanged, firstCell), 1);
    QCOMPARE(Count(QAccessible::ValueChanged, firstCell), 1);
    QCOMPARE(table->cellAt(0, von)->text(QAccessible::Name), QStringLiteral("Von, Dienstag 01.12.2026, 09:15"));

    // Delete where the cursor stands: the cell says it is empty now.
    g_heard.clear();
    QTest::keyClick(form.KeyEditor(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    QCOMPARE(Count(QAccessible::NameChanged, firstCell), 1);
    QCOMPARE(table->cellAt(0, von)->text(QAccessible::Value), QString());
}

void PageAccessibleTest::AnotherMonthIsAnotherTable()
{
    MainForm& form = *m_form;
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(form.PageView());
    g_heard.clear();
    form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2027, 2, 1));
    QCoreApplication::processEvents();
    bool reset = false;
    for (const Heard& event : g_heard)
        if (event.type == QAccessible::TableModelChanged &&
            event.modelChange == QAccessibleTableModelChangeEvent::ModelReset)
            reset = true;
    QVERIFY(reset);
    QCOMPARE(page->tableInterface()->rowCount(), 28);
    QAccessibleInterface* first = page->tableInterface()->cellAt(0, 0);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Datum, Montag 01.02.2027"));
    QVERIFY(page->text(QAccessible::Description).startsWith(QStringLiteral("Februar 2027")));
}

void PageAccessibleTest::EveryControlHasAName()
{
    // Whatever a user can press, type into or pick from is named to the
    // reader, shown or not (each settings page, the dialogs the window owns,
    // a notice with its buttons).
    m_form->Notices()->Show(QStringLiteral("probe"), QStringLiteral("Ein Hinweis"), QStringLiteral("Übernehmen"),
                            [] {});
    QStringList unnamed;
    for (QWidget* widget : m_form->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget);
        // Qt's own parts ("qt_menubar_ext_button") are Qt's to name.
        if (!control || widget->objectName().startsWith(QStringLiteral("qt_")) ||
            qobject_cast<QComboBox*>(widget->parentWidget()) || qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
            continue;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(reader);
        if (reader->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(), widget->metaObject()->className());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void PageAccessibleTest::TabFollowsTheLayoutOfEachPage()
{
    // Reading order: down a column, along a row, up only into a column further
    // right. A step up and back left is a jump a keyboard user cannot follow.
    auto* tabs = m_form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(tabs);
    for (int index = 2; index < tabs->count(); ++index) {
        tabs->setCurrentIndex(index);
        QCoreApplication::processEvents();
        QWidget* page = tabs->widget(index);
        // Tab goes on from the tab row through what is shown.
        QWidget* start = tabs->tabBar();
        std::vector<QWidget*> order;
        for (QWidget* next = start->nextInFocusChain(); next != start && order.size() < 500;
             next = next->nextInFocusChain())
            if (page->isAncestorOf(next) && next->isVisible() && (next->focusPolicy() & Qt::TabFocus) != 0 &&
                !qobject_cast<QAbstractSpinBox*>(next->parentWidget()) &&
                !qobject_cast<QComboBox*>(next->parentWidget()))
                order.push_back(next);
        QVERIFY2(order.size() > 1, qPrintable(tabs->tabText(index)));
        for (std::size_t i = 1; i < order.size(); ++i) {
            const QRect from(order[i - 1]->mapTo(page, QPoint(0, 0)), order[i - 1]->size());
            const QRect to(order[i]->mapTo(page, QPoint(0, 0)), order[i]->size());
            const bool up = to.bottom() < from.top();
            const bool right = to.left() > from.right();
            QVERIFY2(!up || right,
                     qPrintable(QStringLiteral("%1: %2 -> %3")
                                    .arg(tabs->tabText(index), order[i - 1]->objectName(), order[i]->objectName())));
        }
    }
    tabs->setCurrentIndex(0);
}

void PageAccessibleTest::TheMergeDialogReadsLineByLine()
{
    MergeConflict conflict;
    conflict.at = CellAddress{2026, 12, 10, 0};  // Von 1 on 2 December
    conflict.field = "von1";
    conflict.base = "07:00";
    conflict.mine = "08:00";
    conflict.theirs = "";
    const std::vector<MergeConflict> conflicts{conflict};  // the dialog keeps a reference
    MergeDialog dialog("zweiter.stz", conflicts, RegionalFormat{}, m_form.get());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog.List());
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Verschieden geänderte Stellen"));
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table);
    struct Case {
        int column;
        QString name;
    };
    for (const Case& c : {Case{2, QStringLiteral("Vorher: 07:00")}, Case{3, QStringLiteral("Meine: 08:00")},
                          Case{4, QStringLiteral("Andere: (leer)")}}) {
        QAccessibleInterface* cell = table->cellAt(0, c.column);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), c.name);
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("02.12.2026, Von 1"));
    }
    // The side kept is a checked box the reader says as such.
    QVERIFY(table->cellAt(0, 3)->state().checked);
    QVERIFY(!table->cellAt(0, 4)->state().checked);
}

void PageAccessibleTest::ThePageTakesTheDesktopsColoursWhenAsked()
{
    // The window's palette stands for the theme: without a running event loop
    // the application's own is not handed down to the widgets.
    QPalette contrast = m_form->palette();
    contrast.setColor(QPalette::Base, Qt::black);
    contrast.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
    contrast.setColor(QPalette::Text, Qt::white);
    contrast.setColor(QPalette::Button, QColor(0x20, 0x20, 0x20));
    contrast.setColor(QPalette::Highlight, Qt::yellow);
    m_form->setPalette(contrast);
    PageView& view = *m_form->PageView();
    const auto pixel = [&](QPoint at) {
        view.repaint();
        const QImage& image = view.Image();
        return image.pixelColor(at * image.devicePixelRatio());
    };
    // How many pixels of the current cell's left edge, across it, are in `colour`.
    const auto frameWidth = [&](double zoom, const QColor& colour) {
        const CellRect cell = m_form->App().Session().CellCoordinates()[0][1];
        const int y = static_cast<int>((cell.Top + cell.Bottom) / 2 * zoom);
        int width = 0;
        for (int x = static_cast<int>(cell.Left * zoom) - 4; x <= static_cast<int>(cell.Left * zoom) + 4; ++x)
            width += pixel(QPoint(x, y)) == colour ? 1 : 0;
        return width;
    };

    // The document's own colours: white paper, and the cursor frame in the
    // highlight.
    QCOMPARE(pixel(QPoint(2, 2)), QColor(Qt::white));
    QCOMPARE_GE(frameWidth(1, Qt::yellow), 2);

    // "Farben des Systems" on "Markierungen": the paper is the theme's.
    auto* choice = m_form->findChild<QCheckBox*>(QStringLiteral("SystemColoursCheck"));
    QVERIFY(choice);
    QCOMPARE(choice->text(), QStringLiteral("Farben des Systems"));
    choice->click();
    QVERIFY(m_form->App().Document().Settings().Newest().marks.systemColours);
    QCOMPARE(pixel(QPoint(2, 2)), QColor(Qt::black));

    // The theme changes while the program runs: the page follows, and the
    // frame stays two pixels wide at the smallest zoom.
    contrast.setColor(QPalette::Highlight, Qt::cyan);
    m_form->setPalette(contrast);
    QCOMPARE_GE(frameWidth(1, Qt::cyan), 2);
    auto* zoom = view.findChild<ZoomCommands*>();
    QVERIFY(zoom);
    zoom->ZoomTo(50, QPoint(0, 0));
    QCOMPARE_GE(frameWidth(0.5, Qt::cyan), 2);

    zoom->ZoomTo(100, QPoint(0, 0));
}

QTEST_MAIN(PageAccessibleTest)
#include "PageAccessibleTest.moc"
