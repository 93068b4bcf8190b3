/*
 * Runs the window's "Exportieren…" action offscreen with two entries on 4 March 2024 and checks
 * what lands on disk. The command's hooks stand in for the dialogs: askWholeYear picks month or
 * year, and askFileName records the proposed name. It then returns that name in the temporary
 * folder with `ending` in place of its extension. The cases run in order on one window: an xlsx
 * workbook, a CSV of the month, a CSV of the year, and a path that cannot be written, which must
 * produce exactly one error.
 */
#include "ui/SpreadsheetExportCommand.h"

#include "app/TimeSheetApp.h"
#include "text/RegionalFormat.h"
#include "ui/MainForm.h"
#include "ui/QtPlatform.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Datei > "Exportieren…" on the real window, offscreen; the dialogs are
// answered through the command's hooks.
class SpreadsheetExportCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ExportsTheShownMonthOrItsYear();

private:
    QTemporaryDir m_dir;
};

void SpreadsheetExportCommandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Settings and data go under the temporary folder, apart from the user's own.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void SpreadsheetExportCommandTest::ExportsTheShownMonthOrItsYear()
{
    MainForm form({}, RegionalFormat::German());
    std::vector<std::string> errors;
    form.platform().hooks.error = [&](const std::string&, const std::string& text) { errors.push_back(text); };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Row 30 of March is the 4th, as lines[4] of the CSV shows; 8.0 / 24 stores 08:00 as a
    // fraction of a day.
    form.App().Document().Store().MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, kCodeTime};
    // 16.5 / 24 is 16:30, so the day in the CSV reads 08:00 to 16:30 and 08:30 worked.
    form.App().Document().Store().MutableData(2024, 3, 30, 1) = {16.5 / 24, 0, 1, kCodeTime};
    // Shows March 2024, which is the month a month export writes.
    form.App().Session().PickMonth({2024, 3, 15});

    auto* command = form.findChild<SpreadsheetExportCommand*>(QStringLiteral("SpreadsheetExport"));
    auto* action = form.findChild<QAction*>(QStringLiteral("exportAction"));
    QVERIFY(command && action);
    QCOMPARE(action->text(), QStringLiteral("E&xportieren…"));
    bool wholeYear = false;
    QString suggested;
    QString ending;  // the user's choice of type, in place of the proposed one
    command->hooks.askWholeYear = [&] { return std::optional<bool>(wholeYear); };
    command->hooks.askFileName = [&](const QString& name) {
        suggested = name;
        // The target keeps the proposed base name but takes `ending`: for example,
        // "Arbeitszeit_2024-03.xlsx" becomes "Arbeitszeit_2024-03.csv" in m_dir when `ending` is
        // ".csv".
        return std::optional<QString>(m_dir.filePath(QFileInfo(name).completeBaseName() + ending));
    };

    // A workbook is proposed.
    ending = QStringLiteral(".xlsx");
    action->trigger();
    // A month export proposes the year and month in the name.
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Arbeitszeit_2024-03.xlsx"));
    QFile workbook(m_dir.filePath(QStringLiteral("Arbeitszeit_2024-03.xlsx")));
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    // Only the file's opening bytes are compared, not its content.
    QVERIFY(workbook.readAll().startsWith("PK\x03\x04"));

    // A name ending in ".csv" gets the CSV file.
    ending = QStringLiteral(".csv");
    action->trigger();
    QFile month(m_dir.filePath(QStringLiteral("Arbeitszeit_2024-03.csv")));
    QVERIFY(month.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = month.readAll().split('\n');
    // The header starts after a three-byte mark, with the columns separated by semicolons.
    QVERIFY(
        lines[0].startsWith("\xEF\xBB\xBF"
                            "Datum;Tag;Von;Bis"));
    // Each line keeps its "\r" because splitting at '\n' leaves the CR of each CRLF; lines[1] is 1
    // March, so lines[4] is the 4th, with German decimal commas.
    QCOMPARE(lines[4], QByteArray("04.03.2024;Mo;08:00;16:30;;;;;08:30;1,00;85,00;;;\r"));
    QCOMPARE(lines.size(), 31 + 2);  // header, 31 days, and the empty rest after the last CRLF

    // The year is asked for while `ending` is still ".csv", so the proposal is still an xlsx name
    // but the file written is a CSV.
    wholeYear = true;
    action->trigger();
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Arbeitszeit_2024.xlsx"));
    QFile year(m_dir.filePath(QStringLiteral("Arbeitszeit_2024.csv")));
    QVERIFY(year.open(QIODevice::ReadOnly));
    // The header plus one line for each of 2024's 366 days, and every line ends in a newline.
    QCOMPARE(year.readAll().count('\n'), 1 + 366);

    // A target that cannot be written is reported, not passed over.
    command->hooks.askFileName = [&](const QString&) {
        // The folder "missing" is never created, so writing into it has to fail.
        return std::optional<QString>(m_dir.filePath(QStringLiteral("missing/x.csv")));
    };
    action->trigger();
    // The failed write reports exactly one error, and the export run earlier added none.
    QCOMPARE(errors.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(errors[0]).contains(QStringLiteral("konnte nicht gespeichert werden")));
    form.close();
}

QTEST_MAIN(SpreadsheetExportCommandTest)
#include "SpreadsheetExportCommandTest.moc"
