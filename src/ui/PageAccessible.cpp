/*
 * Presents the painted month page to screen readers as a table built only from what the view
 * exposes through its reading callbacks and its recorded text. A factory gives each PageView a
 * PageTableAccessible, whose children are created lazily as PagePartAccessible objects (column
 * titles, cells, the text below), registered with QAccessible and cached by kind, row and column.
 * A part stores only its view and coordinates, so each question about its geometry, text or state
 * is answered from the view at that moment. After each shown page, AnnouncePresentedPage lets
 * Presented compare the page with the last one and send reset, change and focus events through
 * Deliver. MakePageReadable must run once the view is built, before any reader is handed a plain
 * widget interface for it.
 */
#include "ui/PageAccessible.h"

#include "sheet/DrawnTable.h"
#include "ui/PageView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <tuple>
#include <utility>

namespace {

// When set, every event goes here instead of to Qt, and AnnouncePresentedPage runs even while no
// screen reader is active.
PageEventListener g_listener = nullptr;

// Its order is the first field of the part cache's key.
enum class Part { Header, Cell, Summary };

// One column title, table cell or the text below the table. Asked anew each
// time: the page behind it changes with every keystroke.
void Deliver(QAccessibleEvent* event)
{
    // A test listener replaces the platform bridge entirely; it never gets both.
    if (g_listener != nullptr)
        g_listener(event);
    else
        QAccessible::updateAccessibility(event);
}

// A part is not a QObject, so object() is null and its parent is found through the view; it
// answers questions about headers, cells and the summary alike.
class PagePartAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    PagePartAccessible(PageView* view, Part part, int row, int column)
        : m_view(view), m_part(part), m_row(row), m_column(column)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Once the factory is installed this is the view's PageTableAccessible, which isSelected and
    // rowHeaderCells cast to directly.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only cells expose the cell interface; column titles and the summary stay plain
        // interfaces.
        return type == QAccessible::TableCellInterface && m_part == Part::Cell
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    Part Kind() const { return m_part; }

private:
    // What the page shows here; a ticket or remark whole, as the page may cut it.
    QString ShownText() const;
    const DrawnTable* Table() const;
    QRect PageRect() const;

    // Becomes null when the view is destroyed, so Table() and isValid() report nothing instead of
    // reaching a deleted widget.
    QPointer<PageView> m_view;
    Part m_part;
    int m_row;
    int m_column;
};

// The page view as a table. Its children: the column titles, the cells row by
// row, then the text below the table.
class PageTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit PageTableAccessible(PageView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    // The registered parts are deleted with the table that handed them out.
    ~PageTableAccessible() override { ForgetParts(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return Part(Part::Summary, -1, -1); }
    QAccessibleInterface* cellAt(int row, int column) const override;
    // At most one cell counts as selected: the cursor's, and only while it is on this sheet.
    int selectedCellCount() const override { return CursorCell().first >= 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Any model change drops all parts; later queries create fresh ones for the new layout.
    void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetParts(); }

    // After a page was shown: the events a listening reader needs.
    void Presented();
    // (row, column) of the cursor's cell on this sheet; (-1, -1) when it is on another.
    std::pair<int, int> CursorCell() const;

private:
    PageView* View() const { return static_cast<PageView*>(widget()); }
    const DrawnTable* Table() const;
    QAccessibleInterface* Part(::Part part, int row, int column) const;
    int ChildIndex(::Part part, int row, int column) const;
    void ForgetParts();
    void Send(QAccessible::Event type, int child);

    // The parts handed out, kept so that a reader sees the same one twice.
    mutable std::map<std::tuple<::Part, int, int>, QAccessible::Id> m_parts;
    // What the last announcement saw.
    QString m_shownSheet;
    // Cursor and its cell's text at the last Presented, used to detect a moved cursor or a
    // committed value.
    std::pair<int, int> m_cursor{-1, -1};
    QString m_cursorText;
};

// The column's name for a reader: the page's title, with the pair's number
// for the later "Von"/"Bis" columns, which the page tells apart by place only.
QString ColumnName(const DrawnTable& table, int column)
{
    // Cells 0 to 5 are three Von/Bis pairs: even is Von, odd is Bis. Cell 3 with an empty title
    // gives "Bis 2" (3 / 2 + 1); cell 0 keeps its bare title; cells outside 0 to 5 use only the
    // title.
    const DrawnTable::Column& c = table.columns[static_cast<std::size_t>(column)];
    QString name = QString::fromStdString(c.title);
    if (c.cell >= 0 && c.cell < 6) {
        if (name.isEmpty())
            name = c.cell % 2 == 0 ? QStringLiteral("Von") : QStringLiteral("Bis");
        if (c.cell >= 2)
            name += QStringLiteral(" %1").arg(c.cell / 2 + 1);
    }
    return name;
}

QString RowDate(const PageView& view, const DrawnTable& table, int row)
{
    const int day = table.rows[static_cast<std::size_t>(row)].day;
    // Without a date callback the row is named by its day number alone.
    return view.reading.date ? view.reading.date(day) : QString::number(day);
}

bool PagePartAccessible::isValid() const
{
    const DrawnTable* table = Table();
    if (table == nullptr)
        return false;
    const auto columns = static_cast<int>(table->columns.size());
    const auto rows = static_cast<int>(table->rows.size());
    switch (m_part) {
        case Part::Header:
            return m_column >= 0 && m_column < columns;
        case Part::Cell:
            return m_column >= 0 && m_column < columns && m_row >= 0 && m_row < rows;
        // The summary is valid whenever a table exists, even with no rows or columns.
        case Part::Summary:
            return true;
    }
    return false;
}

const DrawnTable* PagePartAccessible::Table() const
{
    return m_view && m_view->reading.table ? m_view->reading.table() : nullptr;
}

QRect PagePartAccessible::PageRect() const
{
    // Callers check isValid first, so Table() is non-null here.
    const DrawnTable& table = *Table();
    if (m_part == Part::Summary)
        return QRect(QPoint(0, table.bottom), QPoint(m_view->width() * 4, table.pageHeight));
    const DrawnTable::Column& c = table.columns[static_cast<std::size_t>(m_column)];
    if (m_part == Part::Header) {
        const int bottom = table.rows.empty() ? table.bottom : table.rows.front().top;
        // QRect from two points includes both corners, hence the -1: a column from 100 to 160
        // covers x 100 to 159, 60 wide. The title spans down to the first row, or to the table's
        // bottom when there are no rows.
        return QRect(QPoint(c.left, table.titleTop), QPoint(c.right - 1, bottom - 1));
    }
    // A cell is its column's span crossed with its row's span.
    const DrawnTable::Row& r = table.rows[static_cast<std::size_t>(m_row)];
    return QRect(QPoint(c.left, r.top), QPoint(c.right - 1, r.bottom - 1));
}

QString PagePartAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    const DrawnTable& table = *Table();
    const QString shown = ShownText();
    switch (m_part) {
        case Part::Header:
            return t == QAccessible::Name ? ColumnName(table, m_column) : QString();
        case Part::Summary:
            return t == QAccessible::Name || t == QAccessible::Value ? shown : QString();
        case Part::Cell:
            break;
    }
    const int day = table.rows[static_cast<std::size_t>(m_row)].day;
    switch (t) {
        case QAccessible::Name: {
            // "Von, Dienstag 01.12.2026, 08:00": what the reader says on arrival.
            QString name = ColumnName(table, m_column) + QStringLiteral(", ") + RowDate(*m_view, table, m_row);
            // Date and weekday say again what the name just said.
            if (!shown.isEmpty() && m_column >= 2)
                name += QStringLiteral(", ") + shown;
            return name;
        }
        case QAccessible::Value:
            return shown;
        case QAccessible::Description: {
            // Findings are looked up by the row's day and offered as the description, prefixed
            // "Hinweis: ", or nothing when empty.
            const QString findings = m_view->reading.findings ? m_view->reading.findings(day) : QString();
            return findings.isEmpty() ? QString() : QStringLiteral("Hinweis: ") + findings;
        }
        default:
            return {};
    }
}

QString PagePartAccessible::ShownText() const
{
    // Cells 6 and 7 read their whole text from the sheet by its own row number, unless the cursor
    // is on that cell while editing, where the drawn text is what is being typed.
    if (m_part == Part::Cell && m_view->reading.fullText) {
        const DrawnTable& table = *Table();
        const int cell = table.columns[static_cast<std::size_t>(m_column)].cell;
        const bool typedInto = isSelected() && m_view->reading.editing && m_view->reading.editing();
        if ((cell == 6 || cell == 7) && !typedInto)
            return m_view->reading.fullText(cell, table.rows[static_cast<std::size_t>(m_row)].row);
    }
    // Otherwise the text drawn inside the rectangle, from the view's recording of the last page.
    return m_view->TextIn(PageRect());
}

QRect PagePartAccessible::rect() const
{
    if (!isValid())
        return {};
    // Page coordinates go through the zoom to view pixels, then shift by the view's screen origin,
    // as readers expect screen coordinates.
    const QRect view = m_view->Zoom().ToView(PageRect());
    return view.translated(m_view->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role PagePartAccessible::role() const
{
    switch (m_part) {
        case Part::Header:
            return QAccessible::ColumnHeader;
        case Part::Summary:
            return QAccessible::StaticText;
        case Part::Cell:
            break;
    }
    return QAccessible::Cell;
}

QAccessible::State PagePartAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (m_part != Part::Cell) {
        state.readOnly = true;
        return state;
    }
    const DrawnTable& table = *Table();
    // A column with a cell number takes input; others (negative cell) are read-only.
    const bool takesInput = table.columns[static_cast<std::size_t>(m_column)].cell >= 0;
    state.focusable = takesInput;
    state.selectable = takesInput;
    state.editable = takesInput;
    state.readOnly = !takesInput;
    if (isSelected()) {
        state.focused = true;
        state.selected = true;
    }
    return state;
}

bool PagePartAccessible::isSelected() const
{
    // The cast relies on the view's interface being the PageTableAccessible, which
    // MakePageReadable ensures.
    const auto* page = static_cast<PageTableAccessible*>(parent());
    return m_part == Part::Cell && page != nullptr && page->CursorCell() == std::pair(m_row, m_column);
}

QList<QAccessibleInterface*> PagePartAccessible::columnHeaderCells() const
{
    QAccessibleInterface* page = parent();
    // Column titles are the first children, so a column's title has the column's index.
    QAccessibleInterface* head = page ? page->child(m_column) : nullptr;
    return head ? QList<QAccessibleInterface*>{head} : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> PagePartAccessible::rowHeaderCells() const
{
    // The "Datum" cell names the row.
    auto* page = static_cast<PageTableAccessible*>(parent());
    // Column 0 holds the date; that cell has no row header of its own.
    QAccessibleInterface* date = page && m_column != 0 ? page->cellAt(m_row, 0) : nullptr;
    return date ? QList<QAccessibleInterface*>{date} : QList<QAccessibleInterface*>{};
}

const DrawnTable* PageTableAccessible::Table() const
{
    return View()->reading.table ? View()->reading.table() : nullptr;
}

QString PageTableAccessible::text(QAccessible::Text t) const
{
    // The sheet's caption serves as the table's description; other texts come from the widget.
    if (t == QAccessible::Description && View()->reading.caption)
        return View()->reading.caption();
    return QAccessibleWidget::text(t);
}

int PageTableAccessible::columnCount() const
{
    const DrawnTable* table = Table();
    return table ? static_cast<int>(table->columns.size()) : 0;
}

int PageTableAccessible::rowCount() const
{
    const DrawnTable* table = Table();
    return table ? static_cast<int>(table->rows.size()) : 0;
}

int PageTableAccessible::childCount() const
{
    // Titles, one row of cells per row, and the summary: 8 columns and 31 rows give 8 + 248 + 1 =
    // 257.
    return Table() ? columnCount() * (rowCount() + 1) + 1 : 0;
}

int PageTableAccessible::ChildIndex(::Part part, int row, int column) const
{
    switch (part) {
        case Part::Header:
            return column;
        case Part::Cell:
            // Row 2, column 3 with 8 columns: 8 * 3 + 3 = 27. The summary is last, 256 in that
            // example.
            return columnCount() * (row + 1) + column;
        case Part::Summary:
            break;
    }
    return columnCount() * (rowCount() + 1);
}

QAccessibleInterface* PageTableAccessible::child(int index) const
{
    const int columns = columnCount();
    // With a table of no columns the summary is still counted but not returned; the zero check
    // also keeps the division below safe.
    if (index < 0 || index >= childCount() || columns == 0)
        return nullptr;
    if (index < columns)
        return Part(Part::Header, -1, index);
    if (index < columns * (rowCount() + 1))
        return Part(Part::Cell, index / columns - 1, index % columns);
    return Part(Part::Summary, -1, -1);
}

int PageTableAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only parts handed out can be found; a scan by id, as the cache is keyed by position.
    for (const auto& [key, id] : m_parts)
        if (QAccessible::accessibleInterface(id) == child)
            return ChildIndex(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    return -1;
}

QAccessibleInterface* PageTableAccessible::childAt(int x, int y) const
{
    const DrawnTable* table = Table();
    if (table == nullptr)
        return nullptr;
    // Screen to view to page coordinates. Only cells are hit, with left and top edges inside and
    // right and bottom outside; titles and the summary give null.
    const QPoint page = View()->Zoom().ToPage(QPointF(View()->mapFromGlobal(QPoint(x, y))));
    for (int c = 0; c < columnCount(); ++c) {
        const DrawnTable::Column& column = table->columns[static_cast<std::size_t>(c)];
        if (page.x() < column.left || page.x() >= column.right)
            continue;
        for (int r = 0; r < rowCount(); ++r) {
            const DrawnTable::Row& row = table->rows[static_cast<std::size_t>(r)];
            if (page.y() >= row.top && page.y() < row.bottom)
                return Part(Part::Cell, r, c);
        }
    }
    return nullptr;
}

QAccessibleInterface* PageTableAccessible::focusChild() const
{
    const auto [row, column] = CursorCell();
    return row >= 0 ? Part(Part::Cell, row, column) : nullptr;
}

QAccessibleInterface* PageTableAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return Part(Part::Cell, row, column);
}

QList<QAccessibleInterface*> PageTableAccessible::selectedCells() const
{
    QAccessibleInterface* cell = focusChild();
    return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
}

QString PageTableAccessible::columnDescription(int column) const
{
    const DrawnTable* table = Table();
    return table && column >= 0 && column < columnCount() ? ColumnName(*table, column) : QString();
}

QString PageTableAccessible::rowDescription(int row) const
{
    const DrawnTable* table = Table();
    return table && row >= 0 && row < rowCount() ? RowDate(*View(), *table, row) : QString();
}

std::pair<int, int> PageTableAccessible::CursorCell() const
{
    const DrawnTable* table = Table();
    if (table == nullptr || !View()->reading.cursor)
        return {-1, -1};
    // The cursor is given in sheet terms: x is the cell number, y the sheet row; both are matched
    // against the drawn columns and rows by value, not index.
    const QPoint cursor = View()->reading.cursor();
    int row = -1;
    for (std::size_t r = 0; r < table->rows.size(); ++r)
        if (table->rows[r].row == cursor.y())
            row = static_cast<int>(r);
    int column = -1;
    for (std::size_t c = 0; c < table->columns.size(); ++c)
        if (table->columns[c].cell == cursor.x())
            column = static_cast<int>(c);
    // A cursor whose row or column is not on this page gives (-1, -1) for both.
    return row >= 0 && column >= 0 ? std::pair(row, column) : std::pair(-1, -1);
}

QAccessibleInterface* PageTableAccessible::Part(::Part part, int row, int column) const
{
    const auto key = std::tuple(part, row, column);
    // Known parts are returned again, so a reader sees the same interface for one position.
    if (const auto found = m_parts.find(key); found != m_parts.end())
        return QAccessible::accessibleInterface(found->second);
    auto* created = new PagePartAccessible(View(), part, row, column);
    // After registering, Qt holds the part; it ends only through deleteAccessibleInterface in
    // ForgetParts.
    m_parts[key] = QAccessible::registerAccessibleInterface(created);
    return created;
}

void PageTableAccessible::ForgetParts()
{
    for (const auto& [key, id] : m_parts)
        QAccessible::deleteAccessibleInterface(id);
    m_parts.clear();
}

void PageTableAccessible::Send(QAccessible::Event type, int child)
{
    // Events are raised on the view, naming the child by its ChildIndex.
    QAccessibleEvent event(View(), type);
    event.setChild(child);
    Deliver(&event);
}

void PageTableAccessible::Presented()
{
    const DrawnTable* table = Table();
    if (table == nullptr)
        return;
    // Another month, sheet or set of rows is another table.
    QString sheet = View()->reading.caption ? View()->reading.caption() : QString();
    // Key: caption, row count, column count and the first sheet row. Caption C with 31 rows, 8
    // columns starting at sheet row 0 gives "C|31|8|0"; showing rows from 5 on changes it.
    sheet += QStringLiteral("|%1|%2").arg(rowCount()).arg(columnCount());
    if (!table->rows.empty())
        sheet += QStringLiteral("|%1").arg(table->rows.front().row);
    const bool reset = sheet != m_shownSheet;
    if (reset) {
        m_shownSheet = sheet;
        // Parts are dropped before the reset, so readers that ask again get parts for the new
        // layout.
        ForgetParts();
        QAccessibleTableModelChangeEvent event(View(), QAccessibleTableModelChangeEvent::ModelReset);
        Deliver(&event);
    }
    const std::pair<int, int> cursor = CursorCell();
    // The cursor cell's text now, saved below for the next comparison.
    const QString text = cursor.first >= 0 ? cellAt(cursor.first, cursor.second)->text(QAccessible::Value) : QString();
    // A value committed where the cursor was is said before the cursor moves on.
    const bool editing = View()->reading.editing && View()->reading.editing();
    // Skipped on a reset, where the old cell belongs to another table, and while editing; the
    // range check guards a table that shrank.
    if (!reset && !editing && m_cursor.first >= 0 && m_cursor.first < rowCount() && m_cursor.second < columnCount()) {
        const QString was = cellAt(m_cursor.first, m_cursor.second)->text(QAccessible::Value);
        // Moved: does the old cell now read other than when the cursor was there? Typing "08:00"
        // into an empty Von cell and moving right announces the old cell. Not moved: did the
        // cursor's own cell change?
        if (m_cursor != cursor ? was != m_cursorText : text != m_cursorText) {
            const int child = ChildIndex(Part::Cell, m_cursor.first, m_cursor.second);
            Send(QAccessible::NameChanged, child);
            Send(QAccessible::ValueChanged, child);
        }
    }
    // After a reset focus is sent even for an unmoved cursor, because its part was replaced.
    if (cursor.first >= 0 && (reset || cursor != m_cursor)) {
        const int child = ChildIndex(Part::Cell, cursor.first, cursor.second);
        Send(QAccessible::Focus, child);
        Send(QAccessible::Selection, child);
    }
    // Stored even when nothing was sent, so each page is compared with the one just before.
    m_cursor = cursor;
    m_cursorText = text;
}

QAccessibleInterface* PageAccessibleFactory(const QString&, QObject* object)
{
    // Other objects get null, leaving them to Qt's own interfaces.
    if (auto* view = dynamic_cast<PageView*>(object))
        return new PageTableAccessible(view);
    return nullptr;
}

}  // namespace

void MakePageReadable(PageView* view)
{
    // The static's initializer runs once per process, so the factory is installed only once
    // whatever the number of views.
    static const bool installed = [] {
        QAccessible::installFactory(PageAccessibleFactory);
        return true;
    }();
    (void)installed;
    // Whoever asked about the view while it was being built (setting its
    // parent or name asks) got a plain widget: forget that answer.
    QAccessibleInterface* early = QAccessible::queryAccessibleInterface(view);
    // An interface that already is a table is kept; a plain one is deleted so the next query goes
    // through the factory.
    if (early != nullptr && early->tableInterface() == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
}

void AnnouncePresentedPage(PageView* view)
{
    // Nothing is built or asked while neither a reader nor a listener would receive the events.
    if (!QAccessible::isActive() && g_listener == nullptr)
        return;
    // The cast fails, and nothing is sent, when the view's interface is not a table.
    if (auto* page = dynamic_cast<PageTableAccessible*>(QAccessible::queryAccessibleInterface(view)))
        page->Presented();
}

void ListenToPageEvents(PageEventListener listener)
{
    // Null gives the events back to Qt.
    g_listener = listener;
}
