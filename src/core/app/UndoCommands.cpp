// "Bearbeiten": undo and redo, and how the other commands make their steps.
#include "app/TimeSheetApp.h"

#include <cstddef>
#include <utility>

namespace {

bool CellDrawn(const CellCoors& coors, int column, int row)
{
    return !coors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)].IsZero();
}

}  // namespace

void TimeSheetApp::BeginChange()
{
    history.Begin(CurrentPlace());
}

void TimeSheetApp::EndChange()
{
    if (!history.End(store, settings, printerCodes))
        return;
    NoteChange();
    if (onHistoryChanged)
        onHistoryChanged(HistoryChange::Recorded);
}

UndoPlace TimeSheetApp::CurrentPlace() const
{
    return UndoPlace{picker.year, picker.month, picker.day, shownPage, currentColumn, currentRow};
}

DocumentRefs TimeSheetApp::LiveDocument()
{
    return DocumentRefs{store, settings, printerCodes, documentPath};
}

bool TimeSheetApp::KeepDocumentForUndo(std::string name, const std::string& readPath)
{
    if (history.IsOpen())
        return false;
    history.AddDocument(std::move(name), CurrentPlace(),
                        DocumentState{std::move(store), settings, printerCodes, documentPath},
                        readPath.empty() ? nullptr : UndoOfRememberedVersion(readPath));
    if (onHistoryChanged)
        onHistoryChanged(HistoryChange::Recorded);
    return true;
}

bool TimeSheetApp::RefuseWhileBusy(const char* title)
{
    if (!IsBusy())
        return false;
    m_platform.ShowError(title, "Das geht erst, wenn die laufende Änderung oder der offene Dialog abgeschlossen ist.");
    return true;
}

void TimeSheetApp::Undo()
{
    // Only from the keyboard or the menu, never inside another command.
    if (IsBusy()) {
        m_platform.Beep();
        return;
    }
    if (isEditing) {
        isEditing = false;
        RepaintPage();
        return;
    }
    EndSettingChange();
    if (const std::optional<UndoneStep> step = history.Undo(LiveDocument()))
        ShowUndone(*step);
}

void TimeSheetApp::Redo()
{
    if (IsBusy()) {
        m_platform.Beep();
        return;
    }
    if (isEditing)
        CommitEdit();
    EndSettingChange();
    if (const std::optional<UndoneStep> step = history.Redo(LiveDocument()))
        ShowUndone(*step);
}

void TimeSheetApp::ShowUndone(const UndoneStep& step)
{
    const UndoPlace& place = step.place;
    if (step.document)
        UpdateCaption();
    picker = CalendarDate{place.year, place.month, place.day};
    shownPage = place.page;
    RepaintPage();
    // Rows shown or hidden since may have moved the cell to another page.
    for (int page = 1; !CellDrawn(cellcoors, place.column, place.row) && page <= pageCount; ++page) {
        if (page != place.page) {
            shownPage = page;
            RepaintPage();
        }
    }
    if (CellDrawn(cellcoors, place.column, place.row)) {
        SelectCell(place.column, place.row + 1);
    } else if (shownPage != place.page) {
        shownPage = place.page;
        RepaintPage();
    }
    NoteChange();
    // Back where the file is: nothing is unsaved, whatever came between.
    if (MatchesDocumentFile()) {
        m_documentGeneration = changeGeneration;
        ShowUnsavedMark();
    }
    if (onHistoryChanged)
        onHistoryChanged(step.document || (step.settings && step.cells) ? HistoryChange::DocumentRestored
                         : step.settings                                ? HistoryChange::SettingsRestored
                                                                        : HistoryChange::Restored);
}
