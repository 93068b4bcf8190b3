#pragma once

#include "app/Platform.h"
#include "editing/UndoHistory.h"
#include "persistence/BackgroundFileWriter.h"
#include "persistence/Document.h"
#include "persistence/DocumentLock.h"
#include "persistence/FileIdentity.h"
#include "settings/SettingsVersions.h"
#include "sheet/CellCoors.h"
#include "sheet/LawCheckChoice.h"
#include "sheet/YearOverview.h"
#include "store/TimeStore.h"
#include "text/RegionalFormat.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PageCanvas;
struct DocumentMerge;
struct DocumentParts;
struct ReadResult;
enum class ReadStatus;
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
// DocumentRestored, also show the settings again.
enum class HistoryChange { Recorded, Restored, DocumentRestored };

// The main window's state and handlers without a toolkit: the store, the
// settings, the holiday list texts, the view and cursor fields, and every
// command. The Qt window forwards its events here and implements Platform.
class TimeSheetApp {
public:
    TimeSheetApp(Platform& platform, RegionalFormat format);
    TimeSheetApp(const TimeSheetApp&) = delete;
    TimeSheetApp& operator=(const TimeSheetApp&) = delete;
    // The document's lock goes with the program.
    ~TimeSheetApp();

    const RegionalFormat& Format() const { return m_format; }
    Platform& platform() { return m_platform; }

    // The parts of the program: the document and the editing session.
    TimeSheetApp& Document() { return *this; }
    const TimeSheetApp& Document() const { return *this; }
    TimeSheetApp& Session() { return *this; }
    const TimeSheetApp& Session() const { return *this; }

    // --- the document's content and where it lives ---------------------------
    TimeStore& Store() { return store; }
    const TimeStore& Store() const { return store; }
    SettingsVersions& Settings() { return settings; }
    const SettingsVersions& Settings() const { return settings; }
    PrinterCodes& Printer() { return printerCodes; }
    const PrinterCodes& Printer() const { return printerCodes; }
    const std::array<std::string, kHolidayCount>& HolidayTexts() const { return holidayTexts; }
    const std::string& MainCaption() const { return mainCaption; }
    const std::string& Path() const { return documentPath; }
    void SetPath(std::string path) { documentPath = std::move(path); }
    const std::string& ProgramDir() const { return programDir; }
    void SetProgramDir(std::string dir) { programDir = std::move(dir); }
    const std::string& DataDir() const { return dataDir; }
    void SetDataDir(std::string dir) { dataDir = std::move(dir); }
    const std::string& OptionsKeptAs() const { return optionsKeptAs; }
    const LockOwner& Owner() const { return lockOwner; }
    void SetOwner(LockOwner owner) { lockOwner = std::move(owner); }
    std::uint64_t ChangeGeneration() const { return changeGeneration; }
    void SetOnChange(std::function<void()> told) { onChange = std::move(told); }
    void SetOnDocumentUsed(std::function<void(const std::string& path)> told) { onDocumentUsed = std::move(told); }
    void SetOnDocumentNamed(std::function<void(const std::string& path)> told) { onDocumentNamed = std::move(told); }
    void SetOnDocumentReplaced(std::function<void()> told) { onDocumentReplaced = std::move(told); }

    // --- the session: month, page, cursor, law marks, undo --------------------
    const CalendarDate& Picker() const { return picker; }
    void SetPicker(CalendarDate date) { picker = date; }
    int ShownPage() const { return shownPage; }
    void SetShownPage(int page) { shownPage = page; }
    int ShownYear() const { return shownYear; }
    int ShownMonth() const { return shownMonth; }
    int FirstRowShown() const { return firstRowShown; }
    void SetFirstRowShown(int row) { firstRowShown = row; }
    int LastRowShown() const { return lastRowShown; }
    void SetLastRowShown(int row) { lastRowShown = row; }
    int PageCount() const { return pageCount; }
    void SetPageCount(int count) { pageCount = count; }
    int TableLeft() const { return tableLeft; }
    const CellCoors& CellCoordinates() const { return cellcoors; }
    void SetCellCoordinates(const CellCoors& coors) { cellcoors = coors; }
    double MonthTotalDays() const { return monthTotalDays; }
    void SetMonthTotalDays(double days) { monthTotalDays = days; }
    double AllMonthsTotalDays() const { return allMonthsTotalDays; }
    bool AllMonthsTotalComputed() const { return allMonthsTotalComputed; }
    int PaintBoxWidth() const { return paintBoxWidth; }
    void SetPaintBoxWidth(int width) { paintBoxWidth = width; }
    int PaintBoxHeight() const { return paintBoxHeight; }
    void SetPaintBoxHeight(int height) { paintBoxHeight = height; }
    int CurrentColumn() const { return currentColumn; }
    void SetCurrentColumn(int column) { currentColumn = column; }
    int CurrentRow() const { return currentRow; }
    void SetCurrentRow(int row) { currentRow = row; }
    bool IsEditing() const { return isEditing; }
    void SetEditing(bool editing) { isEditing = editing; }
    const std::u16string& EditBuffer() const { return editBuffer; }
    void SetEditBuffer(std::u16string buffer) { editBuffer = std::move(buffer); }
    const CellRect& EditRect() const { return editRect; }
    LawCheckChoice& LawCheck() { return lawCheck; }
    const LawCheckChoice& LawCheck() const { return lawCheck; }
    const std::vector<LawFinding>& LawFindings() const { return lawFindings; }
    const std::array<CellRect, 32>& LawMarkCells() const { return lawMarkCells; }
    UndoHistory& History() { return history; }
    const UndoHistory& History() const { return history; }
    void SetOnHistoryChanged(std::function<void(HistoryChange)> told) { onHistoryChanged = std::move(told); }
    void SetSettingCaption(std::function<std::string(std::string_view name)> caption)
    {
        settingCaption = std::move(caption);
    }
    bool ShownBefore() const { return shownBefore; }

    // --- start and end ------------------------------------------------------
    // Defaults, empty store, "options.dat", holiday dates. `dataDir` empty:
    // the per-user data directory.
    void Start();
    void Show(const std::vector<std::string>& args);
    // The document named on the command line; the window reads it once it is
    // on screen, so that a message about it has the window behind it.
    void OpenCommandLineDocument(const std::string& path);
    // Closing: commits a pending edit and writes "options.dat". When that
    // fails, asks whether to save elsewhere, quit anyway or stay; answers
    // whether the window may close.
    bool Close();
    // The session ends without a chance to ask (a signal, logging out):
    // commits a pending edit and writes "options.dat". Never asks.
    WriteResult EndSession();
    // The program ends at once (its display is gone): writes "options.dat"
    // and keeps typing not yet committed in its record; draws nothing and
    // shows nothing.
    WriteResult SaveForExit();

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
    bool ChangeSetting(const SettingDeclaration& setting, const std::function<void(::Settings&)>& change);
    // Whether ChangeSetting would ask about a change of `setting` now.
    bool ChangeAsks(const SettingDeclaration& setting) const;
    // The change of a setting is over (its control was left): the next one
    // asks again and makes an undo step of its own.
    void EndSettingChange()
    {
        m_wholePeriodFor.reset();
        m_settingStep.reset();
    }
    // "Neue Gültigkeit ab diesem Monat…": a version from the shown month on,
    // a copy of the one valid then; nothing when one starts then already.
    void AddVersionFromShownMonth();
    // Removes a version after asking; its months take the settings of the one
    // before (of the first: the one after).
    void RemoveVersion(std::size_t index);

    // --- working-time law check ----------------------------------------------
    // The law and Land of the choice in the picker's month.
    ResolvedLawCheck ResolvedLawCheckOfShownMonth() const;
    // The findings of first..last under the user's choices and the document.
    std::vector<LawFinding> CheckLaw(HolidayDate first, HolidayDate last) const;
    // lawFindings for a changed choice or setting while the page is not drawn.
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
    void NewDocument();  // "Datei > Neu"

    // --- files ------------------------------------------------------------------
    void ChooseAndOpenDocument();  // "Datei > Öffnen..."
    // A document handed over by a second start, its path absolute: "Öffnen"
    // with its question, which names the file. A file that is not there is
    // reported and never becomes the document's name.
    void OpenHandedOverDocument(const std::string& path);
    // "Öffnen" of a given file (the recent list, a drop): the same question
    // first, naming the file; a file that is not there is reported.
    void OpenDocument(const std::string& path);
    void SaveDocument();  // "Datei > Speichern"
    // "Datei > Speichern unter...": answers whether the document was written.
    bool SaveDocumentAs();
    // "Sicherung wiederherstellen...": reads a kept version as a new, unnamed
    // document after the question of "Öffnen".
    void RestoreBackup();
    void LoadOptions();
    void SaveOptions();
    // Writes "options.dat" into the data directory, creating it; shows nothing.
    WriteResult WriteOptions();
    // Writes "options.dat" when something changed since it was last written:
    // the document is serialised here and written on a thread of its own, so
    // the window never waits for the disk. Typing not yet committed goes into
    // a small record beside it, which survives a crash. A failure shows as a
    // notice with "Speichern unter…", which goes once a write succeeds.
    void Autosave();
    // The caption names the document and marks its unsaved changes.
    // Takes the result of the autosave write once it has ended (the platform
    // is asked to call this then), waiting for it if need be. Asks for
    // another round through onChange when changes are left.
    void CollectAutosave();
    // The record of typing does not match the edit any more: a key changed
    // the buffer or ended the edit. The window then runs Autosave soon.
    bool TypingRecordStale() const;
    // At start, after "options.dat": typing a crash left in its record is
    // stored as Enter would store it, and a notice says so.
    void RecoverPendingTyping();
    void UpdateCaption();
    // A document is named and has changed since "Öffnen", "Speichern" or
    // "Speichern unter..." read or wrote its file.
    bool HasUnsavedChanges() const;
    // Reads a document into the store, the settings and the printer codes, all
    // or nothing, and repaints after a read. A file that exists but cannot be
    // read is reported through ShowError; a missing one silently (NotFound).
    ReadStatus LoadDocumentFile(const std::string& path);

    // keptExtension while it still belongs to the settings; nullptr else.
    const KeptExtension* KeptForWrite() const;
    // Before a write of `path` that drops what it held unread: keeps the file
    // as it is (beside it as "options.dat.defekt-…", or among the backups)
    // and answers the notice that names the copy; "" when nothing is
    // dropped. `damaged`: the bytes were not kept at all.
    std::string KeepFileBeforeDroppingExtension(const std::string& path, bool damaged = false);
    // The data directory ending in "/"; created with its parents on request.
    std::string DataDirectory(bool createFlag) const;
    // Where the previous versions of saved documents are kept.
    std::string BackupDirectory() const;

    // --- the document on disk: other machines, sync services -------------------
    // Looks whether the document's file changed on disk since it was read or
    // written here, and for a sync service's conflict copies beside it; a
    // notice above the page says so, with "Neu laden" while nothing here is
    // unsaved, "Zusammenführen" otherwise. The window calls it when its
    // watcher sees the file or its folder change and when it becomes active.
    void CheckDocumentOnDisk();
    // "Neu laden": reads the document's file again, as "Öffnen" without its
    // question; with unsaved changes it merges instead.
    void ReloadDocument();
    // "Zusammenführen" of a notice: merges the file on disk and the conflict
    // copies into the document without asking first, then saves it.
    void MergeAndSaveDocument();
    // Removes the lock of the open document; the window calls it as it closes.
    void ReleaseDocument();
    // Writes this program's lock again when the open document lost it.
    void RestoreLock();

    // --- changes --------------------------------------------------------------
    // Counts committed changes of the store, the settings and the printer
    // codes; never a keystroke that only grows the edit buffer. onChange, when
    // set, hears every one (autosave, undo), and an autosave that ended with
    // changes left.
    void NoteChange();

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

    // --- undo -------------------------------------------------------------------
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

    // True while a command waits for the user (a question, a dialog) or a step
    // of the undo history is open: the store must not be replaced now, or what
    // the command writes would land in another document. The window holds a
    // handed-over document back until this is false.
    bool IsBusy() const { return m_commandsRunning > 0 || history.IsOpen(); }

private:
    // --- store and settings -------------------------------------------------
    TimeStore store;
    // Each month is computed, drawn and checked with the version valid in it.
    SettingsVersions settings;
    PrinterCodes printerCodes;
    // Display texts of the holiday list; RenameFeitertage puts dates behind them.
    std::array<std::string, kHolidayCount> holidayTexts;

    // --- month picker and page spin box ------------------------------------
    CalendarDate picker;  // DateTimePicker1; may leave 2000..2100
    int shownPage = 1;    // PageEd, 1..1000

    // --- view fields left by DrawMonth --------------------------------------
    int shownYear = 0;
    int shownMonth = 0;
    int firstRowShown = 0;
    int lastRowShown = 0;
    int pageCount = 0;
    int tableLeft = 0;  // page x of the date column
    CellCoors cellcoors{};
    double monthTotalDays = 0;      // days
    double allMonthsTotalDays = 0;  // days
    bool allMonthsTotalComputed = false;
    int paintBoxWidth = 0;
    int paintBoxHeight = 0;

    // --- cursor --------------------------------------------------------------
    int currentColumn = 0;  // 0..7
    int currentRow = 0;     // store row 0..309
    bool isEditing = false;
    std::u16string editBuffer;
    // The current cell's rectangle when it was last selected: where the view
    // scrolls to, and the height the cursor keeps on another page.
    CellRect editRect;

    // --- window --------------------------------------------------------------
    std::string mainCaption = "PELVORN Rerareraveded 1.0";
    std::string documentPath;
    std::string programDir;
    bool shownBefore = false;

    // How the undo menu names a setting ("Stundenlohn"); its dotted name
    // until the settings pages say.
    std::function<std::string(std::string_view name)> settingCaption;
    // The user's choices on "Arbeitszeitgesetz"; not part of the document.
    LawCheckChoice lawCheck;
    // The findings of the month last drawn on screen, and the "Datum" cells of
    // their days on the page shown (by day 1..31, zero when not drawn).
    std::vector<LawFinding> lawFindings;
    std::array<CellRect, 32> lawMarkCells{};
    // Told the path of every document read or written by a file command,
    // for the list of recent documents; may stay empty.
    std::function<void(const std::string& path)> onDocumentUsed;
    // The data directory; empty: the per-user one (tests point it elsewhere).
    std::string dataDir;
    // "options.dat" existed at start but could not be read. It is moved aside
    // before the next write, never overwritten; optionsKeptAs says where to.
    bool optionsUnreadable = false;
    std::string optionsKeptAs;
    // What the file read last (`keptFrom`) held unread after its sections,
    // and the settings it came with: written back while they are unchanged.
    KeptExtension keptExtension;
    SettingsVersions keptWith;
    std::string keptFrom;
    // Who this program is in the lock beside an open document (tests give each
    // "machine" its own).
    LockOwner lockOwner = ThisProcess();
    // Told the document's path whenever it changes (empty: no document).
    std::function<void(const std::string& path)> onDocumentNamed;
    // Told after a merge or "Neu laden" replaced the settings; may stay empty.
    std::function<void()> onDocumentReplaced;
    std::uint64_t changeGeneration = 0;
    std::function<void()> onChange;
    // Every change to the store and its carry-over, the settings a merge
    // changed, and the whole document before "Neu" and "Öffnen...".
    UndoHistory history;
    // Told after each step added, undone or redone; may stay empty.
    std::function<void(HistoryChange)> onHistoryChanged;

    // A command that may wait for the user; IsBusy() while it runs.
    struct RunningCommand {
        explicit RunningCommand(TimeSheetApp& owner) : app(owner)
        {
            if (app.m_commandsRunning++ == 0)
                app.m_unreadableCopies.clear();
        }
        ~RunningCommand() { --app.m_commandsRunning; }
        RunningCommand(const RunningCommand&) = delete;
        RunningCommand& operator=(const RunningCommand&) = delete;
        TimeSheetApp& app;
    };
    // A command that replaces the whole document, reached inside another one
    // (through a nested event loop), says so and does not run.
    bool RefuseWhileBusy(const char* title);

    // The store writes of one user action make one undo step; scopes nest.
    struct ChangeScope {
        explicit ChangeScope(TimeSheetApp& owner) : app(owner) { app.BeginChange(); }
        ~ChangeScope() { app.EndChange(); }
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;
        TimeSheetApp& app;
    };
    void BeginChange();
    void EndChange();
    std::vector<LawFinding> CheckPickedMonth() const;
    UndoPlace CurrentPlace() const;
    DocumentRefs LiveDocument();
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
    // A named document as read: which version of its file, and its content.
    struct ReadVersion {
        FileIdentity identity;
        ::Document content;
    };
    // Reads `path` and, only when the whole file was read, puts its content
    // into the document; with `undoable` the document before stays in the undo
    // history as step `undoName` ("Öffnen" and the file's name when empty).
    // `version`, when given, gets what was read. No repaint, no message.
    ReadResult ReadInto(const std::string& path, bool undoable, ReadVersion* version = nullptr,
                        std::string undoName = {});
    // Reads `path` as "Öffnen" does after its question; a missing file starts
    // a new document by that name only with `missingStartsNew`.
    void OpenNamedDocument(const std::string& path, const std::string& questionHead);
    void OpenAfterQuestion(const std::string& path, bool missingStartsNew);
    // Keeps the previous version, then writes the document to `path`; first
    // merges what changed on disk and the conflict copies, as the user says.
    bool SaveDocumentTo(const std::string& path);
    // The document takes the name `path`; `read`: its file holds what the
    // store holds, otherwise there is no such file yet.
    void NameDocument(const std::string& path, bool read);
    // Tells the platform when HasUnsavedChanges turned.
    void ShowUnsavedMark();
    // The document holds what its file held when it was last read or written
    // here; compares the whole document.
    bool MatchesDocumentFile() const;
    // Stores a typed text or time into the cell as Enter does, in one undo
    // step; `showRow` also shows an extra row that is hidden. False for a
    // time that cannot be read.
    bool StoreTyped(int year, int month, int row, int column, const std::u16string& buffer, bool showRow);
    // "YYYY-MM-DD" of today.
    std::string TodayStamp();

    // The setting whose change the user let hold for the whole period of
    // version `index` in month `month`; no question while it goes on.
    struct WholePeriodAnswer {
        std::string_view setting;
        std::size_t index = 0;
        SettingsMonth month;
    };
    std::optional<WholePeriodAnswer> m_wholePeriodFor;
    // The undo step of the setting changed now, while its box is typed into:
    // the next value goes on in it as long as it is the newest step.
    std::optional<std::uint64_t> m_settingStep;
    // Closes the step of a change of `setting` in version `index`, named for
    // its new value ("Stundenlohn 14,75 ab 07/2026").
    void EndSettingStep(const SettingDeclaration& setting, std::size_t index);
    // --- the document on disk ---------------------------------------------
    // The version of a document's file read or written last: the base of a
    // merge with what another machine wrote since.
    struct KnownVersion {
        FileIdentity identity;
        std::shared_ptr<const ::Document> content;
    };
    enum class MergeOutcome { Merged, Unreadable, Cancelled };
    class RememberedVersionStep;
    const KnownVersion* FindVersion(const std::string& path) const;
    void RememberVersion(const std::string& path, const FileIdentity& identity, ::Document content);
    // `version` empty: none is remembered for `path`.
    void RememberVersion(const std::string& path, std::optional<KnownVersion> version);
    // Undoing the step open now also brings back the version of `path`
    // remembered now.
    std::unique_ptr<UndoSideEffect> UndoOfRememberedVersion(const std::string& path);
    // A document locked by another machine or user: asks whether to open it
    // anyway. True when it may be opened.
    bool AcceptLock(const std::string& path);
    // After the document's name may have changed: the lock moves with it,
    // the window watches the new file.
    void FollowDocumentPath();
    // Before writing over `path`: a file changed since it was read or written
    // here is merged or overwritten, as the user says. False: do not write.
    bool SettleChangedFile(const std::string& path);
    // Conflict copies beside `path` not merged yet: asked about, then merged
    // with the document's kept versions as bases. False when the user
    // cancelled a merge.
    bool MergeConflictCopies(const std::string& path);
    // After the document was written: the merged copies go to the backups.
    void PutAwayMergedCopies(const std::string& path);
    // Merges the document file at `path` into the store; `identity` and
    // `theirs` get what was read.
    MergeOutcome MergeFile(const std::string& path, std::span<const DocumentParts> bases, FileIdentity& identity,
                           ::Document& theirs);
    // The merge's conflicts chosen, then its result as one undo step.
    bool ApplyMerge(DocumentMerge& merge, const std::string& otherName);
    void ShowDiskNotice(const std::string& key, const std::string& text, std::optional<NoticeButton> button);

    std::vector<std::pair<std::string, KnownVersion>> m_knownVersions;  // newest first
    std::string m_followedPath;                   // documentPath as FollowDocumentPath last saw it
    std::string m_lockedPath;                     // the document whose lock this program wrote
    std::string m_lockTakeOver;                   // a document the user opens despite another's lock
    std::vector<std::string> m_mergedCopies;      // conflict copies merged, not yet put away
    std::vector<std::string> m_unreadableCopies;  // conflict copies this command already reported
    bool m_mergeWithoutAsking = false;
    std::vector<std::pair<std::string, std::string>> m_diskNotices;  // key, text shown

    // "options.dat": its folder made and a damaged one moved aside; false
    // with the message when that fails.
    WriteResult PrepareOptionsFile(std::string& path);
    std::optional<WriteResult> TakeAutosaveResult();
    void AfterOptionsWritten(std::uint64_t generation, const WriteResult& result);
    void ReportAutosave(const WriteResult& result);
    // The record of the pending edit; empty when nothing is being typed.
    std::string PendingTypingRecord() const;
    // Writes the record of the pending edit when it changed; removes it when
    // the edit ended and "options.dat" holds everything.
    void UpdatePendingTyping();
    void RemovePendingTyping();
    Platform& m_platform;
    RegionalFormat m_format;
    std::optional<std::uint64_t> m_documentGeneration;  // changeGeneration the document's file holds
    bool m_unsavedShown = false;
    int m_commandsRunning = 0;
    std::uint64_t m_savedGeneration = 0;    // changeGeneration "options.dat" holds
    std::uint64_t m_writingGeneration = 0;  // the one the writer is writing
    BackgroundFileWriter m_optionsWriter;
    std::vector<std::byte> m_serialised;  // the buffer the autosave serialises into
    std::string m_typingRecord;           // the record on disk; empty: none
    mutable LawDayCache m_lawDays;        // every repaint checks the law again
};
