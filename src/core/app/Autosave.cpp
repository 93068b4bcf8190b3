// "options.dat": written at closing, at the end of the session and by the
// autosave, and the record of typing not yet committed beside it.
#include "app/TimeSheetDocument.h"

#include "persistence/CarefulOpen.h"
#include "persistence/DataDirectory.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/OptionsFile.h"
#include "persistence/PendingTyping.h"
#include "text/ShownText.h"
#include "text/Win1252.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kOptionsTitle = "Einstellungen";
constexpr const char* kAutosaveNotice = "autosave";
constexpr const char* kTypingNotice = "recovered-typing";
constexpr const char* kExtensionNotice = "extension-dropped";

constexpr const char* kColumnNames[] = {"Von", "Bis", "Von", "Bis", "Von", "Bis", "Ticket", "Bemerkungen"};

// Anything but a regular file under the record's name is left alone: a
// write would follow a link or land in a pipe.
bool MayWriteTypingRecord(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
}

}  // namespace

void TimeSheetDocument::SaveOptions()
{
    const WriteResult result = WriteOptions();
    if (!result.ok)
        m_platform.ShowError(kOptionsTitle, result.message);
}

WriteResult TimeSheetDocument::PrepareOptionsFile(std::string& path)
{
    const std::string folder = DataDirectory(false);
    path = folder + kOptionsFileName;
    // The folder's own reason, not the "not found" of the file inside it.
    if (const std::string reason = CreateDataDirectory(folder); !reason.empty())
        return {false, "Die Datei „" + path + "“ konnte nicht gespeichert werden. " + reason + ".", 0};
    if (optionsUnreadable) {
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) {
            const KeepResult kept = KeepUnreadableFile(path, TodayStamp());
            if (!kept.ok)
                return {false, kept.message + " Die Einstellungen wurden deshalb nicht gespeichert.", 0};
            optionsKeptAs = kept.keptAs;
        }
        optionsUnreadable = false;
    }
    if (const std::string dropped = KeepFileBeforeDroppingExtension(path); !dropped.empty())
        m_platform.ShowNotice(kExtensionNotice, dropped, std::nullopt);
    return {};
}

WriteResult TimeSheetDocument::WriteOptions()
{
    // A write still in flight ends first: an older state must never land last.
    TakeAutosaveResult();
    std::string path;
    if (WriteResult refused = PrepareOptionsFile(path); !refused.ok)
        return refused;
    const std::uint64_t generation = changeGeneration;
    WriteResult result = SaveDocumentFile(path, settings, store, printerCodes, KeptForWrite());
    AfterOptionsWritten(generation, result);
    return result;
}

void TimeSheetDocument::Autosave()
{
    UpdatePendingTyping();
    // A write still in flight asks for another round when it ends.
    if (m_optionsWriter.Pending() || changeGeneration == m_savedGeneration)
        return;
    std::string path;
    if (const WriteResult refused = PrepareOptionsFile(path); !refused.ok) {
        ReportAutosave(refused);
        return;
    }
    // 1. Serialise here, where nothing can change the store meanwhile;
    // 2. write on the writer's thread; 3. CollectAutosave takes the result.
    // The buffer of the last write is reused: a large document then costs no
    // fresh memory, which is slow to fault in.
    MemoryByteSink bytes;
    std::swap(bytes.Bytes(), m_serialised);
    WriteDocument(bytes, settings, store, printerCodes, KeptForWrite());
    m_writingGeneration = changeGeneration;
    m_optionsWriter.Start(path, std::move(bytes.Bytes()), [this] { m_platform.Post([this] { CollectAutosave(); }); });
}

void TimeSheetDocument::CollectAutosave()
{
    const std::optional<WriteResult> result = TakeAutosaveResult();
    if (!result)
        return;
    ReportAutosave(*result);
    if (changeGeneration != m_savedGeneration && onChange)
        onChange();
}

std::optional<WriteResult> TimeSheetDocument::TakeAutosaveResult()
{
    std::optional<WriteResult> result = m_optionsWriter.Take(&m_serialised);
    if (result)
        AfterOptionsWritten(m_writingGeneration, *result);
    return result;
}

void TimeSheetDocument::AfterOptionsWritten(std::uint64_t generation, const WriteResult& result)
{
    if (!result.ok)
        return;
    m_savedGeneration = std::max(m_savedGeneration, generation);
    // Everything typed is in the file now: the record has done its job.
    if (m_savedGeneration == changeGeneration && !m_session.IsEditing())
        RemovePendingTyping();
}

void TimeSheetDocument::RemovePendingTyping()
{
    if (m_typingRecord.empty())
        return;
    ::unlink((DataDirectory(false) + kPendingTypingFileName).c_str());
    m_typingRecord.clear();
}

void TimeSheetDocument::ReportAutosave(const WriteResult& result)
{
    if (result.ok) {
        m_platform.HideNotice(kAutosaveNotice);
        return;
    }
    // A line above the page, never a box: the user goes on typing.
    m_platform.ShowNotice(kAutosaveNotice,
                          result.message + " Das Programm versucht es nach jeder weiteren Änderung erneut.",
                          NoticeButton{"Speichern unter…", [this] { SaveDocumentAs(); }});
}

std::string TimeSheetDocument::PendingTypingRecord() const
{
    if (!m_session.IsEditing() || m_session.EditBuffer().empty() || m_session.ShownYear() < kFirstYear ||
        m_session.ShownYear() > kLastYear)
        return {};
    return EncodePendingTyping({m_session.ShownYear(), m_session.ShownMonth(), m_session.CurrentRow(),
                                m_session.CurrentColumn(), m_session.EditBuffer()});
}

bool TimeSheetDocument::TypingRecordStale() const
{
    return PendingTypingRecord() != m_typingRecord;
}

void TimeSheetDocument::UpdatePendingTyping()
{
    const std::string record = PendingTypingRecord();
    if (record == m_typingRecord)
        return;
    // No typing left: the record goes once "options.dat" holds everything.
    if (record.empty()) {
        if (changeGeneration == m_savedGeneration && !m_optionsWriter.Pending())
            RemovePendingTyping();
        return;
    }
    const std::string folder = DataDirectory(false);
    if (!CreateDataDirectory(folder).empty())
        return;  // the autosave of "options.dat" reports the folder
    const std::string path = folder + kPendingTypingFileName;
    if (MayWriteTypingRecord(path) && WriteFileAtomically(path, record).ok)
        m_typingRecord = record;
}

WriteResult TimeSheetDocument::SaveForExit()
{
    TakeAutosaveResult();
    // The typing is kept as it is, uncommitted: committing would draw and beep.
    UpdatePendingTyping();
    ReleaseDocument();
    return WriteOptions();
}

WriteResult TimeSheetDocument::EndSession()
{
    m_session.CommitPendingEdit();
    ReleaseDocument();
    return WriteOptions();
}

void TimeSheetDocument::RecoverPendingTyping()
{
    const std::string path = DataDirectory(false) + kPendingTypingFileName;
    std::string bytes;
    const int error = ReadSmallFile(path, Links::Refuse, kMaxPendingTypingBytes, bytes);
    if (error == ENOENT)
        return;
    const std::optional<PendingTyping> typing = error == 0 ? DecodePendingTyping(bytes) : std::nullopt;
    if (!typing) {
        const std::string head =
            "Die Datei „" + ShownText(path) + "“ enthält keine lesbare offene Eingabe (" +
            (error == 0 ? std::string("unbekannter Inhalt") : OpenFailureText(error, Links::Refuse)) + ").";
        if (!MayWriteTypingRecord(path)) {
            m_platform.ShowNotice(kTypingNotice,
                                  head +
                                      " Sie bleibt, wie sie ist; offene Eingaben werden bis dahin nicht darin "
                                      "festgehalten.",
                                  std::nullopt);
            return;
        }
        // The next record would replace it: it is kept, as "options.dat" is.
        const KeepResult kept = KeepUnreadableFile(path, TodayStamp());
        m_platform.ShowNotice(
            kTypingNotice,
            head + (kept.ok ? " Sie wurde unter dem Namen „" + ShownText(kept.keptAs) + "“ aufbewahrt."
                            : " " + kept.message),
            std::nullopt);
        return;
    }
    // Kept until "options.dat" holds what it brought.
    m_typingRecord = bytes;
    char date[40];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", typing->row / kRowsPerDay + 1, typing->month, typing->year);
    const std::string where = std::string(kColumnNames[typing->column]) + " am " + date;
    const std::string text = ShownText(Utf16ToUtf8(typing->text));
    if (!m_session.StoreTyped(typing->year, typing->month, typing->row, typing->column, typing->text, true)) {
        m_platform.ShowNotice(kTypingNotice,
                              "Beim letzten Mal war eine Eingabe nicht abgeschlossen, als das Programm endete: „" +
                                  text + "“ (" + where + ") ist keine Uhrzeit und wurde nicht übernommen.",
                              std::nullopt);
        return;
    }
    NoteChange();
    const std::string shown = "„" + text + "“ (" + where + ")";
    m_platform.ShowNotice(kTypingNotice,
                          "Beim letzten Mal war eine Eingabe nicht abgeschlossen, als das Programm endete. Sie wurde "
                          "in die zuletzt bearbeiteten Daten übernommen: " +
                              shown + ".",
                          std::nullopt);
    m_recoveredTyping =
        RecoveredTyping{shown, {typing->year, typing->month, typing->row / kRowsPerDay + 1}, {}, {}, {}, {}};
}

void TimeSheetDocument::OfferRecoveredTyping(const std::string& documentName, RecoveredTyping&& typing)
{
    auto recovered = std::make_shared<const RecoveredTyping>(std::move(typing));
    m_platform.ShowNotice(kTypingNotice,
                          "Beim letzten Mal war eine Eingabe nicht abgeschlossen, als das Programm endete: " +
                              recovered->shown + ". Sie gehört zu den zuletzt bearbeiteten Daten, nicht zu „" +
                              ShownText(documentName) + "“, und steht deshalb nicht darin.",
                          NoticeButton{"In die zuletzt bearbeiteten Daten übernehmen",
                                       [this, recovered] { TakeUpRecoveredTyping(*recovered); }});
}

void TimeSheetDocument::TakeUpRecoveredTyping(const RecoveredTyping& recovered)
{
    constexpr const char* kTitle = "Offene Eingabe übernehmen";
    if (m_session.RefuseWhileBusy(kTitle))
        return;
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    if (HasUnsavedChanges() &&
        m_platform.Ask(kTitle,
                       "Die Änderungen an „" + ShownText(documentPath) +
                           "“ sind noch nicht gespeichert. Trotzdem die zuletzt bearbeiteten Daten öffnen?",
                       MessageIcon::Error) != Answer::Yes)
        return;
    if (!m_session.KeepDocumentForUndo("Zuletzt bearbeitete Daten"))
        return;
    settings = recovered.data.settings;
    store = recovered.data.store;
    if (recovered.data.printer)
        printerCodes = *recovered.data.printer;
    keptExtension = recovered.keptExtension;
    keptWith = recovered.keptWith;
    keptFrom = recovered.keptFrom;
    // Unnamed, as they were at start: "Speichern" asks where they go.
    documentPath.clear();
    UpdateCaption();
    NoteChange();
    m_session.SetPicker(recovered.date);
    m_session.SetShownPage(1);
    m_session.RepaintPage();
    if (onDocumentReplaced)
        onDocumentReplaced();
    m_platform.ShowNotice(kTypingNotice,
                          "Die offene Eingabe " + recovered.shown +
                              " wurde in die zuletzt bearbeiteten Daten übernommen; sie sind jetzt geöffnet.",
                          std::nullopt);
}
