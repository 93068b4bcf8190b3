/*
 * Tests the time clock in the real window offscreen, with the platform's `now` hook reading m_now,
 * so each test sets the clock by changing m_now.minute. Start builds and shows a window that
 * answers every question Yes. TrayAction finds tray menu entries by object name. One test stamps
 * with Ctrl+K and follows the status line and the pause notice. One drives the tray menu. One lets
 * the command-line program stamp through the running window via SingleInstance. That stamp is held
 * in the window's document, while a stamp for another document is written by the command line
 * itself.
 */
#include "ui/MainForm.h"

#include "app/TimeSheetApp.h"
#include "app/TimeSheetDocument.h"
#include "persistence/DataDirectory.h"
#include "persistence/OptionsFile.h"
#include "ui/KeyEditor.h"
#include "ui/NoticeBar.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"
#include "ui/SingleInstance.h"
#include "ui/TimeClockCommands.h"

#include <QAction>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QProcess>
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
    // Needs the command-line program built at RERA_CLI_PATH; it starts it twice as a separate
    // process.
    void TheCommandLineStampsThroughTheRunningProgram();

private:
    // Returns null when the window is not exposed, so callers check it with QVERIFY.
    std::unique_ptr<MainForm> Start();
    static QAction* TrayAction(MainForm& form, const char* name);

    QTemporaryDir m_dir;
    // The test clock: 15 March 2024, 8 * 60 + 3 = 483 minutes after midnight, which is 08:03. The
    // slots share it, so each test sets the minute it needs.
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
    // Captures `this`, so later changes to m_now reach the window without setting the hook again.
    form->platform().hooks.now = [this] { return m_now; };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

QAction* TimeClockTest::TrayAction(MainForm& form, const char* name)
{
    // Returns null when the tray menu has no action with this object name.
    return form.TimeClock()->TrayMenu()->findChild<QAction*>(QString::fromLatin1(name));
}

void TimeClockTest::CtrlKStampsTodayAndTheStatusLineFollows()
{
    auto form = Start();
    QVERIFY(form);
    const TimeStore& store = form->App().Document().Store();
    // The first store row of the 15th, day index 14 counted from 0, which is the day the clock
    // shows.
    const int row = kRowsPerDay * 14;
    const auto status = [&] { return form->findChild<QLabel*>(QStringLiteral("todayStatus"))->text(); };

    // Set again because m_now is shared and another slot may have moved it.
    m_now.minute = 8 * 60 + 3;
    QTest::keyClick(form->KeyEditor(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(store.Data(2024, 3, row, 0).isSet, std::uint8_t{1});
    QCOMPARE(form->App().Session().ShownMonth(), 3);
    // The undo text names the stamp and its time, so the stamp is one undoable step.
    QCOMPARE(form->findChild<QAction*>(QStringLiteral("undoAction"))->text(),
             QStringLiteral("&Rückgängig: Kommen 08:03"));
    QCOMPARE(status(), QStringLiteral("Eingestempelt seit 08:03 · Heute 0:00 Std. · Konto +0:00"));
    const QLabel* line = form->findChild<QLabel*>(QStringLiteral("todayStatus"));
    // Waits until the layout gives the status line at least the width its text needs.
    QTRY_VERIFY(line->isVisible() && line->width() >= line->sizeHint().width());

    // The minute goes on without a key: the timer's refresh shows it.
    m_now.minute = 10 * 60 + 33;
    // Stands in for the timer: 10:33 less 08:03 is 150 minutes, shown as 2:30.
    form->TimeClock()->Refresh();
    QCOMPARE(status(), QStringLiteral("Eingestempelt seit 08:03 · Heute 2:30 Std. · Konto +0:00"));

    // Six hours without a break: one notice, once.
    const QString pause = QStringLiteral("timeClock-pause-08:03");
    // 14:03 less 08:03 is 360 minutes, which reaches six hours with no break.
    m_now.minute = 14 * 60 + 3;
    form->TimeClock()->Refresh();
    QVERIFY2(form->Notices()->Text(pause).contains(QStringLiteral("6 Stunden ohne Pause")),
             qPrintable(form->Notices()->Text(pause)));
    // Once hidden, the notice must not come back on the next refresh, although the shift goes on.
    form->Notices()->Hide(pause);
    m_now.minute = 14 * 60 + 4;
    form->TimeClock()->Refresh();
    QVERIFY(form->Notices()->Text(pause).isEmpty());

    // The second Ctrl+K ends the shift in column 1 of the same row.
    QTest::keyClick(form->KeyEditor(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(store.Data(2024, 3, row, 1).isSet, std::uint8_t{1});
    // 08:03 to 14:04 is 361 minutes, 6:01, and the "seit" part is gone once the shift is closed.
    QCOMPARE(status(), QStringLiteral("Heute 6:01 Std. · Konto +0:00"));
    // The shortcut must act as a command and leave no character 0x0B in the editor's text.
    QVERIFY(!form->KeyEditor()->text().contains(QChar(0x0B)));
}

void TimeClockTest::TheTrayMenuStampsShowsAndQuits()
{
    auto form = Start();
    QVERIFY(form);
    const TimeStore& store = form->App().Document().Store();
    const int row = kRowsPerDay * 14;

    m_now.minute = 7 * 60 + 58;
    // Relies on the first entry of the tray menu being the stamp; 7:58 is 478 minutes, stored as
    // 478 / 1440 of a day.
    form->TimeClock()->TrayMenu()->actions().at(0)->trigger();
    QCOMPARE(store.Data(2024, 3, row, 0).time, (7 * 60 + 58) / 1440.0);

    form->hide();
    TrayAction(*form, "trayShowAction")->trigger();
    QVERIFY(form->isVisible());

    // The quit entry is checked only by the window ending up hidden.
    TrayAction(*form, "trayQuitAction")->trigger();
    QVERIFY(!form->isVisible());
}

void TimeClockTest::TheCommandLineStampsThroughTheRunningProgram()
{
    const std::string file = m_dir.filePath(QStringLiteral("offen.stz")).toStdString();
    // Writes an empty document to disk, so the window has a file to open and the disk bytes can be
    // compared afterwards.
    QVERIFY(SaveDocumentFile(file, SettingsVersions(Settings{}), TimeStore{}, PrinterCodes{}).ok);
    auto form = Start();
    QVERIFY(form);
    form->OpenHandedOver(file);
    // Waits until the window really holds the handed-over file as its document.
    QTRY_COMPARE(form->App().Document().Path(), file);
    // The command line finds the program through its data folder's socket.
    SingleInstance instance(QString::fromStdString(GetProgramDir(true, "")));
    // The test claims the instance itself, and onStamp passes each stamp the command line sends on
    // to the window's time clock.
    QVERIFY(instance.Claim());
    instance.onStamp = [&form](const QByteArray& path, const QByteArray& at, const QByteArray& round) {
        return form->TimeClock()->StampFromCommandLine(path, at, round);
    };
    QFile onDisk(QString::fromStdString(file));
    QVERIFY(onDisk.open(QIODevice::ReadOnly));
    // These bytes are kept to prove later that the stamp did not rewrite the file.
    const QByteArray bytes = onDisk.readAll();
    onDisk.close();

    // 12:00 typed into the 14th's Bis and not yet stored: the stamp stores it
    // first. (A Von there would be an open shift the stamp ends.)
    const TimeStore& store = form->App().Document().Store();
    form->App().Session().PickMonth({2024, 3, 1});
    // Column 1 is Bis, store row kRowsPerDay * 13 is the 14th, and the index is row + 1, as in
    // ClickCell.
    const CellRect& cell = form->App().Session().CellCoordinates()[1][static_cast<std::size_t>(kRowsPerDay * 13 + 1)];
    QVERIFY(!cell.IsZero());
    QTest::mouseClick(form->PageView(), Qt::LeftButton, {},
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("12"));
    // "12" is still in the editor, not in the store, which is the state the stamp must commit
    // first.
    QVERIFY(form->App().Session().IsEditing());

    QProcess cli;
    cli.start(QStringLiteral(RERA_CLI_PATH),
              {QStringLiteral("stamp"), QString::fromStdString(file), QStringLiteral("--at"),
               QStringLiteral("2024-03-15T08:07"), QStringLiteral("--round"), QStringLiteral("5")});
    // Allows the command-line program up to 20 seconds to finish.
    QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 20000);
    QCOMPARE(cli.exitCode(), 0);
    const QJsonObject answer = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    QCOMPARE(answer.value(QStringLiteral("date")).toString(), QStringLiteral("2024-03-15"));
    QCOMPARE(answer.value(QStringLiteral("field")).toString(), QStringLiteral("von1"));
    QCOMPARE(answer.value(QStringLiteral("row")).toInt(), kRowsPerDay * 14);
    // With a step of 5, the stamp at 08:07 is stored as 08:05.
    QCOMPARE(answer.value(QStringLiteral("time")).toString(), QStringLiteral("08:05"));
    QCOMPARE(store.Data(2024, 3, kRowsPerDay * 14, 0).time, (8 * 60 + 5) / 1440.0);
    // 0.5 is 12:00 as a fraction of a day, so the "12" typed earlier was stored before the stamp.
    QCOMPARE(store.Data(2024, 3, kRowsPerDay * 13, 1).time, 0.5);
    // The window holds the stamp; the file is written when the window saves.
    QVERIFY(onDisk.open(QIODevice::ReadOnly));
    QCOMPARE(onDisk.readAll(), bytes);

    // Another document is not the window's: the command line writes it.
    const std::string other = m_dir.filePath(QStringLiteral("anderes.stz")).toStdString();
    QVERIFY(SaveDocumentFile(other, SettingsVersions(Settings{}), TimeStore{}, PrinterCodes{}).ok);
    cli.start(QStringLiteral(RERA_CLI_PATH), {QStringLiteral("stamp"), QString::fromStdString(other),
                                              QStringLiteral("--at"), QStringLiteral("2024-03-15T08:07")});
    QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 20000);
    QCOMPARE(cli.exitCode(), 0);
    // Nothing new appears in the window for the second document, since no --round is given and
    // that file is not the window's.
    QCOMPARE(store.Data(2024, 3, kRowsPerDay * 14, 1).isSet, std::uint8_t{0});
    Document written;
    QCOMPARE(LoadTimeSheetFile(other, written).status, ReadStatus::Read);
    // Without --round, the 08:07 is kept to the minute, as 487 / 1440 of a day.
    QCOMPARE(written.store.Data(2024, 3, kRowsPerDay * 14, 0).time, (8 * 60 + 7) / 1440.0);
}

QTEST_MAIN(TimeClockTest)
#include "TimeClockTest.moc"
