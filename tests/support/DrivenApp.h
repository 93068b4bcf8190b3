#pragma once

#include "app/TimeSheetApp.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

// The core driven as the window drives it, on one month: a click into a cell,
// key-down and then the character the key produces, typed text. Every call
// clears what the platform was given to present.
class DrivenApp : public ::testing::Test {
protected:
    FakePlatform platform;
    TimeSheetApp app{platform, RegionalFormat::German()};

    void ShowMonth(int year, int month)
    {
        app.Session().SetPicker({year, month, 15});
        Repaint();
    }

    void Repaint()
    {
        // The first paint may only size the paint box.
        app.Session().RepaintPage();
        app.Session().RepaintPage();
        platform.presented.clear();
    }

    // Column 0..7, row 1..310 as the page counts them.
    CellRect Rect(int column, int row) const
    {
        return app.Session().CellCoordinates()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }

    void Click(int column, int row, MouseButton button = MouseButton::Left)
    {
        const CellRect r = Rect(column, row);
        ASSERT_FALSE(r.IsZero()) << "cell " << column << "/" << row << " not drawn";
        // Clear of the border lines shared with the neighbours.
        app.Session().PressOnPage(button, r.Left + 3, r.Top + 3);
        platform.presented.clear();
    }

    void Key(int key, bool ctrl = false, bool shift = false)
    {
        app.Session().PressKey(key, ctrl, shift);
        if (key == VK_BACK)
            app.Session().TypeCharacter(u'\b');
        else if (key == VK_RETURN)
            app.Session().TypeCharacter(u'\r');
        else if (key == VK_ESCAPE)
            app.Session().TypeCharacter(u'\x1b');
        else if (ctrl && (key == VK_Z || key == VK_Y))
            app.Session().TypeCharacter(static_cast<char16_t>(key - 'A' + 1));
        platform.presented.clear();
    }

    void Type(std::u16string_view text)
    {
        for (char16_t c : text)
            app.Session().TypeCharacter(c);
        platform.presented.clear();
    }
};
