// "Bearbeiten": undo and redo, and how the other commands make their steps.
#include "app/EditingSession.h"
#include "app/TimeSheetDocument.h"

#include <cstddef>
#include <utility>

namespace {

// Looks at cellcoors row place.row + 1, the same offset that SelectCell receives further down.
bool CellDrawn(const CellCoors& coors, int column, int row)
{
    return !coors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)].IsZero();
}

}  // namespace

// The step opens at the current place, so undoing it returns the view there.
void EditingSession::BeginChange()
{
    history.Begin(CurrentPlace());
}

void EditingSession::EndChange()
{
    // When End returns false, the document is not marked changed and no listener is told.
    if (!history.End(m_document.Store(), m_document.Settings(), m_document.Printer()))
        return;
    m_document.NoteChange();
    if (onHistoryChanged)
        onHistoryChanged(HistoryChange::Recorded);
}

UndoPlace EditingSession::CurrentPlace() const
{
    return UndoPlace{picker.year, picker.month, picker.day, shownPage, currentColumn, currentRow};
}

// Takes a whole-document snapshot as one step, and refuses while a step is open. A non-empty
// readPath attaches the document's undo of that remembered version.
bool EditingSession::KeepDocumentForUndo(std::string name, const std::string& readPath)
{
    if (history.IsOpen())
        return false;
    const DocumentRefs live = m_document.Live();
    history.AddDocument(std::move(name), CurrentPlace(),
                        DocumentState{std::move(live.store), live.settings, live.printer, live.fileName},
                        readPath.empty() ? nullptr : m_document.UndoOfRememberedVersion(readPath));
    if (onHistoryChanged)
        onHistoryChanged(HistoryChange::Recorded);
    return true;
}

// Returns true after showing the message, so callers can return at once.
bool EditingSession::RefuseWhileBusy(const char* title)
{
    if (!IsBusy())
        return false;
    m_platform.ShowError(title, "Das geht erst, wenn die laufende Änderung oder der offene Dialog abgeschlossen ist.");
    return true;
}

void EditingSession::Undo()
{
    // Only from the keyboard or the menu, never inside another command.
    if (IsBusy()) {
        m_platform.Beep();
        return;
    }
    // An edit in progress is dropped, and that alone is the whole undo.
    if (isEditing) {
        isEditing = false;
        RepaintPage();
        return;
    }
    EndSettingChange();
    if (const std::optional<UndoneStep> step = history.Undo(m_document.Live()))
        ShowUndone(*step);
}

void EditingSession::Redo()
{
    if (IsBusy()) {
        m_platform.Beep();
        return;
    }
    // Unlike Undo, Redo keeps the pending edit by committing it first.
    if (isEditing)
        CommitEdit();
    EndSettingChange();
    if (const std::optional<UndoneStep> step = history.Redo(m_document.Live()))
        ShowUndone(*step);
}

void EditingSession::ShowUndone(const UndoneStep& step)
{
    const UndoPlace& place = step.place;
    if (step.document)
        m_document.FollowRestoredName();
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
    m_document.NoteChange();
    m_document.ClearUnsavedIfFileMatches();
    // A document step, or one restoring both settings and cells, counts as a document restore;
    // settings alone is a settings restore.
    if (onHistoryChanged)
        onHistoryChanged(step.document || (step.settings && step.cells) ? HistoryChange::DocumentRestored
                         : step.settings                                ? HistoryChange::SettingsRestored
                                                                        : HistoryChange::Restored);
}
