#pragma once

#include "sheet/CheckWorkingTimeLaw.h"

#include <QDockWidget>

#include <vector>

class QAction;
class QToolButton;
class QTreeWidget;
class TimeSheetApp;

// The findings of the working-time law check in the shown month: a list in a
// dock below the page, and its count in the status line ("ArbZG, Bayern:
// 2 Hinweise"), which shows or hides the list. The list opens by itself only
// while the month has findings, so that a month without any leaves the room
// to the page; the user's "hide" is kept across months and starts.
class LawFindingsDock : public QDockWidget {
    Q_OBJECT
public:
    explicit LawFindingsDock(TimeSheetApp& app, QWidget* parent = nullptr);

    // The button for the status line and the item for the menu.
    QToolButton* StatusButton() const { return m_status; }
    QAction* MenuAction() const { return m_action; }
    // After each page shown, a changed choice or setting: the count and the
    // list follow the core's findings.
    void ShowFindings();
    // Whether the user wants the list when there is something in it; kept
    // with the window's placement.
    bool Wanted() const { return m_wanted; }
    void SetWanted(bool wanted);

signals:
    // A finding's day (1..31 of the shown month) was clicked or chosen.
    void DayChosen(int day);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Shown or hidden as the check, the findings and the user's wish say.
    void Follow();
    // The status line's button and the menu item: open it, or close it.
    void Toggle(bool open);

    TimeSheetApp& m_app;
    QTreeWidget* m_list = nullptr;
    QToolButton* m_status = nullptr;
    QAction* m_action = nullptr;
    bool m_wanted = true;
    bool m_checked = false;
    // Opened by the user in a month without findings; until the month changes.
    bool m_openedEmpty = false;
    std::vector<LawFinding> m_shownFindings;
    int m_shownYear = 0;
    int m_shownMonth = 0;
    int m_listedYear = 0;
    int m_listedMonth = 0;
};
