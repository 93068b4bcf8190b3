#include "app/TimeSheetApp.h"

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
        return GetProgramDir(createFlag, progpath);
    std::string path = dataDir.back() == '/' ? dataDir : dataDir + '/';
    if (createFlag) {
        std::error_code ignored;  // a failure shows when the file is written
        std::filesystem::create_directories(path, ignored);
    }
    return path;
}

ReadStatus TimeSheetApp::LoadDocumentFile(const std::string& path)
{
    const ReadResult result = ReadInto(*this, path, true);
    if (result.status == ReadStatus::Read)
        PaintBox1Paint();
    else if (CannotBeRead(result.status))
        m_platform.ShowError(kOpenTitle, result.message + kNothingChanged);
    return result.status;
}

void TimeSheetApp::ffnen1Click()
{
    // 1. Ask; 2. pick the file; 3. read it; 4. name it; 5. repaint.
    if (m_platform.Ask(kOpenTitle, kOpenQuestion, MessageIcon::Error) != Answer::Yes)
        return;
    const std::optional<std::string> path = m_platform.AskOpenFileName();
    if (!path)
        return;
    const ReadResult result = ReadInto(*this, *path, true);
    // A file that is there but unreadable does not become the document:
    // "Speichern" would otherwise overwrite it. A missing one starts a new
    // document under that name.
    if (CannotBeRead(result.status)) {
        m_platform.ShowError(kOpenTitle, result.message + kNothingChanged);
        return;
    }
    afilename = *path;
    UpdateCaption();
    PaintBox1Paint();
}

void TimeSheetApp::Speichern1Click()
{
    if (afilename.empty()) {
        Speichernunter1Click();
        return;
    }
    const WriteResult result = SaveOptionsFile(afilename, settings, store, printerCodes);
    if (!result.ok)
        m_platform.ShowError(kSaveTitle, result.message);
}

void TimeSheetApp::Speichernunter1Click()
{
    const std::optional<std::string> path = m_platform.AskSaveFileName();
    if (!path)
        return;
    const WriteResult result = SaveOptionsFile(*path, settings, store, printerCodes);
    // A failed write does not rename the document: its name stays with the
    // file that holds it.
    if (!result.ok) {
        m_platform.ShowError(kSaveTitle, result.message);
        return;
    }
    afilename = *path;
    UpdateCaption();
}

void TimeSheetApp::LoadOptions()
{
    const std::string path = DataDirectory(false) + kOptionsFileName;
    const ReadResult result = ReadInto(*this, path, false);
    if (result.status == ReadStatus::Read) {
        PaintBox1Paint();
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
    afilename.clear();
    UpdateCaption();
}

void TimeSheetApp::SaveOptions()
{
    const std::string path = DataDirectory(true) + kOptionsFileName;
    if (optionsUnreadable) {
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) {
            const KeepResult kept = KeepUnreadableFile(path, DateStamp(m_platform.Today()));
            if (!kept.ok) {
                m_platform.ShowError(kOptionsTitle,
                                     kept.message + " Die Einstellungen wurden deshalb nicht gespeichert.");
                return;
            }
            optionsKeptAs = kept.keptAs;
        }
        optionsUnreadable = false;
    }
    const WriteResult result = SaveOptionsFile(path, settings, store, printerCodes);
    if (!result.ok)
        m_platform.ShowError(kOptionsTitle, result.message);
}

void TimeSheetApp::UpdateCaption()
{
    m_platform.SetCaption(afilename.empty() ? maincap : maincap + " - [" + afilename + "]");
}
