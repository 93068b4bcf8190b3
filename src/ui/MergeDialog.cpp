#include "ui/MergeDialog.h"

#include "merge/MergeConflict.h"
#include "store/TimeStore.h"
#include "text/CalendarNames.h"
#include "text/RegionalFormat.h"
#include "text/TextFormats.h"
#include "ui/SettingsPages.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

enum Column { kDate, kField, kBase, kMine, kTheirs };

QString FieldCaption(const MergeConflict& conflict)
{
    static const std::array<QString, 9> kColumns = {
        QStringLiteral("Von 1"),  QStringLiteral("Bis 1"),       QStringLiteral("Von 2"),
        QStringLiteral("Bis 2"),  QStringLiteral("Von 3"),       QStringLiteral("Bis 3"),
        QStringLiteral("Ticket"), QStringLiteral("Bemerkungen"), QStringLiteral("Übertrag")};
    if (conflict.at)
        return kColumns[static_cast<std::size_t>(conflict.at->column)];
    if (conflict.field == "printer.paperSize")
        return QStringLiteral("Papierformat");
    if (conflict.field == "printer.orientation")
        return QStringLiteral("Ausrichtung");
    const QString name = QString::fromStdString(conflict.field);
    const QString caption = SettingCaption(conflict.field);
    return caption == name ? name : caption + QStringLiteral(" (") + name + QStringLiteral(")");
}

QString DateText(const MergeConflict& conflict, const RegionalFormat& format)
{
    if (!conflict.at && conflict.version)
        return QStringLiteral("Einstellung ab %1/%2")
            .arg(conflict.version->month, 2, 10, QLatin1Char('0'))
            .arg(conflict.version->year);
    if (!conflict.at)
        return QStringLiteral("Einstellung");
    const CellAddress& at = *conflict.at;
    if (at.column == kCarryOverColumn)
        return QString::fromUtf8(kMonthNames[static_cast<std::size_t>(at.month - 1)].data(),
                                 static_cast<qsizetype>(kMonthNames[static_cast<std::size_t>(at.month - 1)].size())) +
               QLatin1Char(' ') + QString::number(at.year);
    return QString::fromStdString(FormatShortDate(at.year, at.month, at.row / kRowsPerDay + 1, format));
}

// An empty value says so: a blank cell would look like a missing line.
QString ValueText(const std::string& value)
{
    return value.empty() ? QStringLiteral("(leer)") : QString::fromStdString(value);
}

}  // namespace

MergeDialog::MergeDialog(const std::string& otherName, const std::vector<MergeConflict>& conflicts,
                         const RegionalFormat& format, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MergeDialog"));
    setWindowTitle(QStringLiteral("Zusammenführen"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Diese Stellen wurden hier und in „%1“ verschieden geändert. Alles andere wird von beiden "
                       "Seiten übernommen. Wählen Sie je Zeile, welche Fassung bleibt („Meine“ ist die in diesem "
                       "Programm):")
            .arg(QFile::decodeName(QByteArray::fromStdString(otherName))));
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("MergeConflictList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Spalte"), QStringLiteral("Vorher"),
                             QStringLiteral("Meine"), QStringLiteral("Andere")});
    for (const MergeConflict& conflict : conflicts) {
        auto* item = new QTreeWidgetItem(m_list, {DateText(conflict, format), FieldCaption(conflict),
                                                  conflict.base ? ValueText(*conflict.base) : QStringLiteral("—"),
                                                  ValueText(conflict.mine), ValueText(conflict.theirs)});
        for (int column = kBase; column <= kTheirs; ++column)
            item->setToolTip(column, item->text(column));
        item->setCheckState(kMine, Qt::Checked);
        item->setCheckState(kTheirs, Qt::Unchecked);
    }
    // A tick is one of two: ticking one side unticks the other.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_choosing || (column != kMine && column != kTheirs))
            return;
        const bool ticked = item->checkState(column) == Qt::Checked;
        const MergeSide side = (column == kTheirs) == ticked ? MergeSide::Theirs : MergeSide::Mine;
        Choose(m_list->indexOfTopLevelItem(item), side);
    });
    m_list->installEventFilter(this);
    m_list->setCurrentItem(m_list->topLevelItem(0));
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(QStringLiteral("Leertaste: die Zeile zur anderen Fassung umstellen.")));

    auto* row = new QHBoxLayout;
    auto* allMine = new QPushButton(QStringLiteral("alle meine"));
    allMine->setObjectName(QStringLiteral("AllMine"));
    auto* allTheirs = new QPushButton(QStringLiteral("alle anderen"));
    allTheirs->setObjectName(QStringLiteral("AllTheirs"));
    // Return stays with "Zusammenführen".
    allMine->setAutoDefault(false);
    allTheirs->setAutoDefault(false);
    connect(allMine, &QPushButton::clicked, this, [this] { ChooseAll(MergeSide::Mine); });
    connect(allTheirs, &QPushButton::clicked, this, [this] { ChooseAll(MergeSide::Theirs); });
    row->addWidget(allMine);
    row->addWidget(allTheirs);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Zusammenführen"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("MergeButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    row->addWidget(buttons);
    layout->addLayout(row);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 380);
}

std::vector<MergeSide> MergeDialog::Chosen() const
{
    std::vector<MergeSide> sides;
    for (int line = 0; line < m_list->topLevelItemCount(); ++line)
        sides.push_back(m_list->topLevelItem(line)->checkState(kTheirs) == Qt::Checked ? MergeSide::Theirs
                                                                                       : MergeSide::Mine);
    return sides;
}

bool MergeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && m_list->currentItem()) {
        QTreeWidgetItem* item = m_list->currentItem();
        Choose(m_list->indexOfTopLevelItem(item),
               item->checkState(kTheirs) == Qt::Checked ? MergeSide::Mine : MergeSide::Theirs);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MergeDialog::Choose(int line, MergeSide side)
{
    QTreeWidgetItem* item = m_list->topLevelItem(line);
    if (!item)
        return;
    m_choosing = true;
    item->setCheckState(kMine, side == MergeSide::Mine ? Qt::Checked : Qt::Unchecked);
    item->setCheckState(kTheirs, side == MergeSide::Theirs ? Qt::Checked : Qt::Unchecked);
    m_choosing = false;
}

void MergeDialog::ChooseAll(MergeSide side)
{
    for (int line = 0; line < m_list->topLevelItemCount(); ++line)
        Choose(line, side);
}
