#pragma once

#include "FullMonth.h"
#include "app/TimeSheetApp.h"

// March 2024 filled with FillFullMonth and drawn, with "Von" of 4 March
// current: the fourth digit of a time typed there commits it.
inline void SelectFirstCellOfFullMonth(TimeSheetApp& app)
{
    app.Session().SetPicker({2024, 3, 4});
    FillFullMonth(app.Document().Store(), 2024, 3);
    app.Session().RepaintPage();
    app.Session().RepaintPage();
    const CellRect first = app.Session().CellCoordinates()[0][31];
    app.Session().PressOnPage(MouseButton::Left, first.Left + 3, first.Top + 3);
}

// The fourth digit of 08:30 or 08:31, whichever the cell does not hold after
// the last call, so that every call really changes the cell.
class ChangingKeystroke {
public:
    explicit ChangingKeystroke(TimeSheetApp& app) : m_app(app) {}
    void operator()()
    {
        m_last = m_last == u'0' ? u'1' : u'0';
        m_app.Session().SetEditing(true);
        m_app.Session().SetEditBuffer(u"08:3");
        m_app.Session().TypeCharacter(m_last);
    }

private:
    TimeSheetApp& m_app;
    char16_t m_last = u'0';
};
