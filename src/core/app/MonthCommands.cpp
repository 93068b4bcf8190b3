// The month bar: month steps, the picker, the page, "Neu" and the carry-over.
#include "app/TimeSheetApp.h"

#include "editing/CarryOver.h"

#include <algorithm>

void TimeSheetApp::StepMonth(int delta)
{
    // The typed value belongs to the month it was typed in.
    if (inedit) {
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
    PaintBox1Paint();
    m_platform.FocusKeyEdit();
}

void TimeSheetApp::BitBtn3Click() { StepMonth(-1); }

void TimeSheetApp::BitBtn4Click() { StepMonth(1); }

void TimeSheetApp::DateTimePicker1Change(CalendarDate date)
{
    // As with the month buttons: a pending edit belongs to the month it was
    // typed in, not to the month the picker shows next.
    if (inedit) {
        CommitEdit();
    }
    picker = date;
    PaintBox1Paint();
}

void TimeSheetApp::PageEdChange(int page)
{
    pageEd = std::clamp(page, 1, 1000);
    // The first move still probes the old page, the second the new one from
    // where the first left the editor rectangle: same column, same height.
    if (isleft) {
        keyeditKeyDown(VK_RIGHT, false);
        keyeditKeyDown(VK_LEFT, false);
    } else {
        keyeditKeyDown(VK_LEFT, false);
        keyeditKeyDown(VK_RIGHT, false);
    }
    PaintBox1Paint();
}

void TimeSheetApp::Neu1Click()
{
    // A pending edit belongs to the data it was typed for, even if that is
    // about to go.
    CommitPendingEdit();
    const Answer answer = m_platform.Ask(
        "Neue Datei",
        "Wenn die aktuellen Daten noch nicht gespeichert wurden, dann gehen diese nun verloren! "
        "Trotzdem neue Datei anfangen?",
        MessageIcon::Error);
    if (answer != Answer::Yes) {
        return;
    }
    KeepDocumentForUndo("Neu");
    store.Clear();
    NoteChange();
    PaintBox1Paint();
    afilename.clear();
    UpdateCaption();
}

void TimeSheetApp::bertrageingeben1Click()
{
    CommitPendingEdit();
    yeartoedit = std::clamp(picker.year, kFirstYear, kLastYear);
    monthtoedit = picker.month;
    const auto [hours, minutes] = SplitCarryOver(store.Ueberdata(yeartoedit, monthtoedit));
    if (const auto entered = m_platform.AskCarryOver(hours, minutes)) {
        const ChangeScope change(*this);
        history.Name("Übertrag");
        store.SetUeberdata(yeartoedit, monthtoedit, JoinCarryOver(entered->first, entered->second));
    }
    PaintBox1Paint();
}
