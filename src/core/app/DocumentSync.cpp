// The document on disk: its lock, changes other machines made to its file,
// the conflict copies of sync services, and merging them all.
#include "app/TimeSheetDocument.h"

#include "merge/DocumentMerge.h"
#include "persistence/Backups.h"
#include "persistence/ConflictCopies.h"
#include "persistence/OptionsFile.h"
#include "text/ShownText.h"
#include "text/TextFormats.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kOpenTitle = "Datei Öffnen";
constexpr const char* kSaveTitle = "Speichern";
constexpr const char* kMergeTitle = "Zusammenführen";
constexpr const char* kCopiesTitle = "Konfliktkopien";
constexpr const char* kChangedNotice = "changedOnDisk";
constexpr const char* kCopiesNotice = "conflictCopies";
// Documents whose last version stays in memory; more are rarely open in one session.
constexpr std::size_t kVersionsKept = 8;

std::string Quoted(const std::string& path)
{
    return "„" + ShownText(path) + "“";
}

std::string FileName(const std::string& path)
{
    return ShownText(std::filesystem::path(path).filename().string());
}

// "seit 08:12" on the day of `today`, "seit 02.07.2026 08:12" before.
std::string SinceText(const std::string& since, const CalendarDate& today, const RegionalFormat& format)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    if (std::sscanf(since.c_str(), "%4d-%2d-%2dT%2d:%2d", &year, &month, &day, &hour, &minute) != 5)
        return {};
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
    if (CalendarDate{year, month, day} == today)
        return std::string(" seit ") + time;
    return " seit " + FormatShortDate(year, month, day, format) + " " + time;
}

// "YYYY-MM-DD HH:MM:SS", local time, as the backups list their versions; ""
// when `path` cannot be looked at.
std::string ModificationStamp(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    std::tm local{};
    const std::time_t modified = info.st_mtime;
    ::localtime_r(&modified, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return stamp;
}

DocumentParts PartsOf(const Document& doc, const PrinterCodes& fallback)
{
    return {doc.settings, doc.store, doc.printer ? *doc.printer : fallback};
}

}  // namespace

const TimeSheetDocument::KnownVersion* TimeSheetDocument::FindVersion(const std::string& path) const
{
    const auto found = std::find_if(m_knownVersions.begin(), m_knownVersions.end(),
                                    [&path](const auto& entry) { return entry.first == path; });
    return found == m_knownVersions.end() ? nullptr : &found->second;
}

void TimeSheetDocument::RememberVersion(const std::string& path, const FileIdentity& identity, Document content)
{
    RememberVersion(path, KnownVersion{identity, std::make_shared<const Document>(std::move(content))});
}

void TimeSheetDocument::RememberVersion(const std::string& path, std::optional<KnownVersion> version)
{
    std::erase_if(m_knownVersions, [&path](const auto& entry) { return entry.first == path; });
    if (!version)
        return;
    m_knownVersions.insert(m_knownVersions.begin(), {path, std::move(*version)});
    if (m_knownVersions.size() > kVersionsKept)
        m_knownVersions.pop_back();
}

// A step that took in a version of the file (a merge, a reload) leaves the
// store no longer what that version holds once it is undone: the version
// remembered before comes back, so the next save finds the file changed and
// merges or asks instead of quietly writing over the other side's entries.
// Done again, the step's version returns, unless the file was read or
// written in between.
class TimeSheetDocument::RememberedVersionStep : public UndoSideEffect {
public:
    RememberedVersionStep(TimeSheetDocument& document, std::string path, std::optional<KnownVersion> before)
        : m_document(document), m_path(std::move(path)), m_before(std::move(before))
    {
    }

    void Undo() override
    {
        m_after = Current();
        m_document.RememberVersion(m_path, m_before);
    }

    void Redo() override
    {
        if (Same(Current(), m_before))
            m_document.RememberVersion(m_path, m_after);
    }

    std::size_t Bytes() const override
    {
        // The content is shared with the versions remembered, which own it.
        return sizeof *this + m_path.capacity();
    }

private:
    std::optional<KnownVersion> Current() const
    {
        const KnownVersion* known = m_document.FindVersion(m_path);
        return known ? std::optional<KnownVersion>(*known) : std::nullopt;
    }

    static bool Same(const std::optional<KnownVersion>& a, const std::optional<KnownVersion>& b)
    {
        return a.has_value() == b.has_value() && (!a || a->content == b->content);
    }

    TimeSheetDocument& m_document;
    std::string m_path;
    std::optional<KnownVersion> m_before;
    std::optional<KnownVersion> m_after;
};

std::unique_ptr<UndoSideEffect> TimeSheetDocument::UndoOfRememberedVersion(const std::string& path)
{
    const KnownVersion* known = FindVersion(path);
    return std::make_unique<RememberedVersionStep>(*this, path,
                                                   known ? std::optional<KnownVersion>(*known) : std::nullopt);
}

bool TimeSheetDocument::AcceptLock(const std::string& path)
{
    const std::optional<LockOwner> lock = ReadLock(path);
    if (JudgeLock(lock, lockOwner) != LockState::Foreign)
        return true;
    const std::string who = lock->readable ? SinceText(lock->since, m_platform.Today(), m_format) + " auf " +
                                                 ShownText(lock->host) + " von " + ShownText(lock->user) + " geöffnet"
                                           : std::string(" geöffnet (Sperrdatei nicht lesbar)");
    const std::string text = "Die Datei " + Quoted(path) + " ist" + who +
                             ".\n\nWird sie hier trotzdem geöffnet, gehen keine Einträge verloren: Beim "
                             "Speichern werden die Änderungen beider Seiten zusammengeführt.";
    if (m_platform.AskChoice(kOpenTitle, text, "Trotzdem öffnen", "", "Abbrechen") != Answer::Yes)
        return false;
    m_lockTakeOver = path;
    return true;
}

void TimeSheetDocument::FollowDocumentPath()
{
    if (documentPath == m_followedPath)
        return;
    ReleaseDocument();
    m_followedPath = documentPath;
    m_mergedCopies.clear();
    if (!documentPath.empty()) {
        // Another's lock is taken over only when the user opened it anyway
        // (undo brings back a document without asking).
        if (JudgeLock(ReadLock(documentPath), lockOwner) != LockState::Foreign || m_lockTakeOver == documentPath) {
            // A folder without write access only goes without a lock.
            if (WriteLock(documentPath, lockOwner).ok)
                m_lockedPath = documentPath;
        }
    }
    m_lockTakeOver.clear();
    if (onDocumentNamed)
        onDocumentNamed(documentPath);
    CheckDocumentOnDisk();
}

void TimeSheetDocument::ReleaseDocument()
{
    if (m_lockedPath.empty())
        return;
    RemoveLock(m_lockedPath, lockOwner);
    m_lockedPath.clear();
}

void TimeSheetDocument::ShowDiskNotice(const std::string& key, const std::string& text,
                                       std::optional<NoticeButton> button)
{
    const auto shown = std::find_if(m_diskNotices.begin(), m_diskNotices.end(),
                                    [&key](const auto& notice) { return notice.first == key; });
    if (text.empty()) {
        if (shown != m_diskNotices.end()) {
            m_diskNotices.erase(shown);
            m_platform.HideNotice(key);
        }
        return;
    }
    // The same notice again stays as it is, closed by the user or not.
    if (shown != m_diskNotices.end() && shown->second == text)
        return;
    if (shown != m_diskNotices.end())
        shown->second = text;
    else
        m_diskNotices.emplace_back(key, text);
    m_platform.ShowNotice(key, text, std::move(button));
}

void TimeSheetDocument::RestoreLock()
{
    // Another program that opened the document anyway removes its lock at
    // closing; this one still has it open.
    if (!m_lockedPath.empty() && m_lockedPath == documentPath && !LockExists(m_lockedPath))
        WriteLock(m_lockedPath, lockOwner);
}

void TimeSheetDocument::CheckDocumentOnDisk()
{
    RestoreLock();
    std::string changed;
    std::string copies;
    std::optional<NoticeButton> changedButton;
    if (!documentPath.empty()) {
        const KnownVersion* known = FindVersion(documentPath);
        std::error_code error;
        const bool exists = std::filesystem::exists(documentPath, error);
        // Without a known version (a new document) a file that appeared is a change.
        const DiskState state =
            known ? CompareWithDisk(documentPath, known->identity) : (exists ? DiskState::Changed : DiskState::Same);
        const std::string head = "Die Datei " + Quoted(documentPath);
        if (state == DiskState::Missing) {
            changed = head +
                      " ist nicht mehr da (gelöscht, umbenannt oder verschoben). „Speichern“ legt sie "
                      "wieder an.";
        } else if (state == DiskState::Changed && !HasUnsavedChanges()) {
            changed = head + " wurde außerhalb des Programms geändert, zum Beispiel auf einem anderen Rechner.";
            changedButton = NoticeButton{"Neu laden", [this] { ReloadDocument(); }};
        } else if (state == DiskState::Changed) {
            changed = head +
                      " wurde außerhalb des Programms geändert, zum Beispiel auf einem anderen Rechner. Ihre "
                      "Änderungen sind noch nicht gespeichert: „Zusammenführen“ übernimmt beide und speichert.";
            changedButton = NoticeButton{"Zusammenführen", [this] { MergeAndSaveDocument(); }};
        }
        std::vector<std::string> found = FindConflictCopies(documentPath);
        std::erase_if(found, [this](const std::string& copy) {
            return std::find(m_mergedCopies.begin(), m_mergedCopies.end(), copy) != m_mergedCopies.end();
        });
        if (!found.empty())
            copies = "Neben der Datei " + Quoted(documentPath) + " liegen " +
                     (found.size() == 1 ? std::string("eine Konfliktkopie")
                                        : std::to_string(found.size()) + " Konfliktkopien") +
                     " eines Synchronisationsdienstes.";
    }
    ShowDiskNotice(kChangedNotice, changed, std::move(changedButton));
    ShowDiskNotice(kCopiesNotice, copies, NoticeButton{"Zusammenführen", [this] { MergeAndSaveDocument(); }});
}

void TimeSheetDocument::ReloadDocument()
{
    if (documentPath.empty() || m_session.RefuseWhileBusy("Neu laden"))
        return;
    // Typing not yet stored, or changes not yet saved, are never thrown away.
    m_session.CommitPendingEdit();
    if (HasUnsavedChanges()) {
        MergeAndSaveDocument();
        return;
    }
    const RunningCommand running(*this);
    Document doc{settings, TimeStore{}, std::nullopt};
    FileIdentity identity;
    const ReadResult result = LoadTimeSheetFile(documentPath, doc, &identity);
    if (result.status != ReadStatus::Read) {
        m_platform.ShowError("Neu laden", result.message + " Die Daten im Programm sind unverändert.");
        return;
    }
    if (!m_session.KeepDocumentForUndo("Neu laden " + FileName(documentPath), documentPath))
        return;
    RememberVersion(documentPath, identity, doc);
    settings = std::move(doc.settings);
    keptExtension = result.kept;
    keptWith = settings;
    keptFrom = documentPath;
    store = std::move(doc.store);
    if (doc.printer)
        printerCodes = *doc.printer;
    NoteChange();
    NameDocument(documentPath, true);
    m_session.RepaintPage();
    if (onDocumentReplaced)
        onDocumentReplaced();
    CheckDocumentOnDisk();
}

void TimeSheetDocument::MergeAndSaveDocument()
{
    if (documentPath.empty() || m_session.RefuseWhileBusy(kMergeTitle))
        return;
    const RunningCommand running(*this);
    m_session.CommitPendingEdit();
    m_mergeWithoutAsking = true;
    SaveDocumentTo(documentPath);
    m_mergeWithoutAsking = false;
}

bool TimeSheetDocument::SettleChangedFile(const std::string& path)
{
    // Only the document's own file has a version to compare with; a file
    // "Speichern unter..." is told to replace was confirmed in its dialog.
    if (path != documentPath)
        return true;
    // A file that changes again while the user decides is looked at again.
    for (int round = 0; round < 10; ++round) {
        const KnownVersion* known = FindVersion(path);
        std::error_code error;
        const DiskState state = known ? CompareWithDisk(path, known->identity)
                                      : (std::filesystem::exists(path, error) ? DiskState::Changed : DiskState::Same);
        if (state != DiskState::Changed)
            return true;
        if (!m_mergeWithoutAsking) {
            const Answer answer = m_platform.AskChoice(
                kSaveTitle,
                "Die Datei " + Quoted(path) +
                    " wurde geändert, seit sie hier geöffnet oder gespeichert wurde, zum Beispiel auf einem anderen "
                    "Rechner.\n\n„Zusammenführen“ übernimmt die Änderungen beider Seiten und fragt nur, wo beide "
                    "dieselbe Stelle verschieden geändert haben. „Überschreiben“ ersetzt die Datei; ihre bisherige "
                    "Fassung kommt zu den Sicherungen.",
                "Zusammenführen", "Überschreiben", "Abbrechen", Answer::Yes);
            if (answer == Answer::No)
                return true;
            if (answer != Answer::Yes)
                return false;
        }
        // The version read or written last is the base; a copy of it keeps
        // the file's version too, should this one change again.
        const std::shared_ptr<const Document> base = known ? known->content : nullptr;
        std::vector<DocumentParts> bases;
        if (base)
            bases.push_back(PartsOf(*base, printerCodes));
        // The merge and the version it remembers are one step.
        const EditingSession::ChangeScope change(m_session);
        m_session.History().Name(kMergeTitle);
        m_session.History().AddSideEffect(UndoOfRememberedVersion(path));
        FileIdentity identity;
        Document theirs;
        if (MergeFile(path, bases, identity, theirs) != MergeOutcome::Merged)
            return false;
        RememberVersion(path, identity, std::move(theirs));
    }
    return false;
}

TimeSheetDocument::MergeOutcome TimeSheetDocument::MergeFile(const std::string& path,
                                                             std::span<const DocumentParts> bases,
                                                             FileIdentity& identity, Document& theirs)
{
    // What an older or shorter file lacks counts as unchanged.
    const ReadOver over = bases.empty() ? ReadOver{settings, store, printerCodes}
                                        : ReadOver{bases.front().settings, bases.front().store, bases.front().printer};
    const ReadResult result =
        LoadTimeSheetFile(path, theirs, &identity, &over, path == documentPath ? Links::Follow : Links::Refuse);
    if (result.status != ReadStatus::Read) {
        m_platform.ShowError(kMergeTitle, result.message + " Sie wurde nicht zusammengeführt.");
        return MergeOutcome::Unreadable;
    }
    DocumentMerge merge =
        MergeDocuments(bases, DocumentParts{settings, store, printerCodes}, PartsOf(theirs, printerCodes), m_format);
    return ApplyMerge(merge, FileName(path)) ? MergeOutcome::Merged : MergeOutcome::Cancelled;
}

bool TimeSheetDocument::ApplyMerge(DocumentMerge& merge, const std::string& otherName)
{
    if (!merge.conflicts.empty()) {
        const std::optional<std::vector<MergeSide>> choices = m_platform.AskMergeChoices(otherName, merge.conflicts);
        if (!choices)
            return false;
        ResolveConflicts(merge, *choices);
    }
    bool settingsChanged = false;
    {
        const EditingSession::ChangeScope change(m_session);
        m_session.History().Name(kMergeTitle);
        m_session.History().KeepSettings(settings, printerCodes);
        ApplyCellWrites(merge, store);
        SettingsVersions merged = merge.settings.Merged();
        if (merged != settings || merge.printer != printerCodes) {
            settings = std::move(merged);
            printerCodes = merge.printer;
            settingsChanged = true;
        }
    }
    if (settingsChanged && onDocumentReplaced)
        onDocumentReplaced();
    m_session.RepaintPage();
    return true;
}

bool TimeSheetDocument::MergeConflictCopies(const std::string& path)
{
    std::vector<std::string> copies = FindConflictCopies(path);
    std::erase_if(copies, [this](const std::string& copy) {
        return std::find(m_mergedCopies.begin(), m_mergedCopies.end(), copy) != m_mergedCopies.end() ||
               std::find(m_unreadableCopies.begin(), m_unreadableCopies.end(), copy) != m_unreadableCopies.end();
    });
    if (copies.empty())
        return true;
    if (!m_mergeWithoutAsking) {
        std::string names;
        for (const std::string& copy : copies)
            names += "  " + FileName(copy) + "\n";
        const Answer answer = m_platform.AskChoice(
            kCopiesTitle,
            "Neben der Datei " + Quoted(path) +
                " liegen Kopien, die ein Synchronisationsdienst angelegt hat, als sie auf zwei Rechnern zugleich "
                "geändert wurde:\n\n" +
                names +
                "\n„Zusammenführen“ übernimmt ihre Einträge in dieses Dokument und speichert es; die Kopien kommen "
                "danach zu den Sicherungen.",
            "Zusammenführen", "", "Nicht jetzt", Answer::Yes);
        if (answer != Answer::Yes)
            return true;
    }
    // The bases are the document's kept versions, newest first.
    struct Kept {
        std::string stamp;
        Document doc;
    };
    std::vector<Kept> kept;
    for (const BackupEntry& entry : ListBackupsOf(path, BackupDirectory())) {
        Document doc{settings, TimeStore{}, std::nullopt};
        if (LoadTimeSheetFile(entry.path, doc, nullptr, nullptr, Links::Refuse).status == ReadStatus::Read)
            kept.push_back({entry.stamp, std::move(doc)});
    }
    for (const std::string& copy : copies) {
        // A copy started from a version no newer than itself: with only newer
        // ones as bases, a change made here before the copy was written would
        // look unchanged and be quietly undone. Where every kept version is
        // newer, its base is older than the oldest: each difference is asked.
        const std::string copyStamp = ModificationStamp(copy);
        std::vector<DocumentParts> bases;
        for (const Kept& version : kept)
            if (!copyStamp.empty() && version.stamp <= copyStamp)
                bases.push_back(PartsOf(version.doc, printerCodes));
        FileIdentity identity;
        Document theirs;
        const MergeOutcome outcome = MergeFile(copy, bases, identity, theirs);
        if (outcome == MergeOutcome::Cancelled)
            return false;
        if (outcome == MergeOutcome::Merged)
            m_mergedCopies.push_back(copy);
        else if (outcome == MergeOutcome::Unreadable)
            m_unreadableCopies.push_back(copy);
    }
    return true;
}

void TimeSheetDocument::PutAwayMergedCopies(const std::string& path)
{
    for (const std::string& copy : m_mergedCopies) {
        // A copy that cannot be kept stays where it is: nothing is lost, and it is offered again.
        if (BackupVersion(path, copy, BackupDirectory()).ok)
            ::unlink(copy.c_str());
    }
    m_mergedCopies.clear();
}
