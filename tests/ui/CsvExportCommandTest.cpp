/*
 * Drives the CSV export on the real main window, offscreen. Data and config locations are pointed
 * into a temporary folder, a pair of times is written into the store and a month is picked; then
 * the menu action is triggered with hooks answering the dialogs, and the file names, line contents
 * and line counts are checked for one month, for its whole year and for a target that cannot be
 * written.
 */
#include "ui/CsvExportCommand.h"

#include "app/TimeSheetApp.h"
#include "text/RegionalFormat.h"
#include "ui/QtPlatform.h"
#include "ui/TMainForm.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Datei > "Exportieren (CSV)…" on the real window, offscreen; the dialogs
// are answered through the command's hooks.
class CsvExportCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ExportsTheShownMonthOrItsYear();

private:
    QTemporaryDir m_dir;
};

void CsvExportCommandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Points the XDG data and config locations into the temporary folder before the window is
    // built.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void CsvExportCommandTest::ExportsTheShownMonthOrItsYear()
{
    TMainForm form({}, RegionalFormat::German());
    std::vector<std::string> errors;
    form.platform().hooks.error = [&](const std::string&, const std::string& text) { errors.push_back(text); };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.App().store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, kCodeTime};
    form.App().store.MutableData(2024, 3, 30, 1) = {16.5 / 24, 0, 1, kCodeTime};
    form.App().PickMonth({2024, 3, 15});

    auto* command = form.findChild<CsvExportCommand*>(QStringLiteral("CsvExport"));
    auto* action = form.findChild<QAction*>(QStringLiteral("ExportierenCSV1"));
    QVERIFY(command && action);
    QCOMPARE(action->text(), QStringLiteral("E&xportieren (CSV)…"));
    bool wholeYear = false;
    QString suggested;
    // The hooks read wholeYear and write suggested by reference, so later changes to the flag
    // steer the following triggers.
    command->hooks.askWholeYear = [&] { return std::optional<bool>(wholeYear); };
    command->hooks.askFileName = [&](const QString& name) {
        suggested = name;
        // Keeps the suggested file name but puts the file in the temporary folder.
        return std::optional<QString>(m_dir.filePath(QFileInfo(name).fileName()));
    };

    action->trigger();
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Arbeitszeit_2024-03.csv"));
    QFile month(m_dir.filePath(QStringLiteral("Arbeitszeit_2024-03.csv")));
    QVERIFY(month.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = month.readAll().split('\n');
    QVERIFY(
        lines[0].startsWith("\xEF\xBB\xBF"
                            "Datum;Tag;Von;Bis"));
    // Index 4 is the fourth day because index 0 is the header; each line ends in CR before the
    // split LF.
    QCOMPARE(lines[4], QByteArray("04.03.2024;Mo;08:00;16:30;;;;;08:30;1,00;85,00;;;\r"));
    QCOMPARE(lines.size(), 31 + 2);  // header, 31 days, and the empty rest after the last CRLF

    wholeYear = true;
    action->trigger();
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Arbeitszeit_2024.csv"));
    QFile year(m_dir.filePath(QStringLiteral("Arbeitszeit_2024.csv")));
    QVERIFY(year.open(QIODevice::ReadOnly));
    // One header plus 366 day lines: the year of the store's data is a leap year.
    QCOMPARE(year.readAll().count('\n'), 1 + 366);

    // A target that cannot be written is reported, not passed over.
    command->hooks.askFileName = [&](const QString&) {
        return std::optional<QString>(m_dir.filePath(QStringLiteral("missing/x.csv")));
    };
    action->trigger();
    QCOMPARE(errors.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(errors[0]).contains(QStringLiteral("konnte nicht gespeichert werden")));
    form.close();
}

QTEST_MAIN(CsvExportCommandTest)
#include "CsvExportCommandTest.moc"
