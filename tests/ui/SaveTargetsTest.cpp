/*
 * Drives each writer of the window that makes a file, one writer per data row, against every row
 * of SaveTargets(), and hands each outcome to SaveTargetProblems. For each row a fresh TempFolder
 * is made, the row prepares `target` in it, and the writer runs. Every file-name hook of the
 * platform and of the export command returns `target`, and every error lands in `errors`. Both are
 * captured by reference, so the loop only has to change them between rows. Questions are answered
 * No, and the export is kept to the shown month.
 */
#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "core/persistence/SaveTargets.h"
#include "ui/QtPlatform.h"
#include "ui/SpreadsheetExportCommand.h"
#include "ui/YearPage.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every file the window writes meets the targets a document meets, and is
// refused or written the same way: "Speichern unter...", "Als PDF speichern…"
// of the month and of the year, "Exportieren (CSV)…".
class SaveTargetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void EveryWriterOfTheWindowRefusesWhatADocumentRefuses_data();
    // Runs once per row of the _data slot, with `writer` holding an action's object name or
    // "YearPdfButton".
    void EveryWriterOfTheWindowRefusesWhatADocumentRefuses();

private:
    QTemporaryDir m_dir;
};

void SaveTargetsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Data and config go under the temporary folder, so the test's files and settings never reach
    // the user's real ones; QFile::encodeName turns the path into the file system's encoding.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void SaveTargetsTest::EveryWriterOfTheWindowRefusesWhatADocumentRefuses_data()
{
    QTest::addColumn<QString>("writer");
    // Each value is the object name the test triggers, except "YearPdfButton", which is called
    // through YearPage::SavePdf.
    QTest::newRow("Speichern unter") << QStringLiteral("Speichernunter1");
    QTest::newRow("Als PDF speichern, Monat") << QStringLiteral("AlsPdfSpeichern1");
    QTest::newRow("Als PDF speichern, Jahr") << QStringLiteral("YearPdfButton");
    QTest::newRow("Exportieren") << QStringLiteral("exportAction");
}

void SaveTargetsTest::EveryWriterOfTheWindowRefusesWhatADocumentRefuses()
{
    QFETCH(QString, writer);
    MainForm form({}, RegionalFormat::German());
    std::vector<std::string> errors;
    std::string target;
    QtPlatform::Hooks& hooks = form.platform().hooks;
    hooks.error = [&](const std::string&, const std::string& text) { errors.push_back(text); };
    // Captures `target` by reference, so each dialog returns the path of the current SaveTargets
    // row, not the first one.
    hooks.saveFileName = [&] { return std::optional<std::string>(target); };
    hooks.pdfFileName = [&](const std::string&) { return std::optional<std::string>(target); };
    hooks.ask = [](const std::string&, const std::string&) { return Answer::No; };
    auto* csv = form.findChild<SpreadsheetExportCommand*>(QStringLiteral("SpreadsheetExport"));
    QVERIFY(csv);
    // False keeps the export to the shown month, so no question about the whole year stops a row.
    csv->hooks.askWholeYear = [] { return std::optional<bool>(false); };
    csv->hooks.askFileName = [&](const QString&) { return std::optional<QString>(QFile::decodeName(target.c_str())); };
    auto* year = form.findChild<YearPage*>();
    QVERIFY(year);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Puts March 2024 in the picker, so the month and year writers have a month and a year to
    // write.
    form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 3, 1));
    // The year PDF has no action of its own in this branch, so the lambda calls YearPage::SavePdf
    // directly; every other writer is found by object name and triggered by Trigger, which fails
    // the test when no such action exists.
    const std::function<void()> write = writer == QStringLiteral("YearPdfButton")
                                            ? std::function<void()>([year] { year->SavePdf(); })
                                            : [&form, &writer] { Trigger(form, writer.toLatin1().constData()); };

    for (const SaveTarget& row : SaveTargets()) {
        const TempFolder dir;
        target = dir.Path("out.pdf");
        // A row whose target cannot be prepared fails here with its name, before the writer runs.
        QVERIFY2(row.make(dir, target), row.name);
        // Clearing the errors keeps this row's verdict from seeing errors left by earlier rows.
        errors.clear();
        write();
        // Passes whether any error was reported and the last message, if there was one; an empty
        // result means the row's expectations held.
        const std::string problems =
            SaveTargetProblems(row, dir, target, errors.empty(), errors.empty() ? std::string() : errors.back());
        QVERIFY2(problems.empty(), (std::string(row.name) + ": " + problems).c_str());
    }
    // The window must agree to close after all rows have run.
    QVERIFY(form.close());
}

QTEST_MAIN(SaveTargetsTest)
#include "SaveTargetsTest.moc"
