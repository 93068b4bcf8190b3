#pragma once

#include "app/Platform.h"
#include "app/TodayStatus.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QtPlatform;
class TimeSheetApp;

// "Kommen/Gehen" in the window: its action (menu "Bearbeiten", Ctrl+K), the
// button of the month bar, today's figures in the status line, the tray
// icon and the reminders while stamped in.
class TimeClockCommands : public QObject {
    Q_OBJECT

public:
    TimeClockCommands(TimeSheetApp& app, QtPlatform& platform, QMenu& editMenu, QStatusBar& statusBar, QObject* parent);

    QAction* StampAction() const { return m_stampAction; }
    // For the month bar.
    QPushButton* NewButton();
    // The status line, the tray's tooltip and the reminders, from the clock
    // and the document now; the window calls it after each drawing of the page.
    void Refresh();
    QString StatusText() const;
    // The window goes to the tray instead of closing: the user chose so and
    // there is a tray.
    bool KeepsWindowInTray() const;
    QSystemTrayIcon* Tray() const { return m_tray; }
    QMenu* TrayMenu() const { return m_trayMenu; }

    // A stamp handed over by the command line for the document at `path`:
    // made here when that is the open document, so nothing typed is lost.
    // Answers one line of JSON: the cell, {"open":false} for another
    // document, or {"error":…}.
    QByteArray StampFromCommandLine(const QByteArray& path, const QByteArray& at, const QByteArray& round);

    std::function<void()> afterStamp;  // the month bar follows the page
    std::function<void()> showWindow;
    std::function<void()> quit;

private:
    void Stamp();
    // Once a minute, just after the minute turns.
    void StartMinuteTimer();

    TimeSheetApp& m_app;
    QtPlatform& m_platform;
    QAction* m_stampAction = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_minute = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    // The reminders shown, by day and key: each once.
    std::set<std::string> m_reminded;
    // The figures shown and what they were computed from: the page is
    // presented after every key, the figures change only with the document
    // or the minute.
    struct Shown {
        std::uint64_t generation = 0;
        WallTime now;
        std::optional<TodayStatus> status;
    };
    std::optional<Shown> m_shown;
};
