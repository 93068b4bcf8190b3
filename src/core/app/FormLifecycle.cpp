#include "app/TimeSheetApp.h"

#include "holidays/HolidayList.h"
#include "holidays/RenameFeitertage.h"
#include "persistence/DocumentReader.h"

#include <filesystem>
#include <system_error>

namespace {

// The directory of the program file, ending in the path separator; the
// working directory when the system does not name the program file.
std::string ProgramDirectory()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path dir = error ? std::filesystem::current_path(error) : exe.parent_path();
    std::string text = dir.string();
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (text.empty() || text.back() != separator)
        text += separator;
    return text;
}

}  // namespace

void TimeSheetApp::Start()
{
    // 1. Where the program lives: the data directory's fallback.
    programDir = ProgramDirectory();
    // 2. Colour defaults and holiday ticks, then the plain list texts.
    const ::Settings defaults;
    settings.EditAll([&defaults](::Settings& s) {
        s.colours = defaults.colours;
        s.holidayTicks = defaults.holidayTicks;
    });
    holidayTexts = DefaultHolidayTexts();
    // 3. An empty store, then whatever "options.dat" holds, and typing a
    //    crash left behind.
    store.Clear();
    LoadOptions();
    RecoverPendingTyping();
    // 4. This year's dates behind the ticked holidays, whatever became of the
    //    settings file: a damaged one leaves the defaults, which need them too.
    const CalendarDate today = m_platform.Today();
    holidayTexts =
        RenameFeitertage(holidayTexts, settings.For(today.year, today.month).holidayTicks, today.year, m_format);
}

void TimeSheetApp::Show(const std::vector<std::string>& args)
{
    picker = m_platform.Today();
    // Twice: the first pass may only give the page view its size.
    RepaintPage();
    RepaintPage();
    const CellRect& firstCell = cellcoors[0][1];
    PressOnPage(MouseButton::Left, firstCell.Left + 1, firstCell.Top + 1);
    if (shownBefore)
        return;
    shownBefore = true;
    if (!args.empty())
        OpenCommandLineDocument(args[0]);
}

void TimeSheetApp::OpenCommandLineDocument(const std::string& path)
{
    // A file that is there but cannot be read does not become the document:
    // "Speichern" would overwrite it. A missing one starts a new document.
    if (!AcceptLock(path))
        return;
    m_unreadableCopies.clear();
    const ReadStatus status = LoadDocumentFile(path);
    if (status != ReadStatus::Read && status != ReadStatus::NotFound)
        return;
    NameDocument(path, status == ReadStatus::Read);
    if (MergeConflictCopies(path) && !m_mergedCopies.empty())
        SaveDocumentTo(path);
}
