#include "ui/WorkingTimeLawPage.h"

#include "app/TimeSheetApp.h"
#include "holidays/HolidayPresets.h"
#include "text/RegionalFormat.h"
#include "ui/LawFindingsDock.h"
#include "ui/MainForm.h"
#include "ui/PageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// The law check on the real window, offscreen: the status line, the list of
// findings, and the page "Arbeitszeitgesetz" kept per user.
class WorkingTimeLawTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void TheMonthsFindingsAreCountedListedAndShown();
    void ChoicesAreKeptPerUserAndFollowTheHolidays();
    void TheListTakesRoomOnlyInAMonthWithFindings();

private:
    QTemporaryDir m_dir;
};

namespace {

void Pair(TimeSheetApp& app, int day, double von, double bis)
{
    app.Document().Store().MutableData(2026, 7, 10 * (day - 1), 0) = {von / 24, 0, 1, kCodeTime};
    app.Document().Store().MutableData(2026, 7, 10 * (day - 1), 1) = {bis / 24, 0, 1, kCodeTime};
}

}  // namespace

void WorkingTimeLawTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void WorkingTimeLawTest::init()
{
    QSettings().clear();
}

void WorkingTimeLawTest::TheMonthsFindingsAreCountedListedAndShown()
{
    MainForm form({}, RegionalFormat::German());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TimeSheetApp& app = form.App();
    app.Document().Settings().Single().holidayTicks = FindHolidayPreset("BY")->ticks;
    Pair(app, 7, 6, 17);    // 11 hours in a row: three findings
    Pair(app, 12, 10, 12);  // a Sunday
    app.Session().PickMonth({2026, 7, 1});

    auto* status = form.findChild<QToolButton*>(QStringLiteral("LawStatus"));
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("LawFindingsList"));
    QVERIFY(status && list);
    QTRY_COMPARE(status->text(), QStringLiteral("ArbZG, Bayern: 4 Hinweise"));
    QVERIFY(form.LawFindingsDock()->isVisible());
    QCOMPARE(form.LawFindingsDock()->windowTitle(), QStringLiteral("Hinweise zum Arbeitszeitgesetz (ArbZG, Bayern)"));
    QCOMPARE(list->topLevelItemCount(), 4);
    QTreeWidgetItem* sunday = list->topLevelItem(3);
    QCOMPARE(sunday->text(0), QStringLiteral("12.07.2026"));
    QCOMPARE(sunday->text(1), QStringLiteral("§ 9 ArbZG [DE-9-sunday]"));
    QCOMPARE(sunday->text(2),
             QStringLiteral("2:00 Std. Arbeit am Sonntag (0 bis 24 Uhr; Ausnahmen nach § 10 ArbZG möglich)"));

    // The mark's tooltip, where the page put it.
    const CellRect mark = app.Session().LawMarkCells()[7];
    QVERIFY(!mark.IsZero());
    QVERIFY(form.PageView()->toolTipAt(QPoint(mark.Left + 2, mark.Top + 2)).startsWith(QStringLiteral("§ 3 ArbZG")));

    // A click in the list shows the day, from another tab too.
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    tabs->setCurrentIndex(1);
    const QRect row = list->visualItemRect(sunday);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(app.Session().CurrentRow(), 110);
    QCOMPARE(app.Session().CurrentColumn(), 0);

    // The Sunday cleared: one finding fewer.
    app.Document().Store().MutableData(2026, 7, 110, 0) = {};
    app.Session().RepaintPage();
    QTRY_COMPARE(status->text(), QStringLiteral("ArbZG, Bayern: 3 Hinweise"));
    QCOMPARE(list->topLevelItemCount(), 3);
    form.close();
}

void WorkingTimeLawTest::ChoicesAreKeptPerUserAndFollowTheHolidays()
{
    {
        MainForm form({}, RegionalFormat::German());
        auto* page = form.LawPage();
        auto* law = page->findChild<QComboBox*>(QStringLiteral("LawBox"));
        auto* land = page->findChild<QComboBox*>(QStringLiteral("LawLandBox"));
        QVERIFY(law && land);
        // The list's defaults tick every German day: Bayern keeps the most.
        QCOMPARE(law->currentText(), QStringLiteral("Deutschland (ArbZG)"));
        QCOMPARE(land->currentText(), QStringLiteral("Bayern"));
        // An opt-in rule is off until ticked.
        auto* youth = page->findChild<QCheckBox*>(QStringLiteral("LawRule DE-JArbSchG-8"));
        QVERIFY(youth && !youth->isChecked());

        // Austria's ticks bring Austria's law while none was chosen.
        form.App().Document().Settings().Single().holidayTicks = FindHolidayPreset("AT")->ticks;
        page->ShowChoice();
        QCOMPARE(law->currentText(), QStringLiteral("Österreich (AZG/ARG)"));
        QVERIFY(!land->isEnabled());
        QVERIFY(page->findChild<QCheckBox*>(QStringLiteral("LawRule AT-9-week60"))->isVisibleTo(page));
        QVERIFY(!page->findChild<QCheckBox*>(QStringLiteral("LawRule DE-3-max10"))->isVisibleTo(page));

        QSignalSpy changed(page, &WorkingTimeLawPage::ChoiceChanged);
        law->setCurrentIndex(0);
        emit law->activated(0);
        page->findChild<QCheckBox*>(QStringLiteral("LawPrintCheck"))->setChecked(true);
        page->findChild<QCheckBox*>(QStringLiteral("LawRule DE-9-sunday"))->setChecked(false);
        youth->setChecked(true);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(form.App().Session().LawCheck().law, std::optional(WorkingTimeLaw::None));
        QVERIFY(form.App().Session().LawCheck().printMarks);
        QVERIFY(!form.findChild<QToolButton*>(QStringLiteral("LawStatus"))->isVisible());
    }
    // The next start, whatever the document: the user's choices.
    MainForm form({}, RegionalFormat::German());
    const LawCheckChoice& choice = form.App().Session().LawCheck();
    QCOMPARE(choice.law, std::optional(WorkingTimeLaw::None));
    QVERIFY(choice.printMarks);
    QVERIFY(!choice.ruleEnabled[static_cast<std::size_t>(LawRule::DeSunday)]);
    QVERIFY(choice.ruleEnabled[static_cast<std::size_t>(LawRule::DeMax10)]);
    QVERIFY(choice.ruleEnabled[static_cast<std::size_t>(LawRule::DeYouth8)]);
    QCOMPARE(form.LawPage()->findChild<QComboBox*>(QStringLiteral("LawBox"))->currentText(),
             QStringLiteral("Keine Prüfung"));
}

// A month without findings leaves the room to the page: the list is closed,
// the status line still counts; it opens by itself for a month with some,
// unless the user closed it.
void WorkingTimeLawTest::TheListTakesRoomOnlyInAMonthWithFindings()
{
    MainForm form({}, RegionalFormat::German());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TimeSheetApp& app = form.App();
    app.Document().Settings().Single().holidayTicks = FindHolidayPreset("BY")->ticks;
    Pair(app, 7, 6, 17);  // July 2026: three findings
    auto* status = form.findChild<QToolButton*>(QStringLiteral("LawStatus"));
    QDockWidget* dock = form.LawFindingsDock();
    QVERIFY(status && dock);

    const auto show = [&](int month, const QString& counted, bool open) {
        app.Session().PickMonth({2026, month, 1});
        QTRY_COMPARE(status->text(), counted);
        QTRY_COMPARE(dock->isVisible(), open);
    };
    // The holiday list of "Einstellungen" gets the height the list of
    // findings leaves.
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* holidays = form.findChild<QListWidget*>(QStringLiteral("FeiertageList"));
    QVERIFY(tabs && holidays);
    const auto holidayListHeight = [&] {
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->tabText(index) == QStringLiteral("Einstellungen"))
                tabs->setCurrentIndex(index);
        QTest::qWait(20);
        const int height = holidays->isVisible() ? holidays->height() : 0;
        tabs->setCurrentIndex(0);
        return height;
    };
    show(6, QStringLiteral("ArbZG, Bayern: 0 Hinweise"), false);
    const int roomy = holidayListHeight();
    show(7, QStringLiteral("ArbZG, Bayern: 3 Hinweise"), true);
    const int narrow = holidayListHeight();
    QVERIFY2(roomy > narrow, qPrintable(QStringLiteral("%1, with the findings %2").arg(roomy).arg(narrow)));

    // Closed by the user: it stays closed, in this month and the next with findings.
    status->click();
    QVERIFY(!dock->isVisible());
    show(6, QStringLiteral("ArbZG, Bayern: 0 Hinweise"), false);
    show(7, QStringLiteral("ArbZG, Bayern: 3 Hinweise"), false);
    // Opened by the user in a month without findings: shown until the month changes.
    show(6, QStringLiteral("ArbZG, Bayern: 0 Hinweise"), false);
    status->click();
    QVERIFY(dock->isVisible());
    show(5, QStringLiteral("ArbZG, Bayern: 0 Hinweise"), false);
    show(7, QStringLiteral("ArbZG, Bayern: 3 Hinweise"), true);
    form.close();
}

QTEST_MAIN(WorkingTimeLawTest)
#include "WorkingTimeLawTest.moc"
