/*
 * Exports the picked month, or its whole year, as a CSV file. Run first commits pending typing,
 * then clamps the picker's year and month and asks whether to export the month or the year. It
 * then asks for a file name beside the open document, or in the home folder, builds the text with
 * MonthsCsv and writes it with SaveExportFile. Cancelling either question ends the export with
 * nothing written. Each question goes to its hook instead when one is set, so a caller can answer
 * it without a dialog.
 */
#include "ui/CsvExportCommand.h"

#include "app/TimeSheetApp.h"
#include "persistence/ExportFile.h"
#include "sheet/MonthCsv.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Exportieren (CSV)");

}  // namespace

CsvExportCommand::CsvExportCommand(TimeSheetApp& app, QWidget* window) : QObject(window), m_app(app), m_window(window)
{
    setObjectName(QStringLiteral("CsvExport"));
}

void CsvExportCommand::Run()
{
    // What is still being typed belongs in the file, as when saving.
    m_app.CommitPendingEdit();
    // Clamped so that an out-of-range picker still gives a valid name and month span; a month of
    // 13, for example, becomes 12.
    const int year = std::clamp(m_app.picker.year, kFirstYear, kLastYear);
    const int month = std::clamp(m_app.picker.month, 1, 12);
    const std::optional<bool> wholeYear = AskWholeYear(year, month);
    if (!wholeYear)
        return;
    // Month 0 asks CsvFileName for the whole year's name rather than one month's.
    const std::string name = CsvFileName(year, *wholeYear ? 0 : month);
    // Without a named document the suggestion lies in the home folder; otherwise it goes in the
    // document's own folder.
    const QString folder = m_app.documentPath.empty()
                               ? QDir::homePath()
                               : QFileInfo(QString::fromStdString(m_app.documentPath)).absolutePath();
    const std::optional<QString> path = AskFileName(QDir(folder).filePath(QString::fromStdString(name)));
    if (!path)
        return;
    // For the whole year the span is months 1 to 12; otherwise the one month is both first and
    // last, e.g. 3 to 3.
    const std::string csv =
        MonthsCsv(m_app.store, m_app.settings, year, *wholeYear ? 1 : month, *wholeYear ? 12 : month);
    // The chosen path is handed on as the file system's bytes (encodeName), not as UTF-8 text.
    const WriteResult written = SaveExportFile(QFile::encodeName(*path).toStdString(), csv);
    // A failed write is only reported; the export simply ends there.
    if (!written.ok)
        m_app.platform().ShowError(kTitle.toStdString(), written.message);
}

std::optional<bool> CsvExportCommand::AskWholeYear(int year, int month)
{
    if (hooks.askWholeYear)
        return hooks.askWholeYear();
    QDialog dialog(m_window);
    dialog.setObjectName(QStringLiteral("CsvExportDialog"));
    dialog.setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(&dialog);
    const QLocale german(QLocale::German, QLocale::Germany);
    auto* monthButton =
        new QRadioButton(QStringLiteral("Monat %1 %2").arg(german.standaloneMonthName(month)).arg(year));
    auto* yearButton = new QRadioButton(QStringLiteral("Ganzes Jahr %1").arg(year));
    // The month is preselected, so OK alone exports the shown month.
    monthButton->setChecked(true);
    layout->addWidget(monthButton);
    layout->addWidget(yearButton);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel or closing the dialog gives nullopt, which Run takes as "stop".
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return yearButton->isChecked();
}

std::optional<QString> CsvExportCommand::AskFileName(const QString& suggested)
{
    if (hooks.askFileName)
        return hooks.askFileName(suggested);
    QFileDialog dialog(m_window, kTitle, suggested, QStringLiteral("CSV-Dateien (*.csv)"));
    dialog.setObjectName(QStringLiteral("CsvSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(suggested);
    // An accepted dialog with no file selected counts as cancelled too.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
