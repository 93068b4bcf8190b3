#pragma once

#include "app/EditingSession.h"
#include "app/Platform.h"
#include "app/TimeSheetDocument.h"
#include "text/RegionalFormat.h"

#include <string>
#include <vector>

// The program without a window: the open document and the editing session
// on it, wired to the platform. The Qt window forwards its events to the
// two parts and implements Platform.
class TimeSheetApp {
public:
    TimeSheetApp(Platform& platform, RegionalFormat format);
    TimeSheetApp(const TimeSheetApp&) = delete;
    TimeSheetApp& operator=(const TimeSheetApp&) = delete;

    // The document, its files and the "Datei" commands.
    TimeSheetDocument& Document() { return m_document; }
    const TimeSheetDocument& Document() const { return m_document; }
    // The month and page shown, the cursor, the law marks, undo, and the
    // commands of the page, the month bar and the settings pages.
    EditingSession& Session() { return m_session; }
    const EditingSession& Session() const { return m_session; }

    const RegionalFormat& Format() const { return m_format; }
    Platform& platform() { return m_platform; }

    // Defaults, empty store, "options.dat", holiday dates. The document's
    // data directory empty: the per-user one.
    void Start();
    void Show(const std::vector<std::string>& args);
    bool ShownBefore() const { return m_shownBefore; }

private:
    Platform& m_platform;
    RegionalFormat m_format;
    // The document before the session: the session's undo history watches
    // the document's store from its start to its end.
    TimeSheetDocument m_document;
    EditingSession m_session;
    bool m_shownBefore = false;
};
