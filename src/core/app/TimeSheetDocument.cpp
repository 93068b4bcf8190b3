#include "app/TimeSheetDocument.h"

TimeSheetDocument::TimeSheetDocument(Platform& platform, const RegionalFormat& format, EditingSession& session)
    : m_platform(platform), m_format(format), m_session(session), holidayTexts(DefaultHolidayTexts())
{
}

// Removes the open document's lock when the document object is destroyed.
TimeSheetDocument::~TimeSheetDocument()
{
    ReleaseDocument();
}
