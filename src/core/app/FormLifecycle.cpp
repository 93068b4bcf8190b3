#include "app/TimeSheetApp.h"

#include "holidays/HolidayList.h"
#include "holidays/RenameFeitertage.h"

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
    m_document.SetProgramDir(ProgramDirectory());
    // 2. Colour defaults and holiday ticks, then the plain list texts.
    const Settings defaults;
    m_document.Settings().EditAll([&defaults](Settings& s) {
        s.colours = defaults.colours;
        s.holidayTicks = defaults.holidayTicks;
    });
    m_document.SetHolidayTexts(DefaultHolidayTexts());
    // 3. An empty store, then whatever "options.dat" holds, and typing a
    //    crash left behind.
    m_document.Store().Clear();
    m_document.LoadOptions();
    m_document.RecoverPendingTyping();
    // 4. This year's dates behind the ticked holidays, whatever became of the
    //    settings file: a damaged one leaves the defaults, which need them too.
    const CalendarDate today = m_platform.Today();
    m_document.SetHolidayTexts(RenameFeitertage(m_document.HolidayTexts(),
                                                m_document.Settings().For(today.year, today.month).holidayTicks,
                                                today.year, m_format));
}

void TimeSheetApp::Show(const std::vector<std::string>& args)
{
    m_session.SetPicker(m_platform.Today());
    // It gives the page view its size first where that differs.
    m_session.RepaintPage();
    const CellRect& firstCell = m_session.CellCoordinates()[0][1];
    m_session.PressOnPage(MouseButton::Left, firstCell.Left + 1, firstCell.Top + 1);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    if (!args.empty())
        m_document.OpenCommandLineDocument(args[0]);
}
