#include "ui/BackupDialog.h"

#include "persistence/Backups.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Describe(const BackupEntry& entry)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime when =
        QDateTime::fromString(QString::fromStdString(entry.stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString date = when.isValid() ? german.toString(when, QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                        : QString::fromStdString(entry.stamp);
    return QStringLiteral("%1    %2    %3")
        .arg(QFile::decodeName(QByteArray::fromStdString(entry.document)), date,
             german.formattedDataSize(static_cast<qint64>(entry.size), 1, QLocale::DataSizeTraditionalFormat));
}

}  // namespace

BackupDialog::BackupDialog(const std::vector<BackupEntry>& entries, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupDialog"));
    setWindowTitle(QStringLiteral("Sicherung wiederherstellen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Frühere Fassungen gespeicherter Dokumente, die neueste zuerst:")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("BackupList"));
    for (const BackupEntry& entry : entries) {
        auto* item = new QListWidgetItem(Describe(entry), m_list);
        item->setData(Qt::UserRole, QByteArray::fromStdString(entry.path));
    }
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(520, 320);
}

std::optional<std::string> BackupDialog::Chosen() const
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(Qt::UserRole).toByteArray().toStdString();
}
