#include "ui/PdfExport.h"

#include "persistence/ExportFile.h"
#include "ui/PrintToDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <string>
#include <string_view>

namespace {

const QString kFolderKey = QStringLiteral("PdfExport/Folder");

}  // namespace

std::optional<QString> AskPdfFileName(QWidget* parent, int year, int month,
                                      const std::function<std::optional<std::string>(const std::string&)>& hook)
{
    QSettings store;
    QString folder = store.value(kFolderKey).toString();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString name = QStringLiteral("Arbeitszeit_%1").arg(year, 4, 10, QLatin1Char('0'));
    if (month >= 1 && month <= 12)
        name += QStringLiteral("-%1").arg(month, 2, 10, QLatin1Char('0'));
    name += QStringLiteral(".pdf");
    const QString proposed = QDir(folder).filePath(name);

    QString chosen;
    if (hook) {
        const std::optional<std::string> answer = hook(proposed.toStdString());
        if (!answer)
            return std::nullopt;
        chosen = QString::fromStdString(*answer);
    } else {
        QFileDialog dialog(parent, QStringLiteral("Als PDF speichern"), folder);
        dialog.setObjectName(QStringLiteral("PdfDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        chosen = dialog.selectedFiles().constFirst();
    }
    if (chosen.isEmpty())
        return std::nullopt;
    store.setValue(kFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

WriteResult WritePdf(const QString& path, const QPrinter& printer, const DrawSheet& draw)
{
    const std::string file = QFile::encodeName(path).toStdString();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setTitle(QStringLiteral("Rerareraveded"));
    writer.setCreator(QStringLiteral("Rerareraveded"));
    writer.setPageLayout(printer.pageLayout());
    writer.setResolution(printer.resolution());
    if (PrintToDevice(writer, printer.resolution(), draw) == 0)
        return {false,
                "Die Datei „" + file + "“ konnte nicht gespeichert werden: Die Seiten ließen sich nicht zeichnen.", 0};
    return SaveExportFile(file, std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.size())));
}
