// "options.dat": written at closing, at the end of the session and by the
// autosave, and the record of typing not yet committed beside it.
#include "app/TimeSheetApp.h"

#include "persistence/DataDirectory.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/OptionsFile.h"
#include "persistence/PendingTyping.h"
#include "text/Win1252.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kOptionsTitle = "Einstellungen";
constexpr const char* kAutosaveNotice = "autosave";
constexpr const char* kTypingNotice = "recovered-typing";

constexpr const char* kColumnNames[] = {"Von", "Bis", "Von", "Bis", "Von", "Bis", "Ticket", "Bemerkungen"};

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void TimeSheetApp::SaveOptions()
{
    const WriteResult result = WriteOptions();
    if (!result.ok)
        m_platform.ShowError(kOptionsTitle, result.message);
}

WriteResult TimeSheetApp::PrepareOptionsFile(std::string& path)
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
    return {};
}

WriteResult TimeSheetApp::WriteOptions()
{
    // A write still in flight ends first: an older state must never land last.
    TakeAutosaveResult();
    std::string path;
    if (WriteResult refused = PrepareOptionsFile(path); !refused.ok)
        return refused;
    const std::uint64_t generation = changeGeneration;
    WriteResult result = SaveDocumentFile(path, settings, store, printerCodes);
    AfterOptionsWritten(generation, result);
    return result;
}

void TimeSheetApp::Autosave()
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
    WriteDocument(bytes, settings, store, printerCodes);
    m_writingGeneration = changeGeneration;
    m_optionsWriter.Start(path, std::move(bytes.Bytes()), [this] { m_platform.Post([this] { CollectAutosave(); }); });
}

void TimeSheetApp::CollectAutosave()
{
    const std::optional<WriteResult> result = TakeAutosaveResult();
    if (!result)
        return;
    ReportAutosave(*result);
    if (changeGeneration != m_savedGeneration && onChange)
        onChange();
}

std::optional<WriteResult> TimeSheetApp::TakeAutosaveResult()
{
    std::optional<WriteResult> result = m_optionsWriter.Take(&m_serialised);
    if (result)
        AfterOptionsWritten(m_writingGeneration, *result);
    return result;
}

void TimeSheetApp::AfterOptionsWritten(std::uint64_t generation, const WriteResult& result)
{
    if (!result.ok)
        return;
    m_savedGeneration = std::max(m_savedGeneration, generation);
    // Everything typed is in the file now: the record has done its job.
    if (m_savedGeneration == changeGeneration && !isEditing)
        RemovePendingTyping();
}

void TimeSheetApp::RemovePendingTyping()
{
    if (m_typingRecord.empty())
        return;
    ::unlink((DataDirectory(false) + kPendingTypingFileName).c_str());
    m_typingRecord.clear();
}

void TimeSheetApp::ReportAutosave(const WriteResult& result)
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

std::string TimeSheetApp::PendingTypingRecord() const
{
    if (!isEditing || editBuffer.empty() || shownYear < kFirstYear || shownYear > kLastYear)
        return {};
    return EncodePendingTyping({shownYear, shownMonth, currentRow, currentColumn, editBuffer});
}

bool TimeSheetApp::TypingRecordStale() const
{
    return PendingTypingRecord() != m_typingRecord;
}

void TimeSheetApp::UpdatePendingTyping()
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
    if (WriteFileAtomically(folder + kPendingTypingFileName, record).ok)
        m_typingRecord = record;
}

WriteResult TimeSheetApp::SaveForExit()
{
    TakeAutosaveResult();
    // The typing is kept as it is, uncommitted: committing would draw and beep.
    UpdatePendingTyping();
    ReleaseDocument();
    return WriteOptions();
}

WriteResult TimeSheetApp::EndSession()
{
    CommitPendingEdit();
    ReleaseDocument();
    return WriteOptions();
}

void TimeSheetApp::RecoverPendingTyping()
{
    const std::string path = DataDirectory(false) + kPendingTypingFileName;
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return;
    const std::string bytes = ReadWholeFile(path);
    const std::optional<PendingTyping> typing = DecodePendingTyping(bytes);
    if (!typing) {
        ::unlink(path.c_str());  // not ours to read, and of no use to anyone
        return;
    }
    // Kept until "options.dat" holds what it brought.
    m_typingRecord = bytes;
    char date[40];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", typing->row / kRowsPerDay + 1, typing->month, typing->year);
    const std::string where = std::string(kColumnNames[typing->column]) + " am " + date;
    const std::string text = Utf16ToUtf8(typing->text);
    if (!StoreTyped(typing->year, typing->month, typing->row, typing->column, typing->text, true)) {
        m_platform.ShowNotice(kTypingNotice,
                              "Beim letzten Mal war eine Eingabe nicht abgeschlossen, als das Programm endete: „" +
                                  text + "“ (" + where + ") ist keine Uhrzeit und wurde nicht übernommen.",
                              std::nullopt);
        return;
    }
    NoteChange();
    m_platform.ShowNotice(kTypingNotice,
                          "Beim letzten Mal war eine Eingabe nicht abgeschlossen, als das Programm endete. Sie wurde "
                          "übernommen: „" +
                              text + "“ (" + where + ").",
                          std::nullopt);
}
