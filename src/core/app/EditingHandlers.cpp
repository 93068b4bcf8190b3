// The page's pointer, key and character handlers, the commit and the extra
// rows. Each turns its event into calls on the editing code and repaints.
#include "app/EditingSession.h"
#include "app/TimeSheetDocument.h"

#include "editing/CellNavigation.h"
#include "editing/DayCodes.h"
#include "editing/ExtraRows.h"
#include "editing/TimeInput.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Scroll step of the view for Page Up/Down and the arrows at the page's edges.
constexpr int kScrollStep = 20;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A character outside the Basic Multilingual Plane arrives as two halves; the
// first is refused with a beep, the second silently.
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool FitsWin1252(char16_t c)
{
    return c == u'?' || UnicodeToWin1252Byte(c) != '?';
}

// The letter of a day code as the user typed it, for the name of its step.
const char* CodeLetter(DayCode code)
{
    static constexpr const char* kLetters[] = {"", "U", "K", "F", "Ü", "H", "P", "Z", "A"};
    return kLetters[code];
}

// A stored text as the name of its step shows it: long ones cut short.
std::string TextForName(std::string_view win1252)
{
    constexpr std::size_t kShown = 24;
    if (win1252.size() <= kShown)
        return Win1252ToUtf8(win1252);
    return Win1252ToUtf8(win1252.substr(0, kShown)) + "…";
}

}  // namespace

void EditingSession::CommitEdit()
{
    TryToSetEditRes();
    isEditing = false;
    RepaintPage();
}

void EditingSession::CommitPendingEdit()
{
    if (isEditing) {
        CommitEdit();
    }
}

void EditingSession::SelectAt(int x, int y)
{
    if (isEditing) {
        CommitEdit();
    }
    if (const std::optional<PageCell> cell = HitTest(cellcoors, firstRowShown, lastRowShown, x, y)) {
        SelectCell(cell->column, cell->row);
    }
}

void EditingSession::SelectCell(int column, int row)
{
    editRect = cellcoors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    m_platform.FocusKeyEditor();
    currentColumn = column;
    currentRow = row - 1;
    m_platform.ScrollIntoView(editRect, tableLeft);
    RepaintPage();
}

bool EditingSession::CurrentCellDrawn() const
{
    return !cellcoors[static_cast<std::size_t>(currentColumn)][static_cast<std::size_t>(currentRow + 1)].IsZero();
}

void EditingSession::FollowCurrentCell()
{
    if (!CurrentCellDrawn()) {
        return;
    }
    editRect = cellcoors[static_cast<std::size_t>(currentColumn)][static_cast<std::size_t>(currentRow + 1)];
    m_platform.ScrollIntoView(editRect, tableLeft);
}

void EditingSession::MoveSelection(CellMove move)
{
    if (const std::optional<PageCell> next =
            NeighbourCell(cellcoors, firstRowShown, lastRowShown, {currentColumn, currentRow + 1}, move)) {
        SelectCell(next->column, next->row);
        return;
    }
    const int dx = move == CellMove::Right ? kScrollStep : move == CellMove::Left ? -kScrollStep : 0;
    const int dy = move == CellMove::Down ? kScrollStep : move == CellMove::Up ? -kScrollStep : 0;
    if (!m_platform.ScrollBy(dx, dy)) {
        m_platform.Beep();
    }
}

void EditingSession::ClearCurrentCell()
{
    const ChangeScope change(*this);
    history.Name("Löschen");
    switch (currentColumn) {
        case kRemarkColumn:
            m_document.Store().MutableRemark(shownYear, shownMonth, currentRow).isSet = 0;
            break;
        case kTicketColumn:
            m_document.Store().MutableTicket(shownYear, shownMonth, currentRow).isSet = 0;
            break;
        default:
            ClearTimeCell(m_document.Store().MutableRow(shownYear, shownMonth, currentRow), currentColumn);
            break;
    }
}

void EditingSession::PressOnPage(MouseButton button, int x, int y)
{
    SelectAt(x, y);
    // The menu's command must act on the cell this press selected, so the
    // menu opens only once the press has been handled.
    if (button == MouseButton::Right) {
        m_platform.OpenRowMenu(x, y);
    }
}

PointerShape EditingSession::MoveOverPage(int x, int y)
{
    return HitTest(cellcoors, firstRowShown, lastRowShown, x, y) ? PointerShape::IBeam : PointerShape::Arrow;
}

void EditingSession::PressKey(int key, bool ctrl, bool shift)
{
    if (ctrl && (key == VK_Z || key == VK_Y)) {
        if (key == VK_Z && !shift) {
            Undo();
        } else {
            Redo();
        }
        return;
    }
    if (key == VK_DELETE && ctrl) {
        DeleteRow();
        return;
    }
    if (key == VK_INSERT) {
        InsertRow();
        return;
    }
    if (key == VK_DELETE || key == VK_BACK) {
        // With an edit pending, Backspace arrives as a character.
        if (!isEditing) {
            if (!CurrentCellDrawn()) {
                m_platform.Beep();
                return;
            }
            ClearCurrentCell();
            RepaintPage();
        }
        return;
    }
    const auto commitThenMove = [this](CellMove move) {
        if (isEditing) {
            CommitEdit();
        }
        MoveSelection(move);
    };
    switch (key) {
        case VK_PRIOR:
            m_platform.ScrollBy(0, -kScrollStep);
            break;
        case VK_NEXT:
            m_platform.ScrollBy(0, kScrollStep);
            break;
        case VK_RIGHT:
            commitThenMove(CellMove::Right);
            break;
        case VK_LEFT:
            commitThenMove(CellMove::Left);
            break;
        case VK_UP:
            commitThenMove(CellMove::Up);
            break;
        case VK_DOWN:
            commitThenMove(CellMove::Down);
            break;
        case VK_RETURN:
            if (isEditing) {
                CommitEdit();
            }
            break;
        case VK_ESCAPE:
            if (isEditing) {
                isEditing = false;
                RepaintPage();
            }
            break;
        default:
            break;
    }
}

void EditingSession::TypeCharacter(char16_t c)
{
    const bool timeColumn = currentColumn < kTimeColumns;
    // 1. Day codes; they leave a pending edit as it is.
    if (timeColumn) {
        if (const DayCode code = DayCodeForKey(c, currentColumn); code != kCodeTime) {
            if (!CurrentCellDrawn()) {
                m_platform.Beep();
                return;
            }
            {
                const ChangeScope change(*this);
                history.Name(std::string("Eingabe ") + CodeLetter(code));
                ApplyDayCode(m_document.Store().MutableRow(shownYear, shownMonth, currentRow), code);
            }
            RepaintPage();
            return;
        }
    }
    // 2. Anything not accepted ends a pending edit.
    const bool accepted = IsDigit(c) || c == u':' || (!timeColumn && (c >= u' ' || (c == u'\b' && isEditing)));
    if (!accepted) {
        if (isEditing) {
            CommitEdit();
        }
        return;
    }
    // Refused with a beep, as an unreadable time is: a key for a cell the
    // user does not see, and a text character the store could not keep
    // (outside Windows-1252, or past its 255 characters).
    const bool textKeeps =
        timeColumn || c == u'\b' || (FitsWin1252(c) && !(isEditing && editBuffer.size() >= TextCell::kMaxLength));
    if (!CurrentCellDrawn() || !textKeeps) {
        if (!IsLowSurrogate(c)) {
            m_platform.Beep();
        }
        return;
    }
    // 3. The first accepted character starts the edit; a time cannot start
    //    with ":".
    if (!isEditing) {
        if (c == u':' && timeColumn) {
            return;
        }
        isEditing = true;
        editBuffer.assign(1, c);
        RepaintPage();
        return;
    }
    // 4. Texts grow without limit while typed; the store cuts them.
    if (!timeColumn) {
        if (c != u'\b') {
            editBuffer.push_back(c);
        } else if (!editBuffer.empty()) {
            editBuffer.pop_back();
        }
        RepaintPage();
        return;
    }
    // 5. A time commits by itself once complete.
    if (AppendTimeKey(editBuffer, c)) {
        TryToSetEditRes();
        isEditing = false;
    }
    RepaintPage();
}

void EditingSession::PressDialogKey(int key)
{
    if (key != VK_TAB) {
        return;
    }
    if (currentColumn != kRemarkColumn) {
        if (isEditing) {
            CommitEdit();
        }
        MoveSelection(CellMove::Right);
        return;
    }
    // The page's last row keeps a pending edit pending.
    if (currentRow + 1 >= lastRowShown || !CurrentCellDrawn()) {
        return;
    }
    // From the last column to the first of the next drawn row; the row stays
    // when none is drawn below.
    if (isEditing) {
        CommitEdit();
    }
    const std::optional<PageCell> below =
        NeighbourCell(cellcoors, firstRowShown, lastRowShown, {currentColumn, currentRow + 1}, CellMove::Down);
    SelectCell(0, below ? below->row : currentRow + 1);
}

void EditingSession::TryToSetEditRes()
{
    // Nothing is drawn yet, so there is no month to store into.
    if (shownYear < kFirstYear || shownYear > kLastYear) {
        return;
    }
    assert(currentColumn >= 0 && currentColumn <= kRemarkColumn && currentRow >= 0 && currentRow < kRowCount);
    if (!StoreTyped(shownYear, shownMonth, currentRow, currentColumn, editBuffer, false)) {
        m_platform.Beep();
    }
}

bool EditingSession::StoreTyped(int year, int month, int row, int column, const std::u16string& buffer, bool showRow)
{
    const ChangeScope change(*this);
    if (showRow && !IsRowShown(m_document.Store().Month(year, month), row)) {
        m_document.Store().MutableData(year, month, row, 1).rowShown = 1;
    }
    if (column == kRemarkColumn || column == kTicketColumn) {
        TextCell& entry = column == kRemarkColumn ? m_document.Store().MutableRemark(year, month, row)
                                                  : m_document.Store().MutableTicket(year, month, row);
        entry.SetText(Utf16ToWin1252(buffer));
        entry.isSet = 1;
        history.Name("Eingabe " + TextForName(entry.Text()));
        return true;
    }
    const std::optional<double> time = ParseTimeBuffer(buffer);
    if (!time) {
        return false;
    }
    TimeCell& cell = m_document.Store().MutableData(year, month, row, column);
    cell.time = *time;
    cell.isSet = 1;
    cell.code = kCodeTime;
    history.Name("Eingabe " + FormatTimeOfDay(*time, m_format));
    return true;
}

void EditingSession::InsertRow()
{
    if (!CurrentCellDrawn()) {
        m_platform.Beep();
        return;
    }
    {
        const ChangeScope change(*this);
        history.Name("Zeile einfügen");
        InsertExtraRow(m_document.Store(), shownYear, shownMonth, currentRow);
    }
    RepaintPage();
}

void EditingSession::DeleteRow()
{
    if (!CurrentCellDrawn()) {
        m_platform.Beep();
        return;
    }
    const RunningCommand running(*this);
    const ChangeScope change(*this);
    history.Name("Zeile entfernen");
    if (const std::optional<int> row = LastShownExtraRow(m_document.Store(), shownYear, shownMonth, currentRow)) {
        // A value being typed into the row counts as content: it is stored
        // there when the row goes.
        const bool typingThere = isEditing && currentRow == *row;
        const bool remove = (!typingThere && RowIsEmpty(m_document.Store(), shownYear, shownMonth, *row)) ||
                            m_platform.Ask("Wirklich löschen?",
                                           "Die letzte Zeile des Tages scheint nicht leer zu sein. "
                                           "Wollen Sie diese trotzdem löschen?",
                                           MessageIcon::Question) == Answer::Yes;
        if (remove) {
            m_document.Store().MutableData(shownYear, shownMonth, *row, 1).rowShown = 0;
        }
    }
    RepaintPage();
}
