/*
 * Builds the core program from a platform and a regional format, with the document and the editing
 * session each holding a reference to the other.
 */
#include "app/TimeSheetApp.h"

#include <utility>

TimeSheetApp::TimeSheetApp(Platform& platform, RegionalFormat format)
    : m_platform(platform),
      m_format(std::move(format)),
      m_document(platform, m_format, m_session),
      m_session(platform, m_format, m_document)
{
}
