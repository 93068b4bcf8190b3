#pragma once

#include "sheet/PrintSheets.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class DocumentWatcher;
class KeyEditor;
class NoticeBar;
class PageView;
class QAction;
class QDateEdit;
class QMenu;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;
class TimeClockCommands;
class QToolButton;
class QtPlatform;
class RecentDocuments;
class SettingsPages;
class AboutBox;
class CarryOverDialog;
class TimeSheetApp;
class LawFindingsDock;
class WorkingTimeLawPage;
class YearPage;
struct RegionalFormat;
enum class HistoryChange;

// The main window: a thin shell that forwards its events to TimeSheetApp and
// shows what the core drew.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    // `args`: the command-line arguments after the program name.
    MainForm(const QStringList& args, const RegionalFormat& format, QWidget* parent = nullptr);
    // Before the first show: the arguments as the system passed them, for a
    // file name is bytes, not text. Replaces those of the constructor.
    void SetArguments(std::vector<std::string> args) { m_args = std::move(args); }
    ~MainForm() override;

    TimeSheetApp& App() { return *m_app; }
    QtPlatform& platform() { return *m_platform; }
    ::SettingsPages& SettingsPages() { return *m_settingsPages; }

    QScrollArea* PageScrollArea() const { return m_scrollBox; }
    ::PageView* PageView() const { return m_pageView; }
    ::KeyEditor* KeyEditor() const { return m_keyEditor; }
    TimeClockCommands* TimeClock() const { return m_timeClock; }
    QMenu* PageMenu() const { return m_popupMenu; }
    ::CarryOverDialog* CarryOverDialog() const { return m_carryOverDialog; }
    ::AboutBox* AboutBox() const { return m_aboutBox; }
    WorkingTimeLawPage* LawPage() const { return m_lawPage; }
    ::LawFindingsDock* LawFindingsDock() const { return m_lawDock; }
    NoticeBar* Notices() const { return m_notices; }
    DocumentWatcher* Watcher() const { return m_watcher; }

    // The month bar follows the core's picker and page number.
    void SyncMonthBar();

    // Menu and button handlers that need Qt dialogs.
    void PrintMonth();             // "Datei > Drucken…"
    void PreviewMonth();           // "Datei > Druckvorschau…"
    void SetUpPrinter();           // "Datei > Drucker einrichten…"
    void SaveMonthAsPdf();         // "Datei > Als PDF speichern…"
    void ShowAbout();              // "Über…"
    void ChooseAndOpenDocument();  // "Datei > Öffnen…"
    void RestoreBackup();          // "Datei > Sicherung wiederherstellen…"

    // The session ends (a signal, logging out): writes what closing writes,
    // without asking; the window then closes without writing again.
    void EndSession();
    // The program ends at once (its display is gone): writes "options.dat"
    // and keeps what is being typed, touching no widget.
    void SaveForExit();
    // A second start hands over a document (an absolute path; empty: none).
    // The window comes to the front; the document waits until no dialog,
    // menu or command is open, then "Öffnen" asks, naming it.
    void OpenHandedOver(const std::string& path);
    // Writes "options.dat" this long after the first unsaved change.
    static constexpr int kAutosaveDelayMs = 3000;
    // How often a waiting document looks whether the window is free.
    static constexpr int kHandOverRetryMs = 250;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Coming back to the window, the document's file may have changed meanwhile.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    // Keys without a menu item: month, page, tab and the menu bar (F10).
    void AddNavigationKeys();
    // The next or previous page of the month; beeps beyond its pages.
    void StepPage(int delta);
    // The next or previous tab, round.
    void StepTab(int delta);
    // "Bearbeiten": enabled and named after the steps there are, or after
    // the typing that "Rückgängig" drops first.
    void UpdateEditMenu(bool typingPending);
    void AfterHistoryChange(HistoryChange change);
    QWidget* BuildMonthBar();
    QWidget* BuildSheetPage();
    void RestoreFormState();
    void SaveFormState();
    // After a command that may have replaced the settings: the pages show them.
    void AfterLoad();
    // Draws one printed sheet of the shown month; answers the sheet count.
    DrawSheet PrintedSheet();
    // A table wider than the sheet is cut off: the user is told before it is
    // printed and may stop. True: go on.
    bool TableFitsOrGoOn(int pixelsPerInch, const char* title);
    // Prints every sheet of the month on `printer`, for paper or preview alike.
    void PrintSheetsOn(QPrinter& printer);
    // "Öffnen" of a given file, with its question.
    void OpenGivenDocument(const std::string& path);
    // Keys go to the month page again after the month bar had them.
    void GiveFocusBackToPage();
    // First start, no saved placement: as wide as the page, up to 90 % of
    // the screen, and 85 % of its height.
    void FitFirstPlacement();
    // The status line "Arbeitszeitgesetz: N Hinweise" and the list of the
    // month's findings; a click in the list shows the day.
    void BuildLawFindings();
    void BuildPageReading();
    void RefreshYearPageIfShown();
    // After a key or press on the page: typing the record is behind on is
    // written soon.
    void AfterInput();
    void BringToFront();
    // No dialog, menu or command waits for the user: the store may be replaced.
    bool IsFree() const;
    // Opens the documents handed over, once the window is free.
    void OpenWaitingDocuments();

    std::unique_ptr<QtPlatform> m_platform;
    std::unique_ptr<TimeSheetApp> m_app;
    std::vector<std::string> m_args;
    QTimer* m_autosave = nullptr;
    bool m_sessionEnded = false;
    NoticeBar* m_notices = nullptr;
    DocumentWatcher* m_watcher = nullptr;
    std::vector<std::string> m_waitingDocuments;  // handed over, not yet opened
    QTimer* m_handOverRetry = nullptr;

    QWidget* m_monthBar = nullptr;
    QDateEdit* m_picker = nullptr;
    QSpinBox* m_pageSpin = nullptr;
    QTabWidget* m_pageControl = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    ::PageView* m_pageView = nullptr;
    ::KeyEditor* m_keyEditor = nullptr;
    QMenu* m_popupMenu = nullptr;
    QAction* m_sumAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QMenu* m_viewMenu = nullptr;
    RecentDocuments* m_recent = nullptr;
    bool m_sumChecked = false;
    ::SettingsPages* m_settingsPages = nullptr;
    ::CarryOverDialog* m_carryOverDialog = nullptr;
    ::AboutBox* m_aboutBox = nullptr;
    YearPage* m_yearPage = nullptr;
    WorkingTimeLawPage* m_lawPage = nullptr;
    ::LawFindingsDock* m_lawDock = nullptr;
    TimeClockCommands* m_timeClock = nullptr;
    bool m_quitFromTray = false;  // "Beenden" in the tray closes for good
    int m_wheelRemainder = 0;     // eighths of a degree not yet scrolled
    bool m_placementRestored = false;
};
