/*
 * Builds the session on references to the platform, format and document, which must outlive it,
 * and attaches the undo history to the document's store.
 */
#include "app/EditingSession.h"

#include "app/TimeSheetDocument.h"

EditingSession::EditingSession(Platform& platform, const RegionalFormat& format, TimeSheetDocument& document)
    : m_platform(platform), m_format(format), m_document(document)
{
    history.Attach(m_document.Store());
}
