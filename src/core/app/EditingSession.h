#pragma once

#include "app/Platform.h"
#include "editing/UndoHistory.h"
#include "settings/SettingsVersions.h"
#include "sheet/CellCoors.h"
#include "sheet/CheckWorkingTimeLaw.h"
#include "sheet/DrawnTable.h"
#include "sheet/LawCheckChoice.h"
#include "sheet/YearOverview.h"
#include "text/RegionalFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PageCanvas;
class TimeSheetDocument;
enum class CellMove;
struct SettingDeclaration;

// Windows virtual-key codes that the page's key handler knows.
enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_Y = 89,
    VK_Z = 90,
};

// What an undo history change asks of the window: Recorded, update the
// "Bearbeiten" menu; Restored, also show the month and page again;
// DocumentRestored, also show the settings again; SettingsRestored, a step
// of the settings alone: show them again where the user changes them.
enum class HistoryChange { Recorded, Restored, DocumentRestored, SettingsRestored };

// What the user works on in the window: the month and page shown, where each
// cell of it was drawn, the cursor and the text being typed, the law marks of
// the month and the undo history. Its commands are the page's keys and
// pointer, the month bar, the changes of the settings pages and undo; each
// change of the document they make is one undo step (ChangeScope).
class EditingSession {
public:
    EditingSession(Platform& platform, const RegionalFormat& format, TimeSheetDocument& document);
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    // --- month picker and page spin box ---------------------------------------
    // The picker's date (DateTimePicker1); may leave 2000..2100.
    const CalendarDate& Picker() const { return picker; }
    void SetPicker(CalendarDate date) { picker = date; }
    // The page spin box (PageEd), 1..1000.
    int ShownPage() const { return shownPage; }
    void SetShownPage(int page) { shownPage = page; }

    // --- the page last drawn on screen (DrawMonth leaves these) ----------------
    int ShownYear() const { return shownYear; }
    int ShownMonth() const { return shownMonth; }
    int FirstRowShown() const { return firstRowShown; }
    void SetFirstRowShown(int row) { firstRowShown = row; }
    int LastRowShown() const { return lastRowShown; }
    void SetLastRowShown(int row) { lastRowShown = row; }
    int PageCount() const { return pageCount; }
    void SetPageCount(int count) { pageCount = count; }
    // The page x of the date column.
    int TableLeft() const { return tableLeft; }
    // Whether the table's right edge lies inside the page.
    bool TableFitsSheet() const { return tableFitsSheet; }
    // The table of the sheet on the screen, as last drawn.
    const DrawnTable& ShownTable() const { return shownTable; }
    // Where each cell of the shown page lies: [column 0..7][row 1..310].
    const CellCoors& CellCoordinates() const { return cellcoors; }
    void SetCellCoordinates(const CellCoors& coors) { cellcoors = coors; }
    double MonthTotalDays() const { return monthTotalDays; }  // days
    void SetMonthTotalDays(double days) { monthTotalDays = days; }
    double AllMonthsTotalDays() const { return allMonthsTotalDays; }  // days
    bool AllMonthsTotalComputed() const { return allMonthsTotalComputed; }
    int PaintBoxWidth() const { return paintBoxWidth; }
    void SetPaintBoxWidth(int width) { paintBoxWidth = width; }
    int PaintBoxHeight() const { return paintBoxHeight; }
    void SetPaintBoxHeight(int height) { paintBoxHeight = height; }

    // --- cursor ------------------------------------------------------------------
    int CurrentColumn() const { return currentColumn; }  // 0..7
    void SetCurrentColumn(int column) { currentColumn = column; }
    int CurrentRow() const { return currentRow; }  // store row 0..309
    void SetCurrentRow(int row) { currentRow = row; }
    bool IsEditing() const { return isEditing; }
    void SetEditing(bool editing) { isEditing = editing; }
    const std::u16string& EditBuffer() const { return editBuffer; }
    void SetEditBuffer(std::u16string buffer) { editBuffer = std::move(buffer); }
    // The current cell's rectangle when it was last selected: where the view
    // scrolls to, and the height the cursor keeps on another page.
    const CellRect& EditRect() const { return editRect; }

    // --- page -----------------------------------------------------------------
    // Lays out, computes and draws one page of the picker's month.
    void DrawMonth(PageCanvas& canvas, bool printing, int page);
    // The repaint: an off-screen page at screen resolution, shown in one piece.
    void RepaintPage();
    void ShowSumOfAllMonths();  // "Stunden aller Monate addieren..."

    // --- versions of the settings ---------------------------------------------
    // The picker's month, within the time sheet: the settings pages show and
    // change the version valid in it.
    SettingsMonth ShownSettingsMonth() const;
    std::size_t ShownVersion() const;
    // A change of `setting` on the settings pages: it goes to the version of
    // the shown month. When that version also holds earlier months, the user
    // is asked once per change whether it holds from this month on (a new
    // version, the default) or for the version's whole period. False when the
    // user cancelled: nothing changed. The caller notes the change.
    bool ChangeSetting(const SettingDeclaration& setting, const std::function<void(Settings&)>& change);
    // Whether ChangeSetting would ask about a change of `setting` now.
    bool ChangeAsks(const SettingDeclaration& setting) const;
    // The change of a setting is over (its control was left): the next one
    // asks again and makes an undo step of its own.
    void EndSettingChange()
    {
        m_wholePeriodFor.reset();
        m_settingStep.reset();
    }
    // How the undo menu names a setting ("Stundenlohn"); its dotted name
    // until the settings pages say.
    void SetSettingCaption(std::function<std::string(std::string_view name)> caption)
    {
        settingCaption = std::move(caption);
    }
    // "Neue Gültigkeit ab diesem Monat…": a version from the shown month on,
    // a copy of the one valid then; nothing when one starts then already.
    void AddVersionFromShownMonth();
    // Removes a version after asking; its months take the settings of the one
    // before (of the first: the one after).
    void RemoveVersion(std::size_t index);

    // --- working-time law check ----------------------------------------------
    // The user's choices on "Arbeitszeitgesetz"; not part of the document.
    LawCheckChoice& LawCheck() { return lawCheck; }
    const LawCheckChoice& LawCheck() const { return lawCheck; }
    // The law and Land of the choice in the picker's month.
    ResolvedLawCheck ResolvedLawCheckOfShownMonth() const;
    // The findings of the month last drawn on screen, and the "Datum" cells of
    // their days on the page shown (by day 1..31, zero when not drawn).
    const std::vector<LawFinding>& LawFindings() const { return lawFindings; }
    const std::array<CellRect, 32>& LawMarkCells() const { return lawMarkCells; }
    // The findings of first..last under the user's choices and the document.
    std::vector<LawFinding> CheckLaw(HolidayDate first, HolidayDate last) const;
    // LawFindings for a changed choice or setting while the page is not drawn.
    void UpdateLawFindings() { lawFindings = CheckPickedMonth(); }
    // The findings of the day whose mark lies at a page point, one per line;
    // empty where there is none.
    std::string LawFindingsAt(int x, int y) const;
    // A finding's day of the shown month: its first cell becomes current, on
    // the page that holds it.
    void ShowDay(int day);
    // The year page: the months' totals, and their findings while the check is
    // on (on paper only with printMarks).
    YearOverview ComputeYearPage(int year, bool printing) const;

    // --- month and page ------------------------------------------------------
    void ShowPreviousMonth();           // "Vorheriger Monat"
    void ShowNextMonth();               // "Nächster Monat"
    void PickMonth(CalendarDate date);  // the month picker
    // The page spin box: the cursor keeps its column and goes to the row
    // drawn at its height on that page, or the page's last row.
    void ChangePage(int page);

    // --- editing ----------------------------------------------------------------
    void PressOnPage(MouseButton button, int x, int y);
    PointerShape MoveOverPage(int x, int y);
    void PressKey(int key, bool ctrl, bool shift = false);
    void TypeCharacter(char16_t c);
    void PressDialogKey(int key);
    // Ends a pending edit exactly as Enter does (a time that cannot be read
    // beeps and is dropped); nothing when no edit is pending. Every command
    // that writes, prints, asks or replaces the store calls it first.
    void CommitPendingEdit();
    void TryToSetEditRes();
    void InsertRow();
    void DeleteRow();
    void EnterCarryOver();  // "Überstunden > Übertrag eingeben..."
    // Stores a typed text or time into the cell as Enter does, in one undo
    // step; `showRow` also shows an extra row that is hidden. False for a
    // time that cannot be read.
    bool StoreTyped(int year, int month, int row, int column, const std::u16string& buffer, bool showRow);
    // "Kommen/Gehen": the platform's time, rounded as the settings say, into
    // today's next free Von or Bis (editing/TimeClock), one undo step; asks
    // before a Bis that would lie before its Von, and whether an open shift
    // of yesterday ends now. Shows today's month, page and the cell.
    void StampTimeClock();
    // A stamp at `now`: rounded by `roundMinutes` (else the setting). Without
    // `ask` nothing is asked: an open shift of yesterday ends, a Bis before
    // its Von runs over midnight. The cell stamped, an error's text, or
    // neither when the user cancelled.
    struct StampResult {
        CalendarDate date;
        int row = 0;     // store row 0..309
        int column = 0;  // 0..5
        int minute = 0;  // the time written, 0..1439
    };
    struct StampOutcome {
        std::optional<StampResult> stamped;
        std::string error;
    };
    StampOutcome Stamp(WallTime now, std::optional<int> roundMinutes, bool ask);

    // --- undo -------------------------------------------------------------------
    // Every change to the store and its carry-over, the settings a merge
    // changed, and the whole document before "Neu" and "Öffnen...".
    UndoHistory& History() { return history; }
    const UndoHistory& History() const { return history; }
    // Told after each step added, undone or redone; may stay empty.
    void SetOnHistoryChanged(std::function<void(HistoryChange)> told) { onHistoryChanged = std::move(told); }
    // "Bearbeiten" > "Rückgängig", Ctrl+Z: typing not yet stored goes first,
    // as with Escape; otherwise the newest step goes, and its month, page and
    // cell are shown.
    void Undo();
    // "Bearbeiten" > "Wiederholen", Ctrl+Y, Ctrl+Shift+Z. Typing not yet
    // stored is committed first, as a new change.
    void Redo();
    // Before a command replaces the whole document: keeps it as an undo step
    // named `name`; the store is left empty. False, and nothing kept or
    // emptied, while a step is open: the store must not be replaced then.
    // `readPath`: the file about to be read, whose remembered version the
    // step takes back too.
    bool KeepDocumentForUndo(std::string name, const std::string& readPath = {});

    // The writes to the document of one user action make one undo step;
    // scopes nest.
    class ChangeScope {
    public:
        explicit ChangeScope(EditingSession& owner) : m_session(owner) { m_session.BeginChange(); }
        ~ChangeScope() { m_session.EndChange(); }
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        EditingSession& m_session;
    };

    // --- commands that wait for the user ----------------------------------------
    // A command that may wait for the user; IsBusy() while it runs.
    class RunningCommand {
    public:
        explicit RunningCommand(EditingSession& owner)
            : m_session(owner), m_outermost(m_session.m_commandsRunning++ == 0)
        {
        }
        ~RunningCommand() { --m_session.m_commandsRunning; }
        RunningCommand(const RunningCommand&) = delete;
        RunningCommand& operator=(const RunningCommand&) = delete;
        // No other command runs around this one.
        bool Outermost() const { return m_outermost; }

    private:
        EditingSession& m_session;
        const bool m_outermost;
    };
    // True while a command waits for the user (a question, a dialog) or a step
    // of the undo history is open: the store must not be replaced now, or what
    // the command writes would land in another document. The window holds a
    // handed-over document back until this is false.
    bool IsBusy() const { return m_commandsRunning > 0 || history.IsOpen(); }
    // A command that replaces the whole document, reached inside another one
    // (through a nested event loop), says so and does not run.
    bool RefuseWhileBusy(const char* title);

private:
    void BeginChange();
    void EndChange();
    std::vector<LawFinding> CheckPickedMonth() const;
    UndoPlace CurrentPlace() const;
    void ShowUndone(const UndoneStep& step);

    // A commit: store the buffer, end the edit, repaint.
    void CommitEdit();
    // Selection by a press at a page point: commits, then selects the cell
    // there, if any.
    void SelectAt(int x, int y);
    void SelectCell(int column, int row);  // row 1..310 as in cellcoors
    // Keys change only a cell the user sees: one drawn on the shown page.
    bool CurrentCellDrawn() const;
    // After the cursor was put on a cell by the program, not by a move: the
    // editor rectangle describes that cell, and it is in view.
    void FollowCurrentCell();
    // To the neighbouring cell; at the page's edge the view scrolls that way,
    // and a view that cannot scroll further beeps.
    void MoveSelection(CellMove move);
    void ClearCurrentCell();
    void StepMonth(int delta);
    // Draws the picker's month on the page that holds the cell (row 0..309)
    // and selects it.
    void ShowCellOfPicker(int column, int row);

    // The setting whose change the user let hold for the whole period of
    // version `index` in month `month`; no question while it goes on.
    struct WholePeriodAnswer {
        std::string_view setting;
        std::size_t index = 0;
        SettingsMonth month;
    };
    // Closes the step of a change of `setting` in version `index`, named for
    // its new value ("Stundenlohn 14,75 ab 07/2026").
    void EndSettingStep(const SettingDeclaration& setting, std::size_t index);

    Platform& m_platform;
    const RegionalFormat& m_format;
    TimeSheetDocument& m_document;

    CalendarDate picker;
    int shownPage = 1;

    int shownYear = 0;
    int shownMonth = 0;
    int firstRowShown = 0;
    int lastRowShown = 0;
    int pageCount = 0;
    int tableLeft = 0;
    bool tableFitsSheet = true;
    DrawnTable shownTable;
    CellCoors cellcoors{};
    double monthTotalDays = 0;
    double allMonthsTotalDays = 0;
    bool allMonthsTotalComputed = false;
    int paintBoxWidth = 0;
    int paintBoxHeight = 0;

    int currentColumn = 0;
    int currentRow = 0;
    bool isEditing = false;
    std::u16string editBuffer;
    CellRect editRect;

    std::function<std::string(std::string_view name)> settingCaption;
    std::optional<WholePeriodAnswer> m_wholePeriodFor;
    // The undo step of the setting changed now, while its box is typed into:
    // the next value goes on in it as long as it is the newest step.
    std::optional<std::uint64_t> m_settingStep;

    LawCheckChoice lawCheck;
    std::vector<LawFinding> lawFindings;
    std::array<CellRect, 32> lawMarkCells{};
    mutable LawDayCache m_lawDays;  // every repaint checks the law again

    UndoHistory history;
    std::function<void(HistoryChange)> onHistoryChanged;
    int m_commandsRunning = 0;
};
