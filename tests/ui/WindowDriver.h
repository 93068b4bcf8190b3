#pragma once

#include "app/TimeSheetApp.h"
#include "ui/MainForm.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"

#include <QAction>
#include <QPoint>
#include <QString>
#include <QTest>

#include <cstddef>
#include <memory>
#include <string>

// The window as a user meets it: shown and active, every question answered
// with `answer`, no error box in the way. Null when it did not become active.
inline std::unique_ptr<MainForm> StartActiveWindow(Answer answer = Answer::Yes)
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    form->platform().hooks.ask = [answer](const std::string&, const std::string&) { return answer; };
    form->platform().hooks.error = [](const std::string&, const std::string&) {};
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Clicks the middle of a cell of the page as drawn; column 0..7, store row
// 0..309. False when the cell is not drawn on the shown page.
inline bool ClickCell(MainForm& form, int column, int row)
{
    const CellRect& cell =
        form.App().Session().CellCoordinates()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)];
    if (cell.IsZero())
        return false;
    QTest::mouseClick(form.PageView(), Qt::LeftButton, {},
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    return true;
}

// Triggers the menu action with this object name; fails the test when there
// is none.
inline void Trigger(MainForm& form, const char* action)
{
    QAction* found = form.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(found, action);
    found->trigger();
}
