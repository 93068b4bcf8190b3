#include "ui/SpreadsheetExportCommand.h"

#include "app/TimeSheetApp.h"
#include "persistence/ExportFile.h"
#include "sheet/SpreadsheetExport.h"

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
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Exportieren");
const QString kXlsxFilter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
const QString kCsvFilter = QStringLiteral("CSV-Datei (*.csv)");

}  // namespace

SpreadsheetExportCommand::SpreadsheetExportCommand(TimeSheetApp& app, QWidget* window)
    : QObject(window), m_app(app), m_window(window)
{
    setObjectName(QStringLiteral("SpreadsheetExport"));
}

void SpreadsheetExportCommand::Run()
{
    // What is still being typed belongs in the file, as when saving.
    m_app.Session().CommitPendingEdit();
    const int year = std::clamp(m_app.Session().Picker().year, kFirstYear, kLastYear);
    const int month = std::clamp(m_app.Session().Picker().month, 1, 12);
    const std::optional<bool> wholeYear = AskWholeYear(year, month);
    if (!wholeYear)
        return;
    const std::string name = ExportFileName(year, *wholeYear ? 0 : month, SpreadsheetKind::Xlsx);
    const QString folder = m_app.Document().Path().empty()
                               ? QDir::homePath()
                               : QFileInfo(QString::fromStdString(m_app.Document().Path())).absolutePath();
    const std::optional<QString> path = AskFileName(QDir(folder).filePath(QString::fromStdString(name)));
    if (!path)
        return;
    std::string error;
    const std::string target = QFile::encodeName(*path).toStdString();
    // The year sheet is the page "Jahr", findings of the law check included.
    const std::optional<YearOverview> yearPage =
        *wholeYear ? std::optional(m_app.Session().ComputeYearPage(year, false)) : std::nullopt;
    const std::string bytes =
        SpreadsheetBytes(SpreadsheetKindOf(target), m_app.Document().Store(), m_app.Document().Settings(), year,
                         *wholeYear ? 1 : month, *wholeYear ? 12 : month, error, yearPage ? &*yearPage : nullptr);
    if (bytes.empty()) {
        m_app.platform().ShowError(kTitle.toStdString(), error);
        return;
    }
    const WriteResult written = SaveExportFile(target, bytes);
    if (!written.ok)
        m_app.platform().ShowError(kTitle.toStdString(), written.message);
}

std::optional<bool> SpreadsheetExportCommand::AskWholeYear(int year, int month)
{
    if (hooks.askWholeYear)
        return hooks.askWholeYear();
    QDialog dialog(m_window);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(&dialog);
    const QLocale german(QLocale::German, QLocale::Germany);
    auto* monthButton =
        new QRadioButton(QStringLiteral("Monat %1 %2").arg(german.standaloneMonthName(month)).arg(year));
    auto* yearButton = new QRadioButton(QStringLiteral("Ganzes Jahr %1").arg(year));
    monthButton->setChecked(true);
    layout->addWidget(monthButton);
    layout->addWidget(yearButton);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return yearButton->isChecked();
}

std::optional<QString> SpreadsheetExportCommand::AskFileName(const QString& suggested)
{
    if (hooks.askFileName)
        return hooks.askFileName(suggested);
    QFileDialog dialog(m_window, kTitle, suggested);
    dialog.setObjectName(QStringLiteral("ExportSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kXlsxFilter, kCsvFilter});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // The chosen type gives a name without an ending its own.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const bool csv = filter == kCsvFilter;
        dialog.setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("xlsx"));
        const QString name = QFileInfo(dialog.selectedFiles().value(0)).completeBaseName();
        if (!name.isEmpty())
            dialog.selectFile(name + (csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx")));
    });
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
