/*
 * Shows the merge conflicts in a five-column tree view backed by MergeConflictModel. The model
 * turns a conflict into texts only when the view asks for one of its cells, and it keeps one bit
 * per conflict for the side to keep. The dialog builds the view, an intro naming the other
 * document, and buttons that set every line at once. A key filter on the view flips the current
 * line on Space. The caller reads Chosen, one side per conflict in their order, and must keep the
 * conflict vector alive as long as the dialog, because the model holds only a reference to it.
 */
#include "ui/MergeDialog.h"

#include "merge/MergeConflict.h"
#include "store/TimeStore.h"
#include "text/CalendarNames.h"
#include "text/RegionalFormat.h"
#include "text/TextFormats.h"
#include "ui/SettingsPages.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Column order of the model. kTheirs is last, so kTheirs + 1 is both the column count and the size
// of the header table.
enum Column { kDate, kField, kBase, kMine, kTheirs };

// Names the changed thing. A cell conflict gets its sheet column's caption, indexed by the cell's
// column. A setting gets a fixed German name for the two printer keys; any other setting gets its
// caption with the raw key in brackets, or the bare key when the caption equals it, so it never
// reads as key (key).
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

// Text of the date column. A setting tied to a version shows its month zero-padded to two digits
// and its year, so month 3 gives 03. A setting without a version shows plain Einstellung, a
// carry-over cell names its month and year, and any other cell shows the short date of its day.
QString DateText(const MergeConflict& conflict, const RegionalFormat& format)
{
    if (!conflict.at && conflict.version)
        return QStringLiteral("Einstellung ab %1/%2")
            .arg(conflict.version->month, 2, 10, QLatin1Char('0'))
            .arg(conflict.version->year);
    if (!conflict.at)
        return QStringLiteral("Einstellung");
    const CellAddress& at = *conflict.at;
    // Carry-over belongs to the whole month rather than a day, so the month name and year stand in
    // for a date; at.month runs from 1 to 12 and indexes the month names from 0.
    if (at.column == kCarryOverColumn)
        return QString::fromUtf8(kMonthNames[static_cast<std::size_t>(at.month - 1)].data(),
                                 static_cast<qsizetype>(kMonthNames[static_cast<std::size_t>(at.month - 1)].size())) +
               QLatin1Char(' ') + QString::number(at.year);
    // Rows come in blocks of kRowsPerDay for each day, so integer division plus one gives the day
    // of the month: rows 0 to kRowsPerDay - 1 are day 1.
    return QString::fromStdString(FormatShortDate(at.year, at.month, at.row / kRowsPerDay + 1, format));
}

// An empty value says so: a blank cell would look like a missing line.
QString ValueText(const std::string& value)
{
    return value.empty() ? QStringLiteral("(leer)") : QString::fromStdString(value);
}

}  // namespace

// The conflicts as lines, their texts made when a line is shown, and the side
// ticked on each.
class MergeConflictModel : public QAbstractTableModel {
public:
    // m_sides starts with one false per conflict, so every line begins on Mine.
    MergeConflictModel(const std::vector<MergeConflict>& conflicts, const RegionalFormat& format, QObject* parent)
        : QAbstractTableModel(parent), m_conflicts(conflicts), m_format(format), m_sides(conflicts.size())
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // A flat table: only the invisible root has children.
        return parent.isValid() ? 0 : static_cast<int>(m_conflicts.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kTheirs + 1; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const std::array<QString, kTheirs + 1> kHeaders = {QStringLiteral("Datum"), QStringLiteral("Spalte"),
                                                                  QStringLiteral("Vorher"), QStringLiteral("Meine"),
                                                                  QStringLiteral("Andere")};
        // Only horizontal display headers exist; vertical headers and every other role get an
        // empty variant.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > kTheirs)
            return {};
        return kHeaders[static_cast<std::size_t>(section)];
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const MergeConflict& conflict = m_conflicts[static_cast<std::size_t>(index.row())];
        const int column = index.column();
        // Both tick columns read the one stored side. With Theirs stored, column kTheirs compares
        // true with true and shows Checked, while kMine compares true with false and shows
        // Unchecked.
        if (role == Qt::CheckStateRole && (column == kMine || column == kTheirs))
            return (Side(index.row()) == MergeSide::Theirs) == (column == kTheirs) ? Qt::Checked : Qt::Unchecked;
        // A reader names the side with its value, and the place it belongs to.
        if (role == Qt::AccessibleTextRole && (column == kMine || column == kTheirs || column == kBase)) {
            // Reuses the display text so the spoken value and the shown one stay equal; the result
            // reads like Meine: (leer).
            const QString value = data(index, Qt::DisplayRole).toString();
            return headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ") + value;
        }
        if (role == Qt::AccessibleDescriptionRole)
            return DateText(conflict, m_format) + QStringLiteral(", ") + FieldCaption(conflict);
        // Display text goes to every column, but tool tips go only to the three value columns;
        // every other role ends here with an empty variant.
        if (role != Qt::DisplayRole && (role != Qt::ToolTipRole || column < kBase))
            return {};
        switch (column) {
            case kDate:
                return DateText(conflict, m_format);
            case kField:
                return FieldCaption(conflict);
            case kBase:
                // A missing common version shows a dash, which sets it apart from an empty value
                // shown as (leer).
                return conflict.base ? ValueText(*conflict.base) : QStringLiteral("—");
            case kMine:
                return ValueText(conflict.mine);
            default:
                return ValueText(conflict.theirs);
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        // Only the two value columns carry tick boxes; the others keep the base flags.
        if (index.column() == kMine || index.column() == kTheirs)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    // A tick is one of two: ticking one side unticks the other.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole || (index.column() != kMine && index.column() != kTheirs))
            return false;
        // Maps the tick onto one side. Ticking Theirs or unticking Mine gives Theirs; ticking Mine
        // or unticking Theirs gives Mine. The two boxes of a line therefore never agree.
        const bool ticked = value.toInt() == Qt::Checked;
        Choose(index.row(), (index.column() == kTheirs) == ticked ? MergeSide::Theirs : MergeSide::Mine);
        return true;
    }

    MergeSide Side(int line) const
    {
        return m_sides[static_cast<std::size_t>(line)] ? MergeSide::Theirs : MergeSide::Mine;
    }

    void Choose(int line, MergeSide side)
    {
        // Lines outside the model are ignored, so a stale row number does nothing.
        if (line < 0 || line >= rowCount({}))
            return;
        m_sides[static_cast<std::size_t>(line)] = side == MergeSide::Theirs;
        // Repaints only the two tick cells of the changed line.
        emit dataChanged(index(line, kMine), index(line, kTheirs), {Qt::CheckStateRole});
    }

    void ChooseAll(MergeSide side)
    {
        // Without this guard rowCount - 1 would be -1 and the changed range would be invalid.
        if (m_sides.empty())
            return;
        std::fill(m_sides.begin(), m_sides.end(), side == MergeSide::Theirs);
        // One signal covers the whole block rather than one per line, which counts when there are
        // very many conflicts.
        emit dataChanged(index(0, kMine), index(rowCount({}) - 1, kTheirs), {Qt::CheckStateRole});
    }

    // Converts the bits back to sides, one per conflict in their order.
    std::vector<MergeSide> Chosen() const
    {
        std::vector<MergeSide> sides;
        sides.reserve(m_sides.size());
        for (const bool theirs : m_sides)
            sides.push_back(theirs ? MergeSide::Theirs : MergeSide::Mine);
        return sides;
    }

private:
    const std::vector<MergeConflict>& m_conflicts;  // the dialog's caller keeps them
    RegionalFormat m_format;
    std::vector<bool> m_sides;  // true: theirs
};

MergeDialog::MergeDialog(const std::string& otherName, const std::vector<MergeConflict>& conflicts,
                         const RegionalFormat& format, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MergeDialog"));
    setWindowTitle(QStringLiteral("Zusammenführen"));
    auto* layout = new QVBoxLayout(this);
    // The other document's name arrives as file-name bytes. QFile::decodeName turns them into text
    // with the system's file-name encoding, and the plain text format keeps characters such as <
    // in the name from being read as markup.
    auto* intro = new QLabel(
        QStringLiteral("Diese Stellen wurden hier und in „%1“ verschieden geändert. Alles andere wird von beiden "
                       "Seiten übernommen. Wählen Sie je Zeile, welche Fassung bleibt („Meine“ ist die in diesem "
                       "Programm):")
            .arg(QFile::decodeName(QByteArray::fromStdString(otherName))));
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_model = new MergeConflictModel(conflicts, format, this);
    m_list = new QTreeView;
    m_list->setObjectName(QStringLiteral("MergeConflictList"));
    m_list->setAccessibleName(QStringLiteral("Verschieden geänderte Stellen"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setModel(m_model);
    m_list->installEventFilter(this);
    // Starts on the first line so that Space works at once. With no conflicts this index is
    // invalid, and the key filter then leaves Space alone.
    m_list->setCurrentIndex(m_model->index(0, 0));
    // Sized by the first lines: measuring every one would read them all.
    m_list->header()->setResizeContentsPrecision(100);
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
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
    // Both buttons go through ChooseAll, which emits a single change for all lines.
    connect(allMine, &QPushButton::clicked, this, [this] { m_model->ChooseAll(MergeSide::Mine); });
    connect(allTheirs, &QPushButton::clicked, this, [this] { m_model->ChooseAll(MergeSide::Theirs); });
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

// Forwards to the model, so it answers only while the dialog and its conflicts live.
std::vector<MergeSide> MergeDialog::Chosen() const
{
    return m_model->Chosen();
}

bool MergeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Space on the list flips the current line between the two sides. Returning true keeps the
    // view from handling the key as well.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && m_list->currentIndex().isValid()) {
        const int line = m_list->currentIndex().row();
        m_model->Choose(line, m_model->Side(line) == MergeSide::Theirs ? MergeSide::Mine : MergeSide::Theirs);
        return true;
    }
    // Every other event takes the normal route.
    return QDialog::eventFilter(watched, event);
}
