#include "app/TimeSheetApp.h"

#include "persistence/Backups.h"
#include "persistence/DataDirectory.h"
#include "persistence/OptionsFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kOpenTitle = "Datei Öffnen";
constexpr const char* kOpenQuestion =
    "Wenn die aktuellen Daten noch nicht gespeichert wurden, dann gehen diese beim Öffnen einer anderen Datei "
    "verloren! Trotzdem öffnen?";
constexpr const char* kSaveTitle = "Speichern";
constexpr const char* kOptionsTitle = "Einstellungen";
constexpr const char* kNothingChanged = " Die Daten im Programm sind unverändert.";
constexpr const char* kRestoreTitle = "Sicherung wiederherstellen";
constexpr const char* kCloseTitle = "Daten nicht gespeichert";
constexpr const char* kCloseQuestion =
    "\n\nBeim Beenden gehen die Daten dieser Sitzung verloren, wenn sie nicht an einem anderen Ort gespeichert "
    "werden. Wollen Sie sie mit „Speichern unter...“ in eine eigene Datei speichern?";

// Reads `path` and, only when the whole file was read, puts its content into
// the app; with `undoable` the document before stays in the undo history. No
// repaint, no message.
ReadResult ReadInto(TimeSheetApp& app, const std::string& path, bool undoable)
{
    Document doc{app.settings, TimeStore{}, std::nullopt};
    ReadResult result = LoadOptionsFile(path, doc);
    if (result.status == ReadStatus::Read) {
        if (undoable)
            app.KeepDocumentForUndo("Öffnen " + std::filesystem::path(path).filename().string());
        app.settings = std::move(doc.settings);
        app.store = std::move(doc.store);
        if (doc.printer)
            app.printerCodes = *doc.printer;
    }
    return result;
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

std::string DateStamp(const CalendarDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace

std::string TimeSheetApp::DataDirectory(bool createFlag) const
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

std::string TimeSheetApp::BackupDirectory() const
{
    return DataDirectory(false) + kBackupFolderName + "/";
}

void TimeSheetApp::NoteChange()
{
    ++changeGeneration;
    if (onChange)
        onChange();
}

ReadStatus TimeSheetApp::LoadDocumentFile(const std::string& path)
{
    CommitPendingEdit();
    const ReadResult result = ReadInto(*this, path, true);
    if (result.status == ReadStatus::Read) {
        NoteChange();
        RepaintPage();
        ShowNotice(m_platform, kOpenTitle, result);
    } else if (CannotBeRead(result.status)) {
        m_platform.ShowError(kOpenTitle, result.message + kNothingChanged);
    }
    return result.status;
}

void TimeSheetApp::ChooseAndOpenDocument()
{
    // 1. Commit into the document it was typed for; 2. ask; 3. pick the file;
    // 4. read it; 5. name it; 6. repaint.
    CommitPendingEdit();
    if (m_platform.Ask(kOpenTitle, kOpenQuestion, MessageIcon::Error) != Answer::Yes)
        return;
    const std::optional<std::string> path = m_platform.AskOpenFileName();
    if (!path)
        return;
    OpenAfterQuestion(*path);
}

void TimeSheetApp::OpenDocument(const std::string& path)
{
    CommitPendingEdit();
    if (m_platform.Ask(kOpenTitle, kOpenQuestion, MessageIcon::Error) != Answer::Yes)
        return;
    OpenAfterQuestion(path);
}

void TimeSheetApp::OpenAfterQuestion(const std::string& path)
{
    const ReadResult result = ReadInto(*this, path, true);
    // A file that is there but unreadable does not become the document:
    // "Speichern" would otherwise overwrite it. A missing one starts a new
    // document under that name.
    if (CannotBeRead(result.status)) {
        m_platform.ShowError(kOpenTitle, result.message + kNothingChanged);
        return;
    }
    documentPath = path;
    UpdateCaption();
    if (result.status == ReadStatus::Read)
        NoteChange();
    RepaintPage();
    ShowNotice(m_platform, kOpenTitle, result);
}

void TimeSheetApp::SaveDocument()
{
    CommitPendingEdit();
    if (documentPath.empty()) {
        SaveDocumentAs();
        return;
    }
    SaveDocumentTo(documentPath);
}

bool TimeSheetApp::SaveDocumentAs()
{
    CommitPendingEdit();
    const std::optional<std::string> path = m_platform.AskSaveFileName();
    if (!path)
        return false;
    // A failed write does not rename the document: its name stays with the
    // file that holds it.
    if (!SaveDocumentTo(*path))
        return false;
    documentPath = *path;
    UpdateCaption();
    return true;
}

bool TimeSheetApp::SaveDocumentTo(const std::string& path)
{
    // The version on disk is kept first; without a copy the user still wants
    // the data in memory saved, and is told.
    const BackupResult backup = BackupDocument(path, BackupDirectory());
    const WriteResult result = SaveOptionsFile(path, settings, store, printerCodes);
    if (!result.ok) {
        m_platform.ShowError(kSaveTitle, result.message);
        return false;
    }
    if (!backup.ok)
        m_platform.ShowError(kSaveTitle, backup.message + " Die Datei wurde trotzdem gespeichert.");
    return true;
}

void TimeSheetApp::RestoreBackup()
{
    CommitPendingEdit();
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
    const ReadResult result = ReadInto(*this, *path, true);
    if (result.status != ReadStatus::Read) {
        m_platform.ShowError(kRestoreTitle, result.message + kNothingChanged);
        return;
    }
    // Unnamed, so that "Speichern" asks where it goes instead of writing into
    // the folder of the copies.
    documentPath.clear();
    UpdateCaption();
    NoteChange();
    RepaintPage();
    ShowNotice(m_platform, kRestoreTitle, result);
}

void TimeSheetApp::LoadOptions()
{
    const std::string path = DataDirectory(false) + kOptionsFileName;
    const ReadResult result = ReadInto(*this, path, false);
    if (result.status == ReadStatus::Read) {
        RepaintPage();
        ShowNotice(m_platform, kOptionsTitle, result);
    } else if (CannotBeRead(result.status)) {
        // The file would be overwritten at closing: move it aside first.
        optionsUnreadable = true;
        const KeepResult kept = KeepUnreadableFile(path, DateStamp(m_platform.Today()));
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
    documentPath.clear();
    UpdateCaption();
}

void TimeSheetApp::SaveOptions()
{
    const WriteResult result = WriteOptions();
    if (!result.ok)
        m_platform.ShowError(kOptionsTitle, result.message);
}

WriteResult TimeSheetApp::WriteOptions()
{
    const std::string folder = DataDirectory(false);
    const std::string path = folder + kOptionsFileName;
    // The folder's own reason, not the "not found" of the file inside it.
    if (const std::string reason = CreateDataDirectory(folder); !reason.empty())
        return {false, "Die Datei „" + path + "“ konnte nicht gespeichert werden. " + reason + "."};
    if (optionsUnreadable) {
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) {
            const KeepResult kept = KeepUnreadableFile(path, DateStamp(m_platform.Today()));
            if (!kept.ok)
                return {false, kept.message + " Die Einstellungen wurden deshalb nicht gespeichert."};
            optionsKeptAs = kept.keptAs;
        }
        optionsUnreadable = false;
    }
    const std::uint64_t generation = changeGeneration;
    WriteResult result = SaveOptionsFile(path, settings, store, printerCodes);
    if (result.ok) {
        m_savedGeneration = generation;
        m_autosaveFailureShown = false;
    }
    return result;
}

void TimeSheetApp::Autosave()
{
    if (changeGeneration == m_savedGeneration)
        return;
    const WriteResult result = WriteOptions();
    if (result.ok || m_autosaveFailureShown)
        return;
    m_autosaveFailureShown = true;
    m_platform.ShowError(kOptionsTitle, result.message +
                                            " Das Programm versucht es nach jeder weiteren Änderung erneut und meldet "
                                            "sich erst wieder, wenn es zwischendurch gelungen ist.");
}

bool TimeSheetApp::Close()
{
    CommitPendingEdit();
    const WriteResult result = WriteOptions();
    if (result.ok)
        return true;
    switch (m_platform.AskChoice(kCloseTitle, result.message + kCloseQuestion, "Speichern unter...", "Trotzdem beenden",
                                 "Nicht beenden", Answer::Cancel)) {
        case Answer::Yes:
            return SaveDocumentAs();
        case Answer::No:
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

WriteResult TimeSheetApp::EndSession()
{
    CommitPendingEdit();
    return WriteOptions();
}

void TimeSheetApp::UpdateCaption()
{
    m_platform.SetCaption(documentPath.empty() ? mainCaption : mainCaption + " - [" + documentPath + "]");
}
