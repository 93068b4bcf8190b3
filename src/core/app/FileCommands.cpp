#include "app/TimeSheetDocument.h"

#include "persistence/Backups.h"
#include "persistence/DataDirectory.h"
#include "persistence/OptionsFile.h"
#include "text/ShownText.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kOpenTitle = "Datei Öffnen";
constexpr const char* kOpenQuestion =
    "Wenn die aktuellen Daten noch nicht gespeichert wurden, dann gehen diese beim Öffnen einer anderen Datei "
    "verloren! Trotzdem öffnen?";
constexpr const char* kSaveTitle = "Speichern";
constexpr const char* kSaveWithoutBackup =
    "\n\nWird trotzdem gespeichert, ist die bisherige Fassung der Datei danach nicht mehr vorhanden.";
constexpr const char* kOptionsTitle = "Einstellungen";
constexpr const char* kNothingChanged = " Die Daten im Programm sind unverändert.";
constexpr const char* kRestoreTitle = "Sicherung wiederherstellen";
constexpr const char* kCloseTitle = "Daten nicht gespeichert";
constexpr const char* kCloseQuestion =
    "\n\nBeim Beenden gehen die Daten dieser Sitzung verloren, wenn sie nicht an einem anderen Ort gespeichert "
    "werden. Wollen Sie sie mit „Speichern unter…“ in eine eigene Datei speichern?";

std::string Quoted(const std::string& path)
{
    return "„" + ShownText(path) + "“";
}

// A file that was read may still have something to tell: an ignored
// extension block, settings changed by another program.
void ShowNotice(Platform& platform, const std::string& title, const ReadResult& result)
{
    if (result.status == ReadStatus::Read && !result.notice.empty())
        platform.ShowError(title, result.notice);
}

bool CannotBeRead(ReadStatus status)
{
    return status != ReadStatus::Read && status != ReadStatus::NotFound;
}

}  // namespace

ReadResult TimeSheetDocument::ReadInto(const std::string& path, bool undoable, ReadVersion* version,
                                       std::string undoName)
{
    Document doc{settings, TimeStore{}, std::nullopt};
    ReadResult result = LoadTimeSheetFile(path, doc, version ? &version->identity : nullptr);
    if (result.status == ReadStatus::Read) {
        if (undoName.empty())
            undoName = "Öffnen " + std::filesystem::path(path).filename().string();
        if (undoable && !m_session.KeepDocumentForUndo(std::move(undoName), version ? path : std::string()))
            return {ReadStatus::Unreadable,
                    "Die Datei " + Quoted(path) + " kann erst nach der laufenden Änderung geöffnet werden."};
        if (version)
            version->content = doc;
        settings = std::move(doc.settings);
        store = std::move(doc.store);
        if (doc.printer)
            printerCodes = *doc.printer;
        keptExtension = std::move(result.kept);
        keptWith = settings;
        keptFrom = path;
        // A damaged block is gone at the next write: the file is kept now.
        if (result.extensionDamaged)
            result.notice += KeepFileBeforeDroppingExtension(path, true);
    }
    return result;
}

std::string TimeSheetDocument::DataDirectory(bool createFlag) const
{
    if (dataDir.empty())
        return GetProgramDir(createFlag, programDir);
    std::string path = dataDir.back() == '/' ? dataDir : dataDir + '/';
    if (createFlag) {
        std::error_code ignored;  // a failure shows when the file is written
        std::filesystem::create_directories(path, ignored);
    }
    return path;
}

std::string TimeSheetDocument::BackupDirectory() const
{
    return DataDirectory(false) + kBackupFolderName + "/";
}

void TimeSheetDocument::NoteChange()
{
    ++changeGeneration;
    ShowUnsavedMark();
    if (onChange)
        onChange();
}

ReadStatus TimeSheetDocument::LoadDocumentFile(const std::string& path)
{
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    ReadVersion version;
    const ReadResult result = ReadInto(path, true, &version);
    if (result.status == ReadStatus::Read) {
        RememberVersion(path, version.identity, std::move(version.content));
        NoteChange();
        m_session.RepaintPage();
        ShowNotice(m_platform, kOpenTitle, result);
    } else if (CannotBeRead(result.status)) {
        m_platform.ShowError(kOpenTitle, result.message + kNothingChanged);
    }
    return result.status;
}

void TimeSheetDocument::NewDocument()
{
    if (m_session.RefuseWhileBusy("Neue Datei"))
        return;
    const RunningCommand running(*this);
    // A pending edit belongs to the data it was typed for, even if that is
    // about to go.
    m_session.CommitPendingEdit();
    const Answer answer =
        m_platform.Ask("Neue Datei",
                       "Wenn die aktuellen Daten noch nicht gespeichert wurden, dann gehen diese nun verloren! "
                       "Trotzdem neue Datei anfangen?",
                       MessageIcon::Error);
    if (answer != Answer::Yes) {
        return;
    }
    if (!m_session.KeepDocumentForUndo("Neu"))
        return;
    store.Clear();
    NoteChange();
    m_session.RepaintPage();
    TakeName({});
}

void TimeSheetDocument::ChooseAndOpenDocument()
{
    // 1. Commit into the document it was typed for; 2. ask; 3. pick the file;
    // 4. read it; 5. name it; 6. repaint.
    if (m_session.RefuseWhileBusy(kOpenTitle))
        return;
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    if (m_platform.Ask(kOpenTitle, kOpenQuestion, MessageIcon::Error) != Answer::Yes)
        return;
    const std::optional<std::string> path = m_platform.AskOpenFileName();
    if (!path)
        return;
    OpenAfterQuestion(*path, true);
}

void TimeSheetDocument::OpenHandedOverDocument(const std::string& path)
{
    OpenNamedDocument(path, "Ein weiterer Start des Programms möchte die Datei " + Quoted(path) + " öffnen.\n\n");
}

void TimeSheetDocument::OpenDocument(const std::string& path)
{
    OpenNamedDocument(path, "Die Datei " + Quoted(path) + " öffnen.\n\n");
}

void TimeSheetDocument::OpenNamedDocument(const std::string& path, const std::string& questionHead)
{
    if (m_session.RefuseWhileBusy(kOpenTitle))
        return;
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    // Nothing to ask about a file that is not there, or is a folder.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        m_platform.ShowError(kOpenTitle, "Die Datei " + Quoted(path) + " wurde nicht gefunden." + kNothingChanged);
        return;
    }
    if (std::filesystem::is_directory(std::filesystem::status(path, error))) {
        m_platform.ShowError(kOpenTitle, Quoted(path) + " ist ein Ordner, keine Datei." + kNothingChanged);
        return;
    }
    if (m_platform.Ask(kOpenTitle, questionHead + kOpenQuestion, MessageIcon::Error) != Answer::Yes)
        return;
    OpenAfterQuestion(path, false);
}

void TimeSheetDocument::OpenAfterQuestion(const std::string& path, bool missingStartsNew)
{
    if (!AcceptLock(path))
        return;
    ReadVersion version;
    const ReadResult result = ReadInto(path, true, &version);
    // A file that is there but unreadable does not become the document:
    // "Speichern" would otherwise overwrite it. A missing one starts a new
    // document under that name, where the user chose the name.
    if (CannotBeRead(result.status) || (result.status == ReadStatus::NotFound && !missingStartsNew)) {
        m_platform.ShowError(kOpenTitle, result.message + kNothingChanged);
        return;
    }
    if (result.status == ReadStatus::Read) {
        RememberVersion(path, version.identity, std::move(version.content));
        NoteChange();
    }
    NameDocument(path, result.status == ReadStatus::Read);
    m_session.RepaintPage();
    ShowNotice(m_platform, kOpenTitle, result);
    // Copies a sync service left beside it join it now, and it is saved.
    if (MergeConflictCopies(path) && !m_mergedCopies.empty())
        SaveDocumentTo(path);
}

void TimeSheetDocument::OpenCommandLineDocument(const std::string& path)
{
    // A file that is there but cannot be read does not become the document:
    // "Speichern" would overwrite it. A missing one starts a new document.
    std::optional<RecoveredTyping> recovered = std::exchange(m_recoveredTyping, std::nullopt);
    if (!AcceptLock(path))
        return;
    m_unreadableCopies.clear();
    // Typing recovered at start went into the data the document replaces.
    if (recovered) {
        recovered->data = Document{settings, store, printerCodes};
        recovered->keptExtension = keptExtension;
        recovered->keptWith = keptWith;
        recovered->keptFrom = keptFrom;
    }
    const ReadStatus status = LoadDocumentFile(path);
    if (status == ReadStatus::Read && recovered)
        OfferRecoveredTyping(path, std::move(*recovered));
    if (status != ReadStatus::Read && status != ReadStatus::NotFound)
        return;
    NameDocument(path, status == ReadStatus::Read);
    if (MergeConflictCopies(path) && !m_mergedCopies.empty())
        SaveDocumentTo(path);
}

void TimeSheetDocument::SaveDocument()
{
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    if (documentPath.empty()) {
        SaveDocumentAs();
        return;
    }
    SaveDocumentTo(documentPath);
}

bool TimeSheetDocument::SaveDocumentAs()
{
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    const std::optional<std::string> path = m_platform.AskSaveFileName();
    if (!path)
        return false;
    // A failed write does not rename the document: its name stays with the
    // file that holds it.
    if (!SaveDocumentTo(*path))
        return false;
    TakeName(*path);
    return true;
}

bool TimeSheetDocument::SaveDocumentTo(const std::string& path)
{
    // 1. Only a write that can go ahead keeps the version on disk, so that a
    // refused save never pushes out an older copy. 2. What other machines
    // wrote joins the document, as the user says. 3. Keep the version on
    // disk; without a copy the user decides. 4. Write, and remember what was
    // written. 5. The merged conflict copies go to the backups.
    if (const WriteResult refused = CheckReplaceable(path); !refused.ok) {
        m_platform.ShowError(kSaveTitle, refused.message);
        return false;
    }
    if (!MergeConflictCopies(path) || !SettleChangedFile(path))
        return false;
    const BackupResult backup = BackupDocument(path, BackupDirectory());
    if (!backup.ok && m_platform.AskChoice(kSaveTitle, backup.message + kSaveWithoutBackup, "Trotzdem speichern", "",
                                           "Abbrechen", Answer::Cancel) != Answer::Yes)
        return false;
    FileIdentity written;
    if (const std::string dropped = KeepFileBeforeDroppingExtension(path); !dropped.empty())
        m_platform.ShowError(kSaveTitle, dropped);
    const WriteResult result = SaveDocumentFile(path, settings, store, printerCodes, written, KeptForWrite());
    if (!result.ok) {
        m_platform.ShowError(kSaveTitle, result.message);
        return false;
    }
    RememberVersion(path, written, Document{settings, store, printerCodes});
    PutAwayMergedCopies(path);
    m_documentGeneration = changeGeneration;
    ShowUnsavedMark();
    if (onDocumentUsed)
        onDocumentUsed(path);
    CheckDocumentOnDisk();
    return true;
}

void TimeSheetDocument::NameDocument(const std::string& path, bool read)
{
    m_documentGeneration = read ? std::optional<std::uint64_t>(changeGeneration) : std::nullopt;
    TakeName(path);
    if (read && onDocumentUsed)
        onDocumentUsed(path);
}

bool TimeSheetDocument::HasUnsavedChanges() const
{
    return !documentPath.empty() && m_documentGeneration != changeGeneration;
}

void TimeSheetDocument::ClearUnsavedIfFileMatches()
{
    if (MatchesDocumentFile()) {
        m_documentGeneration = changeGeneration;
        ShowUnsavedMark();
    }
}

bool TimeSheetDocument::MatchesDocumentFile() const
{
    const KnownVersion* known = documentPath.empty() ? nullptr : FindVersion(documentPath);
    if (known == nullptr || !known->content)
        return false;
    const Document& file = *known->content;
    // A file without printer codes left the program's as they were.
    return (!file.printer || *file.printer == printerCodes) && file.settings == settings && file.store == store;
}

void TimeSheetDocument::ShowUnsavedMark()
{
    if (HasUnsavedChanges() == m_unsavedShown)
        return;
    m_unsavedShown = !m_unsavedShown;
    m_platform.ShowUnsavedChanges(m_unsavedShown);
    // A notice of a change on disk offers "Neu laden" only while nothing is unsaved.
    if (!m_diskNotices.empty())
        CheckDocumentOnDisk();
}

void TimeSheetDocument::RestoreBackup()
{
    if (m_session.RefuseWhileBusy(kRestoreTitle))
        return;
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    const std::vector<BackupEntry> entries = ListBackups(BackupDirectory());
    if (entries.empty()) {
        m_platform.ShowError(kRestoreTitle, "Im Ordner „" + BackupDirectory() + "“ gibt es noch keine Sicherungen.");
        return;
    }
    const std::optional<std::string> path = m_platform.AskBackupFile(entries);
    if (!path)
        return;
    if (m_platform.Ask(kOpenTitle, kOpenQuestion, MessageIcon::Error) != Answer::Yes)
        return;
    const ReadResult result = ReadInto(*path, true);
    if (result.status != ReadStatus::Read) {
        m_platform.ShowError(kRestoreTitle, result.message + kNothingChanged);
        return;
    }
    // Unnamed, so that "Speichern" asks where it goes instead of writing into
    // the folder of the copies.
    TakeName({});
    NoteChange();
    m_session.RepaintPage();
    ShowNotice(m_platform, kRestoreTitle, result);
}

void TimeSheetDocument::LoadOptions()
{
    const std::string path = DataDirectory(false) + kOptionsFileName;
    const ReadResult result = ReadInto(path, false);
    // Read at the start: the page is drawn once the window is shown.
    if (result.status == ReadStatus::Read) {
        ShowNotice(m_platform, kOptionsTitle, result);
    } else if (CannotBeRead(result.status)) {
        // The file would be overwritten at closing: move it aside first.
        optionsUnreadable = true;
        const KeepResult kept = KeepUnreadableFile(path, TodayStamp());
        std::string text = result.message + " Das Programm arbeitet mit den Standardeinstellungen weiter.";
        if (kept.ok) {
            optionsKeptAs = kept.keptAs;
            optionsUnreadable = false;
            text += " Die Datei wurde unter dem Namen „" + kept.keptAs + "“ aufbewahrt.";
        } else {
            text += " " + kept.message + " Sie wird beim Beenden nicht überschrieben.";
        }
        m_platform.ShowError(kOptionsTitle, text);
    }
    TakeName({});
}

bool TimeSheetDocument::Close()
{
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    const WriteResult result = WriteOptions();
    bool closing = result.ok;
    if (!closing) {
        switch (m_platform.AskChoice(kCloseTitle, result.message + kCloseQuestion, "Speichern unter…",
                                     "Trotzdem beenden", "Nicht beenden")) {
            case Answer::Yes:
                closing = SaveDocumentAs();
                break;
            case Answer::No:
                closing = true;
                break;
            case Answer::Cancel:
                break;
        }
    }
    if (closing)
        ReleaseDocument();
    return closing;
}

const KeptExtension* TimeSheetDocument::KeptForWrite() const
{
    return !keptExtension.Empty() && settings == keptWith ? &keptExtension : nullptr;
}

std::string TimeSheetDocument::KeepFileBeforeDroppingExtension(const std::string& path, bool damaged)
{
    if (!damaged && (keptExtension.Empty() || path != keptFrom || KeptForWrite()))
        return {};
    keptExtension = {};
    std::string keptAs;
    std::string failure;
    if (path == DataDirectory(false) + kOptionsFileName) {
        const KeepResult kept = KeepCopyOfFile(path, TodayStamp());
        keptAs = kept.keptAs;
        failure = kept.message;
    } else if (const BackupResult backup = BackupDocument(path, BackupDirectory()); backup.ok) {
        const std::vector<BackupEntry> copies = ListBackupsOf(path, BackupDirectory());
        if (!copies.empty())
            keptAs = copies.front().path;
    } else {
        failure = backup.message;
    }
    const std::string what = damaged ? "Die Datei"
                                     : "Die Ergänzungen der neueren Programmversion gehen beim Speichern "
                                       "verloren, weil die Einstellungen hier geändert wurden. Die Datei";
    if (!keptAs.empty())
        return std::string(damaged ? " " : "") + what + " wurde, wie sie war, unter dem Namen " + Quoted(keptAs) +
               " aufbewahrt.";
    return std::string(damaged ? " " : "") + what + " konnte nicht aufbewahrt werden. " + failure;
}

std::string TimeSheetDocument::TodayStamp()
{
    const CalendarDate today = m_platform.Today();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", today.year, today.month, today.day);
    return text;
}

void TimeSheetDocument::UpdateCaption()
{
    m_platform.SetCaption(documentPath.empty() ? mainCaption : mainCaption + " - [" + documentPath + "]");
    ShowUnsavedMark();
}

void TimeSheetDocument::TakeName(const std::string& path)
{
    documentPath = path;
    UpdateCaption();
    FollowDocumentPath();
}

void TimeSheetDocument::FollowRestoredName()
{
    UpdateCaption();
    FollowDocumentPath();
}
