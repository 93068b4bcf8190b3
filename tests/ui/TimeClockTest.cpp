#include "ui/MainForm.h"

#include "app/TimeSheetApp.h"
#include "app/TimeSheetDocument.h"
#include "ui/KeyEditor.h"
#include "ui/QtPlatform.h"
#include "ui/TimeClockCommands.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// "Kommen/Gehen" in the real window on the offscreen platform, with the
// clock of the platform's hook.
class TimeClockTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void CtrlKStampsTodayAndTheStatusLineFollows();
    void TheTrayMenuStampsShowsAndQuits();

private:
    std::unique_ptr<MainForm> Start();
    static QAction* TrayAction(MainForm& form, const char* name);

    QTemporaryDir m_dir;
    WallTime m_now{{2024, 3, 15}, 8 * 60 + 3};
};

void TimeClockTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

std::unique_ptr<MainForm> TimeClockTest::Start()
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    form->platform().hooks.ask = [](const std::string&, const std::string&) { return Answer::Yes; };
    form->platform().hooks.now = [this] { return m_now; };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

QAction* TimeClockTest::TrayAction(MainForm& form, const char* name)
{
    return form.TimeClock()->TrayMenu()->findChild<QAction*>(QString::fromLatin1(name));
}

void TimeClockTest::CtrlKStampsTodayAndTheStatusLineFollows()
{
    auto form = Start();
    QVERIFY(form);
    const TimeStore& store = form->App().Document().Store();
    const int row = kRowsPerDay * 14;
    const auto status = [&] { return form->findChild<QLabel*>(QStringLiteral("todayStatus"))->text(); };

    m_now.minute = 8 * 60 + 3;
    QTest::keyClick(form->KeyEditor(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(store.Data(2024, 3, row, 0).isSet, std::uint8_t{1});
    QCOMPARE(form->App().Session().ShownMonth(), 3);
    QCOMPARE(form->findChild<QAction*>(QStringLiteral("undoAction"))->text(),
             QStringLiteral("&Rückgängig: Kommen 08:03"));
    QCOMPARE(status(), QStringLiteral("Eingestempelt seit 08:03 · Heute 0:00 Std. · Konto +0:00"));

    // The minute goes on without a key: the timer's refresh shows it.
    m_now.minute = 10 * 60 + 33;
    form->TimeClock()->Refresh();
    QCOMPARE(status(), QStringLiteral("Eingestempelt seit 08:03 · Heute 2:30 Std. · Konto +0:00"));

    m_now.minute = 12 * 60;
    QTest::keyClick(form->KeyEditor(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(store.Data(2024, 3, row, 1).isSet, std::uint8_t{1});
    QCOMPARE(status(), QStringLiteral("Heute 3:57 Std. · Konto +0:00"));
    QVERIFY(!form->KeyEditor()->text().contains(QChar(0x0B)));

    const QString shot = qEnvironmentVariable("RERA_SCREENSHOT_DIR");
    if (!shot.isEmpty())
        QVERIFY(form->grab().save(shot + QStringLiteral("/stamped-by-key.png")));
}

void TimeClockTest::TheTrayMenuStampsShowsAndQuits()
{
    auto form = Start();
    QVERIFY(form);
    const TimeStore& store = form->App().Document().Store();
    const int row = kRowsPerDay * 14;

    m_now.minute = 7 * 60 + 58;
    form->TimeClock()->TrayMenu()->actions().at(0)->trigger();
    QCOMPARE(store.Data(2024, 3, row, 0).time, (7 * 60 + 58) / 1440.0);

    form->hide();
    TrayAction(*form, "trayShowAction")->trigger();
    QVERIFY(form->isVisible());

    TrayAction(*form, "trayQuitAction")->trigger();
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TimeClockTest)
#include "TimeClockTest.moc"
