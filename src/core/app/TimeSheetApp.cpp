#include "app/TimeSheetApp.h"

#include "holidays/HolidayList.h"

#include <utility>

TimeSheetApp::TimeSheetApp(Platform& platform, RegionalFormat format)
    : m_platform(platform), m_format(std::move(format))
{
    holidayTexts = DefaultHolidayTexts();
    history.Attach(store);
}

TimeSheetApp::~TimeSheetApp()
{
    ReleaseDocument();
}
