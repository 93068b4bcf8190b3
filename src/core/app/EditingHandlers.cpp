// The page's pointer, key and character handlers, the commit and the extra
// rows. Each turns its event into calls on the editing code and repaints.
#include "app/TimeSheetApp.h"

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

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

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

void TimeSheetApp::CommitEdit()
{
    TryToSetEditRes();
    inedit = false;
    PaintBox1Paint();
}

void TimeSheetApp::CommitPendingEdit()
{
    if (inedit) {
        CommitEdit();
    }
}

void TimeSheetApp::SelectAt(int x, int y)
{
    if (inedit) {
        CommitEdit();
    }
    if (const std::optional<PageCell> cell = HitTest(cellcoors, startday, maxday, x, y)) {
        SelectCell(cell->column, cell->row);
    }
}

void TimeSheetApp::SelectCell(int column, int row)
{
    isbottom = row == maxday;
    istop = row == startday;
    isleft = column == 0;
    isright = column == kRemarkColumn;
    editRect = cellcoors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    m_platform.FocusKeyEdit();
    cellx = column;
    celly = row - 1;
    m_platform.ScrollIntoView(editRect, tableLeft);
    PaintBox1Paint();
}

bool TimeSheetApp::CurrentCellDrawn() const
{
    return !cellcoors[static_cast<std::size_t>(cellx)][static_cast<std::size_t>(celly + 1)].IsZero();
}

void TimeSheetApp::FollowCurrentCell()
{
    if (!CurrentCellDrawn()) {
        return;
    }
    const int row = celly + 1;
    editRect = cellcoors[static_cast<std::size_t>(cellx)][static_cast<std::size_t>(row)];
    isbottom = row == maxday;
    istop = row == startday;
    isleft = cellx == 0;
    isright = cellx == kRemarkColumn;
    m_platform.ScrollIntoView(editRect, tableLeft);
}

void TimeSheetApp::MoveSelection(CellMove move)
{
    const int jump = JumpDistance(cellcoors, startday, maxday, settings.DonotShowEURCheck);
    const PagePoint probe = ProbePoint(editRect, cellx, move, jump);
    SelectAt(probe.x, probe.y);
}

void TimeSheetApp::ClearCurrentCell()
{
    const ChangeScope change(*this);
    history.Name("Löschen");
    switch (cellx) {
    case kRemarkColumn:
        store.MutableData2(yeartoedit, monthtoedit, celly).isset = 0;
        break;
    case kTicketColumn:
        store.MutableData3(yeartoedit, monthtoedit, celly).isset = 0;
        break;
    default:
        ClearTimeCell(store.MutableRow(yeartoedit, monthtoedit, celly), cellx);
        break;
    }
}

void TimeSheetApp::PaintBox1MouseDown(MouseButton button, int x, int y)
{
    SelectAt(x, y);
    // The menu's command must act on the cell this press selected, so the
    // menu opens only once the press has been handled.
    if (button == MouseButton::Right) {
        m_platform.OpenRowMenu(x, y);
    }
}

PointerShape TimeSheetApp::PaintBox1MouseMove(int x, int y)
{
    return HitTest(cellcoors, startday, maxday, x, y) ? PointerShape::IBeam : PointerShape::Arrow;
}

void TimeSheetApp::ScrollBox1MouseDown()
{
    // The editor rectangle is never visible, so there is nothing to hide; the
    // current cell and a pending edit stay.
}

void TimeSheetApp::keyeditKeyDown(int key, bool ctrl, bool shift)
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
        if (!inedit) {
            if (!CurrentCellDrawn()) {
                m_platform.Beep();
                return;
            }
            ClearCurrentCell();
            PaintBox1Paint();
        }
        return;
    }
    const auto commitThenMove = [this](bool atEdge, int dx, int dy, CellMove move) {
        if (inedit) {
            CommitEdit();
        }
        if (atEdge) {
            m_platform.ScrollBy(dx, dy);
        } else {
            MoveSelection(move);
        }
    };
    switch (key) {
    case VK_PRIOR:
        m_platform.ScrollBy(0, -kScrollStep);
        break;
    case VK_NEXT:
        m_platform.ScrollBy(0, kScrollStep);
        break;
    case VK_RIGHT:
        commitThenMove(isright, kScrollStep, 0, CellMove::Right);
        break;
    case VK_LEFT:
        commitThenMove(isleft, -kScrollStep, 0, CellMove::Left);
        break;
    case VK_UP:
        commitThenMove(istop, 0, -kScrollStep, CellMove::Up);
        break;
    case VK_DOWN:
        commitThenMove(isbottom, 0, kScrollStep, CellMove::Down);
        break;
    case VK_RETURN:
        if (inedit) {
            CommitEdit();
        }
        break;
    case VK_ESCAPE:
        if (inedit) {
            inedit = false;
            PaintBox1Paint();
        }
        break;
    default:
        break;
    }
}

void TimeSheetApp::keyeditKeyPress(char16_t c)
{
    const bool timeColumn = cellx < kTimeColumns;
    // 1. Day codes; they leave a pending edit as it is.
    if (timeColumn) {
        if (const DayCode code = DayCodeForKey(c, cellx); code != kCodeTime) {
            if (!CurrentCellDrawn()) {
                m_platform.Beep();
                return;
            }
            {
                const ChangeScope change(*this);
                history.Name(std::string("Eingabe ") + CodeLetter(code));
                ApplyDayCode(store.MutableRow(yeartoedit, monthtoedit, celly), code);
            }
            PaintBox1Paint();
            return;
        }
    }
    // 2. Anything not accepted ends a pending edit.
    const bool accepted =
        IsDigit(c) || c == u':' || (!timeColumn && (c >= u' ' || (c == u'\b' && inedit)));
    if (!accepted) {
        if (inedit) {
            CommitEdit();
        }
        return;
    }
    // Refused with a beep, as an unreadable time is: a key for a cell the
    // user does not see, and a text character the store could not keep
    // (outside Windows-1252, or past its 255 characters).
    const bool textKeeps =
        timeColumn || c == u'\b' || (FitsWin1252(c) && !(inedit && strtoedit.size() >= TTextCell::kMaxLength));
    if (!CurrentCellDrawn() || !textKeeps) {
        if (!IsLowSurrogate(c)) {
            m_platform.Beep();
        }
        return;
    }
    // 3. The first accepted character starts the edit; a time cannot start
    //    with ":".
    if (!inedit) {
        if (c == u':' && timeColumn) {
            return;
        }
        inedit = true;
        strtoedit.assign(1, c);
        PaintBox1Paint();
        return;
    }
    // 4. Texts grow without limit while typed; the store cuts them.
    if (!timeColumn) {
        if (c != u'\b') {
            strtoedit.push_back(c);
        } else if (!strtoedit.empty()) {
            strtoedit.pop_back();
        }
        PaintBox1Paint();
        return;
    }
    // 5. A time commits by itself once complete.
    if (AppendTimeKey(strtoedit, c)) {
        TryToSetEditRes();
        inedit = false;
    }
    PaintBox1Paint();
}

void TimeSheetApp::CMDialogKey(int key)
{
    if (key != VK_TAB) {
        return;
    }
    if (!isright) {
        MoveSelection(CellMove::Right);
        return;
    }
    if (isbottom) {
        return;
    }
    // From the last column to the first of the next drawn row; the row stays
    // when none is drawn below.
    MoveSelection(CellMove::Down);
    const int row = celly + 1;
    cellx = 0;
    editRect = cellcoors[0][static_cast<std::size_t>(row)];
    isbottom = row == maxday;
    istop = row == startday;
    isleft = true;
    isright = false;
    // The view went right for the last column; column 0 must come back in.
    if (!editRect.IsZero()) {
        m_platform.ScrollIntoView(editRect, tableLeft);
    }
    PaintBox1Paint();
}

void TimeSheetApp::TryToSetEditRes()
{
    // Nothing is drawn yet, so there is no month to store into.
    if (yeartoedit < kFirstYear || yeartoedit > kLastYear) {
        return;
    }
    assert(cellx >= 0 && cellx <= kRemarkColumn && celly >= 0 && celly < kRowCount);
    const ChangeScope change(*this);
    if (cellx == kRemarkColumn || cellx == kTicketColumn) {
        TTextCell& entry = cellx == kRemarkColumn ? store.MutableData2(yeartoedit, monthtoedit, celly)
                                                  : store.MutableData3(yeartoedit, monthtoedit, celly);
        entry.SetText(Utf16ToWin1252(strtoedit));
        entry.isset = 1;
        history.Name("Eingabe " + TextForName(entry.Text()));
        return;
    }
    const std::optional<double> time = ParseTimeBuffer(strtoedit);
    if (!time) {
        m_platform.Beep();
        return;
    }
    TTimeCell& cell = store.MutableData(yeartoedit, monthtoedit, celly, cellx);
    cell.time = *time;
    cell.isset = 1;
    cell.code = kCodeTime;
    history.Name("Eingabe " + FormatTimeOfDay(*time, m_format));
}

void TimeSheetApp::InsertRow()
{
    if (!CurrentCellDrawn()) {
        m_platform.Beep();
        return;
    }
    {
        const ChangeScope change(*this);
        history.Name("Zeile einfügen");
        InsertExtraRow(store, yeartoedit, monthtoedit, celly);
    }
    PaintBox1Paint();
}

void TimeSheetApp::DeleteRow()
{
    if (!CurrentCellDrawn()) {
        m_platform.Beep();
        return;
    }
    const ChangeScope change(*this);
    history.Name("Zeile entfernen");
    if (const std::optional<int> row = LastShownExtraRow(store, yeartoedit, monthtoedit, celly)) {
        // A value being typed into the row counts as content: it is stored
        // there when the row goes.
        const bool typingThere = inedit && celly == *row;
        const bool remove = (!typingThere && RowIsEmpty(store, yeartoedit, monthtoedit, *row)) ||
                            m_platform.Ask("Wirklich löschen?",
                                           "Die letzte Zeile des Tages scheint nicht leer zu sein. "
                                           "Wollen Sie diese trotzdem löschen?",
                                           MessageIcon::Question) == Answer::Yes;
        if (remove) {
            store.MutableData(yeartoedit, monthtoedit, *row, 1).rowshown = 0;
        }
    }
    PaintBox1Paint();
}
