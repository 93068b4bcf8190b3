/*
 * Lists backup copies in the order the caller passes them, one row each with document, folder,
 * time and size, and keeps each copy's path as raw bytes in the first column's user data. The
 * first row starts as the current one; Open, Enter or a double-click accepts. Chosen reads the
 * stored path of whichever row is current, or gives nothing when there is none.
 */
#include "ui/BackupDialog.h"

#include "persistence/Backups.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString FromBytes(const std::string& path)
{
    // Decodes the system's path bytes for display only; the stored paths stay bytes.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Document, folder, time, size: the columns of one copy. The size in bytes,
// so that two versions a few bytes apart can be told apart.
QStringList Describe(const BackupEntry& entry)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // A stamp that does not match this exact pattern gives an invalid time and is then shown as it
    // stands.
    const QDateTime when =
        QDateTime::fromString(QString::fromStdString(entry.stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString date = when.isValid() ? german.toString(when, QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                        : QString::fromStdString(entry.stamp);
    const QString folder =
        entry.documentFolder.empty() ? QStringLiteral("(unbekannt)") : FromBytes(entry.documentFolder);
    // The German locale groups the byte count, so 1234567 shows as "1.234.567 Bytes".
    return {FromBytes(entry.document), folder, date,
            german.toString(static_cast<qulonglong>(entry.size)) + QStringLiteral(" Bytes")};
}

}  // namespace

BackupDialog::BackupDialog(const std::vector<BackupEntry>& entries, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupDialog"));
    setWindowTitle(QStringLiteral("Sicherung wiederherstellen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Frühere Fassungen gespeicherter Dokumente, die neueste zuerst:")));
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("BackupList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Dokument"), QStringLiteral("Ordner"), QStringLiteral("Stand"), QStringLiteral("Größe")});
    for (const BackupEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(m_list, Describe(entry));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(1, item->text(1));
        // Kept as bytes so Chosen hands back exactly the path it was given, without a decode and
        // encode round trip.
        item->setData(0, Qt::UserRole, QByteArray::fromStdString(entry.path));
    }
    // With no entries topLevelItem(0) is null, no row becomes current and Chosen answers nullopt.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click accepts with the clicked row, which the click has already made current.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(720, 340);
}

std::optional<std::string> BackupDialog::Chosen() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(0, Qt::UserRole).toByteArray().toStdString();
}
