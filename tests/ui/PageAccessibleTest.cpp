#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "ui/KeyEditor.h"
#include "ui/PageAccessible.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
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
    // reader, shown or not (each settings page, the dialogs the window owns).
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

QTEST_MAIN(PageAccessibleTest)
#include "PageAccessibleTest.moc"
