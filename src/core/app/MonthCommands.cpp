// The month bar: month steps, the picker, the page and the carry-over.
#include "app/EditingSession.h"
#include "app/TimeSheetDocument.h"

#include "editing/CarryOver.h"

#include <algorithm>

void EditingSession::StepMonth(int delta)
{
    // The typed value belongs to the month it was typed in.
    if (isEditing) {
        CommitEdit();
    }
    // The picker steps on beyond 2000..2100; the page stays clamped.
    int year = picker.year;
    int month = picker.month + delta;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    picker = CalendarDate{year, month, 1};
    RepaintPage();
    m_platform.FocusKeyEditor();
}

void EditingSession::ShowPreviousMonth()
{
    StepMonth(-1);
}

void EditingSession::ShowNextMonth()
{
    StepMonth(1);
}

void EditingSession::PickMonth(CalendarDate date)
{
    // As with the month buttons: a pending edit belongs to the month it was
    // typed in, not to the month the picker shows next.
    if (isEditing) {
        CommitEdit();
    }
    picker = date;
    RepaintPage();
}

void EditingSession::ChangePage(int page)
{
    // What was typed belongs to the cell it was typed in, on this page.
    CommitPendingEdit();
    // The height the cursor keeps is where the cell is drawn now; the
    // repaint of the new page finds the row there.
    if (CurrentCellDrawn()) {
        editRect = cellcoors[static_cast<std::size_t>(currentColumn)][static_cast<std::size_t>(currentRow + 1)];
    }
    shownPage = std::clamp(page, 1, 1000);
    RepaintPage();
}

void EditingSession::EnterCarryOver()
{
    const RunningCommand running(*this);
    CommitPendingEdit();
    shownYear = std::clamp(picker.year, kFirstYear, kLastYear);
    shownMonth = picker.month;
    const auto [hours, minutes] = SplitCarryOver(m_document.Store().CarryOverHours(shownYear, shownMonth));
    if (const auto entered = m_platform.AskCarryOver(hours, minutes)) {
        const ChangeScope change(*this);
        history.Name("Übertrag");
        m_document.Store().SetCarryOverHours(shownYear, shownMonth, JoinCarryOver(entered->first, entered->second));
    }
    RepaintPage();
}
