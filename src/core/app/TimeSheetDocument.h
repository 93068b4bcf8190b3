#pragma once

#include "app/EditingSession.h"
#include "app/Platform.h"
#include "editing/UndoHistory.h"
#include "holidays/HolidayList.h"
#include "persistence/BackgroundFileWriter.h"
#include "persistence/Document.h"
#include "persistence/DocumentLock.h"
#include "persistence/FileIdentity.h"
#include "settings/SettingsVersions.h"
#include "store/TimeStore.h"
#include "text/RegionalFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct DocumentMerge;
struct DocumentParts;
struct ReadResult;
enum class ReadStatus;

// The open document: what it holds (the store, the settings in their
// versions, the printer's codes), its name and file, the data directory with
// "options.dat" and the backups, the lock beside the file, the versions of
// the file read or written here and the conflict copies of sync services.
// Its commands are those of the "Datei" menu, the autosave and the notices
// about the file on disk. The commands that give the document another name
// move its lock with it.
class TimeSheetDocument {
public:
    TimeSheetDocument(Platform& platform, const RegionalFormat& format, EditingSession& session);
    TimeSheetDocument(const TimeSheetDocument&) = delete;
    TimeSheetDocument& operator=(const TimeSheetDocument&) = delete;
    // The document's lock goes with the program.
    ~TimeSheetDocument();

    // --- what the document holds ---------------------------------------------
    TimeStore& Store() { return store; }
    const TimeStore& Store() const { return store; }
    // Each month is computed, drawn and checked with the version valid in it.
    SettingsVersions& Settings() { return settings; }
    const SettingsVersions& Settings() const { return settings; }
    PrinterCodes& Printer() { return printerCodes; }
    const PrinterCodes& Printer() const { return printerCodes; }
    // Display texts of the holiday list; RenameFeitertage puts dates behind them.
    const std::array<std::string, kHolidayCount>& HolidayTexts() const { return holidayTexts; }
    void SetHolidayTexts(std::array<std::string, kHolidayCount> texts) { holidayTexts = std::move(texts); }
    // The live document, as a whole-document undo step trades places with it.
    DocumentRefs Live() { return DocumentRefs{store, settings, printerCodes, documentPath}; }

    // --- its name and where the program keeps its files ------------------------
    // The caption of a window without a document.
    const std::string& MainCaption() const { return mainCaption; }
    // The document's file; empty while it has none. SetPath changes only the
    // name: neither the caption nor the lock follows it.
    const std::string& Path() const { return documentPath; }
    void SetPath(std::string path) { documentPath = std::move(path); }
    // The folder of the program file, ending in "/": the data directory's fallback.
    const std::string& ProgramDir() const { return programDir; }
    void SetProgramDir(std::string dir) { programDir = std::move(dir); }
    // The data directory; empty: the per-user one (tests point it elsewhere).
    const std::string& DataDir() const { return dataDir; }
    void SetDataDir(std::string dir) { dataDir = std::move(dir); }
    // Where an unreadable "options.dat" was moved aside; empty when it was not.
    const std::string& OptionsKeptAs() const { return optionsKeptAs; }
    // The data directory ending in "/"; created with its parents on request.
    std::string DataDirectory(bool createFlag) const;
    // Where the previous versions of saved documents are kept.
    std::string BackupDirectory() const;
    // Who this program is in the lock beside an open document (tests give each
    // "machine" its own).
    const LockOwner& Owner() const { return lockOwner; }
    void SetOwner(LockOwner owner) { lockOwner = std::move(owner); }
    // Told the path of every document read or written by a file command,
    // for the list of recent documents; may stay empty.
    void SetOnDocumentUsed(std::function<void(const std::string& path)> told) { onDocumentUsed = std::move(told); }
    // Told the document's path whenever it changes (empty: no document).
    void SetOnDocumentNamed(std::function<void(const std::string& path)> told) { onDocumentNamed = std::move(told); }
    // Told after a merge or "Neu laden" replaced the settings; may stay empty.
    void SetOnDocumentReplaced(std::function<void()> told) { onDocumentReplaced = std::move(told); }

    // --- changes --------------------------------------------------------------
    // Counts committed changes of the store, the settings and the printer
    // codes; never a keystroke that only grows the edit buffer. onChange, when
    // set, hears every one (autosave, undo), and an autosave that ended with
    // changes left.
    std::uint64_t ChangeGeneration() const { return changeGeneration; }
    void SetOnChange(std::function<void()> told) { onChange = std::move(told); }
    void NoteChange();
    // A document is named and has changed since "Öffnen", "Speichern" or
    // "Speichern unter..." read or wrote its file.
    bool HasUnsavedChanges() const;
    // The caption names the document and marks its unsaved changes.
    void UpdateCaption();
    // After undo or redo brought back another document: the caption, the lock
    // and the watched file follow its name.
    void FollowRestoredName();
    // After undo or redo: a document that holds again what its file holds
    // has nothing unsaved, whatever came between.
    void ClearUnsavedIfFileMatches();

    // --- files ------------------------------------------------------------------
    void NewDocument();            // "Datei > Neu"
    void ChooseAndOpenDocument();  // "Datei > Öffnen..."
    // A document handed over by a second start, its path absolute: "Öffnen"
    // with its question, which names the file. A file that is not there is
    // reported and never becomes the document's name.
    void OpenHandedOverDocument(const std::string& path);
    // "Öffnen" of a given file (the recent list, a drop): the same question
    // first, naming the file; a file that is not there is reported.
    void OpenDocument(const std::string& path);
    // The document named on the command line; the window reads it once it is
    // on screen, so that a message about it has the window behind it.
    void OpenCommandLineDocument(const std::string& path);
    void SaveDocument();  // "Datei > Speichern"
    // "Datei > Speichern unter...": answers whether the document was written.
    bool SaveDocumentAs();
    // "Sicherung wiederherstellen...": reads a kept version as a new, unnamed
    // document after the question of "Öffnen".
    void RestoreBackup();
    // Reads a document into the store, the settings and the printer codes, all
    // or nothing, and repaints after a read. A file that exists but cannot be
    // read is reported through ShowError; a missing one silently (NotFound).
    ReadStatus LoadDocumentFile(const std::string& path);

    // --- "options.dat" ------------------------------------------------------------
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
    // Takes the result of the autosave write once it has ended (the platform
    // is asked to call this then), waiting for it if need be. Asks for
    // another round through onChange when changes are left.
    void CollectAutosave();
    // The record of typing does not match the edit any more: a key changed
    // the buffer or ended the edit. The window then runs Autosave soon.
    bool TypingRecordStale() const;
    // At start, after "options.dat": typing a crash left in its record is
    // stored as Enter would store it into those data, and a notice says so.
    // When a document named on the command line replaces them, the notice
    // offers them back instead.
    void RecoverPendingTyping();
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

    // --- what a file held that this program does not read --------------------------
    // The extension kept from the file read last while it still belongs to
    // the settings; nullptr else.
    const KeptExtension* KeptForWrite() const;
    // Before a write of `path` that drops what it held unread: keeps the file
    // as it is (beside it as "options.dat.defekt-…", or among the backups)
    // and answers the notice that names the copy; "" when nothing is
    // dropped. `damaged`: the bytes were not kept at all.
    std::string KeepFileBeforeDroppingExtension(const std::string& path, bool damaged = false);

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
    // Undoing the step open now also brings back the version of `path`
    // remembered now.
    std::unique_ptr<UndoSideEffect> UndoOfRememberedVersion(const std::string& path);

private:
    // A command of the document; the session is busy while it runs.
    struct RunningCommand {
        explicit RunningCommand(TimeSheetDocument& owner) : command(owner.m_session)
        {
            if (command.Outermost())
                owner.m_unreadableCopies.clear();
        }
        EditingSession::RunningCommand command;
    };

    // A named document as read: which version of its file, and its content.
    struct ReadVersion {
        FileIdentity identity;
        Document content;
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
    // The document is called `path` from now on (empty: it has no name): the
    // caption says so, and the lock and the watched file move with the name.
    void TakeName(const std::string& path);
    // The document takes the name `path`; `read`: its file holds what the
    // store holds, otherwise there is no such file yet.
    void NameDocument(const std::string& path, bool read);
    // Tells the platform when HasUnsavedChanges turned.
    void ShowUnsavedMark();
    // The document holds what its file held when it was last read or written
    // here; compares the whole document.
    bool MatchesDocumentFile() const;
    // "YYYY-MM-DD" of today.
    std::string TodayStamp();

    // --- the document on disk ---------------------------------------------
    // The version of a document's file read or written last: the base of a
    // merge with what another machine wrote since.
    struct KnownVersion {
        FileIdentity identity;
        std::shared_ptr<const Document> content;
    };
    enum class MergeOutcome { Merged, Unreadable, Cancelled };
    class RememberedVersionStep;
    const KnownVersion* FindVersion(const std::string& path) const;
    void RememberVersion(const std::string& path, const FileIdentity& identity, Document content);
    // `version` empty: none is remembered for `path`.
    void RememberVersion(const std::string& path, std::optional<KnownVersion> version);
    // A document locked by another machine or user: asks whether to open it
    // anyway. True when it may be opened.
    bool AcceptLock(const std::string& path);
    // After the document's name changed: the lock moves with it, the window
    // watches the new file.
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
                           Document& theirs);
    // The merge's conflicts chosen, then its result as one undo step.
    bool ApplyMerge(DocumentMerge& merge, const std::string& otherName);
    void ShowDiskNotice(const std::string& key, const std::string& text, std::optional<NoticeButton> button);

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
    // Typing a crash left, stored at start into the data "options.dat" held:
    // a document named on the command line replaces those data, so they are
    // kept with the typing and its notice offers them back.
    struct RecoveredTyping {
        std::string shown;  // "„08:30“ (Von am 04.03.2024)"
        CalendarDate date;
        Document data;
        KeptExtension keptExtension;
        SettingsVersions keptWith;
        std::string keptFrom;
    };
    std::optional<RecoveredTyping> m_recoveredTyping;
    void OfferRecoveredTyping(const std::string& documentName, RecoveredTyping&& typing);
    void TakeUpRecoveredTyping(const RecoveredTyping& recovered);

    Platform& m_platform;
    const RegionalFormat& m_format;
    EditingSession& m_session;

    TimeStore store;
    SettingsVersions settings;
    PrinterCodes printerCodes;
    std::array<std::string, kHolidayCount> holidayTexts;

    std::string mainCaption = "PELVORN Rerareraveded 1.0";
    std::string documentPath;
    std::string programDir;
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
    LockOwner lockOwner = ThisProcess();
    std::function<void(const std::string& path)> onDocumentUsed;
    std::function<void(const std::string& path)> onDocumentNamed;
    std::function<void()> onDocumentReplaced;

    std::uint64_t changeGeneration = 0;
    std::function<void()> onChange;
    std::optional<std::uint64_t> m_documentGeneration;  // changeGeneration the document's file holds
    bool m_unsavedShown = false;

    std::vector<std::pair<std::string, KnownVersion>> m_knownVersions;  // newest first
    std::string m_followedPath;                   // documentPath as FollowDocumentPath last saw it
    std::string m_lockedPath;                     // the document whose lock this program wrote
    std::string m_lockTakeOver;                   // a document the user opens despite another's lock
    std::vector<std::string> m_mergedCopies;      // conflict copies merged, not yet put away
    std::vector<std::string> m_unreadableCopies;  // conflict copies this command already reported
    bool m_mergeWithoutAsking = false;
    std::vector<std::pair<std::string, std::string>> m_diskNotices;  // key, text shown

    std::uint64_t m_savedGeneration = 0;    // changeGeneration "options.dat" holds
    std::uint64_t m_writingGeneration = 0;  // the one the writer is writing
    BackgroundFileWriter m_optionsWriter;
    std::vector<std::byte> m_serialised;  // the buffer the autosave serialises into
    std::string m_typingRecord;           // the record on disk; empty: none
};
