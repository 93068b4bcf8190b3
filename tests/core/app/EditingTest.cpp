/*
 * Drives the time-sheet app with key presses, clicks, page and month changes, and checks the
 * session's cursor and edit buffer and the document's store afterwards. DrivenApp supplies the app
 * and a fake platform that records beeps, questions, scrolls, menus and focus, and hands out
 * queued answers. Click and Rect take a row one higher than the session's zero-based current row,
 * and so do FirstRowShown and LastRowShown. Cursor columns 0 to 5 are the six time cells, 6 is the
 * ticket and 7 the remark. Each test starts on March 2024 with the cursor on row 0, column 0.
 */
#include "app/TimeSheetApp.h"

#include "support/DrivenApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;  // 31 days

class EditingTest : public DrivenApp {
protected:
    void SetUp() override
    {
        // Click(0, 1) puts the cursor on stored row 0, because click rows are one higher.
        ShowMonth(kYear, kMonth);
        Click(0, 1);
    }

    // Reads the stored cell of the test month directly, without the session.
    const TimeCell& Cell(int row, int column) const { return app.Document().Store().Data(kYear, kMonth, row, column); }

    void ShowAllRows()
    {
        // Setting rowShown on each row's column-1 cell draws every row and gives the month several
        // pages; Repaint recomputes them.
        for (int row = 0; row < kRowCount; ++row) {
            app.Document().Store().MutableData(kYear, kMonth, row, 1).rowShown = 1;
        }
        Repaint();
    }

    void ExpectCursor(int column, int row)
    {
        EXPECT_EQ(app.Session().CurrentColumn(), column);
        EXPECT_EQ(app.Session().CurrentRow(), row);
    }
};

TEST_F(EditingTest, DigitsStoreTheTimeAtTheFourthKey)
{
    // Four digits make a time: after three, the edit is still pending with a colon inserted and
    // nothing is stored.
    Type(u"083");
    EXPECT_TRUE(app.Session().IsEditing());
    EXPECT_EQ(app.Session().EditBuffer(), u"08:3");
    EXPECT_EQ(Cell(0, 0).isSet, 0);
    Type(u"0");
    EXPECT_FALSE(app.Session().IsEditing());
    EXPECT_EQ(Cell(0, 0).isSet, 1);
    EXPECT_EQ(Cell(0, 0).code, kCodeTime);
    // 08:30 is stored as 8.5 / 24 of a day.
    EXPECT_DOUBLE_EQ(Cell(0, 0).time, 8.5 / 24);
}

TEST_F(EditingTest, TimeTyping)
{
    struct Case {
        const char* name;
        std::u16string keys;
        int finish;   // a key after the characters, 0 none
        int minutes;  // stored time of day in minutes, -1 nothing stored
        int beeps;
    };
    // "253" with Enter reads as 2:53; "2530" and "999" make no valid time and beep without storing
    // anything.
    const std::vector<Case> cases = {
        {"colon after one digit", u"7:30", 0, 7 * 60 + 30, 0},
        {"colon, one digit, Enter", u"7:3", VK_RETURN, 7 * 60 + 3, 0},
        {"four-character repair", u"253", VK_RETURN, 2 * 60 + 53, 0},
        {"hour 25 complete", u"2530", 0, -1, 1},
        {"repair still no time", u"999", VK_RETURN, -1, 1},
        {"Backspace in a time commits", u"08", VK_BACK, 8 * 60, 0},
        {"a letter that is no code commits", u"8x", 0, 8 * 60, 0},
        {"a space commits", u"8 ", 0, 8 * 60, 0},
        {"Escape discards", u"8", VK_ESCAPE, -1, 0},
        {"colon first does nothing", u":", 0, -1, 0},
        {"letter with no edit does nothing", u"x", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store and zero beeps, and every case must end the edit.
        app.Document().Store().Clear();
        platform.beeps = 0;
        Type(c.keys);
        if (c.finish != 0) {
            Key(c.finish);
        }
        EXPECT_FALSE(app.Session().IsEditing());
        EXPECT_EQ(platform.beeps, c.beeps);
        EXPECT_EQ(Cell(0, 0).isSet, c.minutes >= 0 ? 1 : 0);
        if (c.minutes >= 0) {
            EXPECT_DOUBLE_EQ(Cell(0, 0).time, c.minutes / 1440.0);
        }
    }
}

TEST_F(EditingTest, CodeLettersPerColumn)
{
    struct Case {
        const char* name;
        int column;
        char16_t key;
        std::array<int, 6> codes;  // code of each cell after, -1 empty
    };
    // Each case starts from a sick row, whose six cells hold the code that k gives (2); −1 means
    // the cell ends unset, and then its code reads 0.
    const std::vector<Case> cases = {
        {"small u in column 2: vacation row", 2, u'u', {1, 1, 1, 1, 1, 1}},
        {"small h in column 2: no code", 2, u'h', {2, 2, 2, 2, 2, 2}},
        {"small h in column 5 clears the K row first", 5, u'h', {-1, -1, -1, -1, -1, 5}},
        {"small ü in column 5", 5, u'\u00FC', {-1, -1, -1, -1, -1, 4}},
        {"F in column 0", 0, u'F', {3, 3, 3, 3, 3, 3}},
        {"P outside column 5: no code", 4, u'P', {2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Document().Store().Clear();
        Repaint();
        Click(0, 1);
        Type(u"k");  // a sick day to start from
        Click(c.column, 1);
        Type(std::u16string(1, c.key));
        EXPECT_FALSE(app.Session().IsEditing());
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Cell(0, i).isSet, c.codes[static_cast<std::size_t>(i)] >= 0 ? 1 : 0);
            EXPECT_EQ(Cell(0, i).code, std::max(c.codes[static_cast<std::size_t>(i)], 0));
        }
    }
}

TEST_F(EditingTest, CodeLetterStartsATextInATextColumn)
{
    // In the ticket column a code letter is just text and leaves the time cells alone.
    Click(6, 1);
    Type(u"U");
    EXPECT_TRUE(app.Session().IsEditing());
    EXPECT_EQ(app.Session().EditBuffer(), u"U");
    EXPECT_EQ(Cell(0, 0).isSet, 0);
}

TEST_F(EditingTest, TimeTypedOverACodedRowTakesOneCell)
{
    Type(u"U");
    // A time typed over the vacation row replaces only that cell's code.
    Click(2, 1);
    Type(u"0900");
    EXPECT_EQ(Cell(0, 2).code, kCodeTime);
    EXPECT_EQ(Cell(0, 1).code, kCodeVacation);
    Key(VK_DELETE);  // a time: only this cell
    EXPECT_EQ(Cell(0, 2).isSet, 0);
    EXPECT_EQ(Cell(0, 1).isSet, 1);
    Click(4, 1);
    Key(VK_DELETE);  // a U cell: the whole row
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Cell(0, i).isSet, 0);
    }
}

TEST_F(EditingTest, TextsEditCutAndClear)
{
    Click(6, 1);
    Type(u"Abc");
    // Backspace removes the c, so the ticket becomes "Abd" followed by the umlaut.
    Key(VK_BACK);
    Type(u"d\u00E4");
    Key(VK_RETURN);
    EXPECT_EQ(app.Document().Store().Ticket(kYear, kMonth, 0).isSet, 1);
    EXPECT_EQ(app.Document().Store().Ticket(kYear, kMonth, 0).Text(), "Abd\xE4");  // Windows-1252 ä

    Click(7, 1);
    // 300 characters are typed, and the remark keeps 255 of them.
    Type(std::u16string(300, u'x'));
    Key(VK_RIGHT);  // commits; column 7 scrolls
    EXPECT_EQ(app.Document().Store().Remark(kYear, kMonth, 0).Text().size(), 255u);

    // Backspace on an empty buffer does nothing, and Enter still stores an empty remark as set.
    Click(7, 11);
    Type(u"a");
    Key(VK_BACK);
    Key(VK_BACK);  // an empty buffer stays empty
    Key(VK_RETURN);
    EXPECT_EQ(app.Document().Store().Remark(kYear, kMonth, 10).isSet, 1);
    EXPECT_EQ(app.Document().Store().Remark(kYear, kMonth, 10).Text(), "");

    Click(6, 1);
    // Delete clears only the set flag and keeps the bytes.
    Key(VK_DELETE);
    EXPECT_EQ(app.Document().Store().Ticket(kYear, kMonth, 0).isSet, 0);
    EXPECT_EQ(app.Document().Store().Ticket(kYear, kMonth, 0).Text(), "Abd\xE4");  // kept, unread
}

TEST_F(EditingTest, ArrowsMoveCommitAndScrollAtTheEdges)
{
    // Right commits the pending 8 as 8:00 and moves one column to the right.
    Type(u"8");
    Key(VK_RIGHT);
    EXPECT_DOUBLE_EQ(Cell(0, 0).time, 8.0 / 24);
    ExpectCursor(1, 0);
    Key(VK_DOWN);
    ExpectCursor(1, 10);  // the next drawn row is the next day's first
    Key(VK_LEFT);
    Key(VK_UP);
    ExpectCursor(0, 0);
    EXPECT_TRUE(platform.scrolledBy.empty());

    // At each edge the cursor stays and the view scrolls by 20 instead: left at column 0, up at
    // the first shown row, right at column 7; Page Up and Page Down then scroll vertically without
    // moving the cursor.
    Key(VK_LEFT);  // column 0
    Key(VK_UP);    // firstRowShown
    Click(7, 11);
    Key(VK_RIGHT);  // column 7
    Key(VK_PRIOR);
    Key(VK_NEXT);
    using P = std::pair<int, int>;
    // The scrolls come in order as (x, y) offsets: left, up, right, Page Up, Page Down.
    EXPECT_EQ(platform.scrolledBy, (std::vector<P>{{-20, 0}, {0, -20}, {20, 0}, {0, -20}, {0, 20}}));
    ExpectCursor(7, 10);
}

TEST_F(EditingTest, DownWithNoDrawnRowBelowStaysAndScrolls)
{
    // The month's last page ends with lastRowShown = 310, a hidden row below the
    // last day's only drawn row: an edge like any other, the view moves on
    // toward the summary.
    ASSERT_EQ(app.Session().LastRowShown(), 310);
    // Row 300 is day 31's first row; Down finds no drawn row below it and only scrolls.
    Click(3, 301);
    Key(VK_DOWN);
    ExpectCursor(3, 300);
    EXPECT_EQ(platform.scrolledBy, (std::vector<std::pair<int, int>>{{0, 20}}));
    // Tab in its last column wraps to column 0 of the same row.
    Click(7, 301);
    app.Session().PressDialogKey(VK_TAB);
    ExpectCursor(0, 300);
    // The edit box sits on column 0, in Rect's one-higher row numbering.
    EXPECT_EQ(app.Session().EditRect(), Rect(0, 301));
}

TEST_F(EditingTest, TabStepsRightAndWrapsToTheNextDrawnRow)
{
    Click(5, 1);
    app.Session().PressDialogKey(VK_TAB);
    ExpectCursor(6, 0);  // over the computed columns
    app.Session().PressDialogKey(VK_TAB);
    Type(u"note");
    // Tab from the remark commits "note" and wraps to column 0 of day 2's first row, row 10.
    app.Session().PressDialogKey(VK_TAB);  // commits and wraps
    ExpectCursor(0, 10);
    EXPECT_EQ(app.Document().Store().Remark(kYear, kMonth, 0).Text(), "note");
    // The view followed column 7 to the right; column 0 is scrolled back in,
    // with the date columns beside it.
    EXPECT_EQ(platform.scrolledIntoView.back(), Rect(0, 11));
}

TEST_F(EditingTest, TextTakesOnlyWhatTheStoreKeeps)
{
    struct Case {
        const char* name;
        std::u16string typed;
        std::string stored;  // Windows-1252
        int beeps;
    };
    // Refused characters beep and are dropped while the edit goes on; the buffer length equals the
    // stored byte count, because each kept character is one Windows-1252 byte.
    const std::vector<Case> cases = {
        {"Greek letter refused", u"\u03A9mega", "mega", 1},
        // One character outside the BMP arrives as two halves: one beep.
        {"emoji refused once", u"a \U0001F600", "a ", 1},
        {"euro sign and umlaut fit", u"5 \u20AC f\u00FCr", "5 \x80 f\xFCr", 0},
        {"question mark is a character", u"?", "?", 0},
        {"256th character refused", std::u16string(256, u'x'), std::string(255, 'x'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(7, 1);
        platform.beeps = 0;
        Type(c.typed);
        EXPECT_TRUE(app.Session().IsEditing());  // a refusal ends nothing
        EXPECT_EQ(app.Session().EditBuffer().size(), c.stored.size());
        Key(VK_RETURN);
        EXPECT_EQ(app.Document().Store().Remark(kYear, kMonth, 0).Text(), c.stored);
        EXPECT_EQ(platform.beeps, c.beeps);
    }
}

TEST_F(EditingTest, HiddenCurrentRowHandsTheCursorToTheDaysLastShownRow)
{
    // Two Insert presses draw day 5's extra rows 41 and 42, and the click puts the cursor on row
    // 42.
    Click(0, 41);  // day 5
    Key(VK_INSERT);
    Key(VK_INSERT);
    Click(2, 43);  // its third row
    Type(u"12");
    Key(VK_DELETE, true);  // the row holding the cursor; what is typed there counts: Yes

    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].title, "Wirklich löschen?");
    // Row 42 is hidden, the pending 12 is stored there first, and the cursor moves to row 41, day
    // 5's last drawn row.
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 42, 1).rowShown, 0);
    EXPECT_DOUBLE_EQ(Cell(42, 2).time, 12.0 / 24);  // typed there, stays there
    ExpectCursor(2, 41);
    EXPECT_EQ(app.Session().EditRect(), Rect(2, 42));
    EXPECT_EQ(platform.scrolledIntoView.back(), Rect(2, 42));
    Type(u"0800");
    EXPECT_DOUBLE_EQ(Cell(41, 2).time, 8.0 / 24);

    // A month where the day has no extra row: its first row.
    app.Session().ShowNextMonth();
    ExpectCursor(2, 40);
    Type(u"0900");
    // The cursor lands on April's row 40, column 2, where the 09:00 goes.
    EXPECT_DOUBLE_EQ(app.Document().Store().Data(kYear, 4, 40, 2).time, 9.0 / 24);
}

TEST_F(EditingTest, CursorPushedOffThePageComesBackOntoIt)
{
    ShowAllRows();
    ASSERT_GT(app.Session().PageCount(), 1);
    const int last = app.Session().LastRowShown();
    Click(3, last);
    Type(u"12");
    // Taller rows push the cursor's row onto the next page; the page shown
    // stays, and so must the cursor.
    platform.lineHeight = 20;
    Repaint();
    // The page keeps its number but now ends higher, so the clicked row lies beyond it.
    ASSERT_LT(app.Session().LastRowShown(), last);
    EXPECT_DOUBLE_EQ(Cell(last - 1, 3).time, 12.0 / 24);  // typed there, stays there
    // The cursor moves to the page's new last row, while the pending 12 was stored in the row
    // where it was typed.
    ExpectCursor(3, app.Session().LastRowShown() - 1);
    EXPECT_EQ(app.Session().EditRect(), Rect(3, app.Session().LastRowShown()));
    Type(u"0800");
    EXPECT_DOUBLE_EQ(Cell(app.Session().LastRowShown() - 1, 3).time, 8.0 / 24);
}

TEST_F(EditingTest, PageNumberFollowsAMonthWithFewerPages)
{
    ShowAllRows();
    ASSERT_GT(app.Session().PageCount(), 2);
    app.Session().ChangePage(3);
    int first = app.Session().FirstRowShown();  // a day's first row: April shows it too
    // Steps FirstRowShown forward to a day's first row: at ten rows a day, 15 becomes 21, which is
    // stored row 20.
    while ((first - 1) % kRowsPerDay != 0) {
        ++first;
    }
    Click(0, first);
    const int row = app.Session().CurrentRow();
    app.Session().ShowNextMonth();  // April: nothing but the first rows, one page

    EXPECT_EQ(app.Session().PageCount(), 1);
    // The page number is clamped to April's single page, and the same stored row keeps the cursor.
    EXPECT_EQ(app.Session().ShownPage(), 1);
    ASSERT_FALSE(Rect(0, row + 1).IsZero());
    EXPECT_EQ(app.Session().EditRect(), Rect(0, row + 1));
    EXPECT_EQ(platform.scrolledIntoView.back(), Rect(0, row + 1));
    Type(u"0800");
    EXPECT_DOUBLE_EQ(app.Document().Store().Data(kYear, 4, row, 0).time, 8.0 / 24);
}

TEST_F(EditingTest, TabAtTheBottomRightDoesNothing)
{
    ShowAllRows();  // every row drawn: lastRowShown of page 1 is a drawn row
    ASSERT_GT(app.Session().PageCount(), 1);
    const int last = app.Session().LastRowShown();
    Click(7, last);
    Type(u"x");
    // Tab in the last column of the page's last row has nowhere to go: the cursor stays and the x
    // stays pending.
    app.Session().PressDialogKey(VK_TAB);
    ExpectCursor(7, last - 1);
    EXPECT_TRUE(app.Session().IsEditing());  // still pending
}

TEST_F(EditingTest, JumpOverTheComputedColumnsOnEveryPage)
{
    // Right, Left and Tab from column 5 skip the computed columns on every page, whether or not
    // the amount column is shown.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "amount hidden" : "amount shown");
        app.Document().Settings().Single().layout.hideCurrency = hidden;
        ShowAllRows();
        const int pages = app.Session().PageCount();
        ASSERT_GT(pages, 2);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            app.Session().ChangePage(page);
            platform.presented.clear();
            // Click row FirstRowShown + 1 is the page's second drawn row, with cursor row
            // FirstRowShown.
            const int row = app.Session().FirstRowShown() + 1;
            Click(5, row);
            Key(VK_RIGHT);
            ExpectCursor(6, row - 1);
            Key(VK_LEFT);
            ExpectCursor(5, row - 1);
            app.Session().PressDialogKey(VK_TAB);
            ExpectCursor(6, row - 1);
        }
    }
}

TEST_F(EditingTest, PageChangeKeepsColumnAndRowHeight)
{
    ShowAllRows();
    ASSERT_GT(app.Session().PageCount(), 1);
    for (int column : {0, 3, 7}) {
        SCOPED_TRACE(column);
        app.Session().ChangePage(1);
        Click(column, 5);
        // Row 5 of page 1 is its fifth drawn row; page 2 must put the cursor on its own fifth row,
        // at the same height.
        const int top = app.Session().EditRect().Top;
        app.Session().ChangePage(2);
        EXPECT_EQ(app.Session().CurrentColumn(), column);
        // Page 2's fifth row is its first shown row minus one, plus four.
        EXPECT_EQ(app.Session().CurrentRow(), app.Session().FirstRowShown() - 1 + 4);
        EXPECT_EQ(app.Session().EditRect().Top, top);
        EXPECT_EQ(app.Session().EditRect(), Rect(column, app.Session().CurrentRow() + 1));
    }
}

TEST_F(EditingTest, PageChangeToAShorterPageTakesItsLastRow)
{
    // Three days of ten rows: two pages, the second short.
    for (int row = 0; row < 3 * kRowsPerDay; ++row) {
        app.Document().Store().MutableData(kYear, kMonth, row, 1).rowShown = 1;
    }
    // Rows 0 to 29 are now drawn: days 1 to 3 with all ten rows each, the other days with their
    // first row only.
    Repaint();
    ASSERT_EQ(app.Session().PageCount(), 2);
    int lowOnPageOne = app.Session().LastRowShown();  // the page's last drawn row
    // Walks up from the page's last row to one that is drawn in column 6, that is, one with a
    // non-zero Rect.
    while (Rect(6, lowOnPageOne).IsZero()) {
        --lowOnPageOne;
    }
    Click(6, lowOnPageOne);
    Type(u"T-1");
    // Changing the page commits T-1 into its row.
    app.Session().ChangePage(2);
    EXPECT_EQ(app.Document().Store().Ticket(kYear, kMonth, lowOnPageOne - 1).Text(), "T-1");
    ExpectCursor(6, 300);  // the 31st, the page's last drawn row
    EXPECT_EQ(app.Session().EditRect(), Rect(6, 301));
    // Up from day 31 reaches day 30's first row, 290.
    Key(VK_UP);
    Type(u"T-2");
    Key(VK_RETURN);
    EXPECT_EQ(app.Document().Store().Ticket(kYear, kMonth, 290).Text(), "T-2");
}

TEST_F(EditingTest, ExtraRowsInsertDeleteAndAsk)
{
    Click(0, 41);          // day 5
    Key(VK_INSERT, true);  // with a modifier, too
    Repaint();
    Click(0, 42);
    Type(u"12");     // pending in the extra row
    Key(VK_INSERT);  // second extra row; the edit stays pending
    EXPECT_TRUE(app.Session().IsEditing());
    // Enter stores the 12 in row 41, and both extra rows stay drawn.
    Key(VK_RETURN);
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 42, 1).rowShown, 1);

    // The last extra row (43) holds only a stale time: hidden without asking.
    app.Document().Store().MutableData(kYear, kMonth, 42, 0).time = 0.5;
    // Delete with a modifier hides the day's last drawn extra row; row 42 holds only a time value
    // without the set flag, so no question is asked.
    Key(VK_DELETE, true);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 42, 1).rowShown, 0);

    // Row 42 holds 12:00: asks, No keeps it, Yes hides it.
    for (Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
        // The fake hands out the queued answer, and only Yes hides row 41.
        platform.answers.push_back(answer);
        Key(VK_DELETE, true);
        EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 41, 1).rowShown, answer == Answer::Yes ? 0 : 1);
    }
    ASSERT_EQ(platform.questions.size(), 3u);
    EXPECT_EQ(platform.questions[0].title, "Wirklich löschen?");
    EXPECT_EQ(platform.questions[0].text,
              "Die letzte Zeile des Tages scheint nicht leer zu sein. Wollen Sie diese trotzdem löschen?");
    EXPECT_EQ(platform.questions[0].icon, MessageIcon::Question);

    // Back again with its content.
    Key(VK_INSERT);
    // Insert draws row 41 again with its 12:00, which is 0.5 days, untouched.
    EXPECT_EQ(app.Document().Store().Data(kYear, kMonth, 41, 1).rowShown, 1);
    EXPECT_DOUBLE_EQ(Cell(41, 0).time, 0.5);
    EXPECT_EQ(Cell(41, 0).isSet, 1);
}

TEST_F(EditingTest, PressesSelectCommitAndOpenTheMenu)
{
    Type(u"9");
    const CellRect r = Rect(2, 11);
    // A right press commits the pending 9 as 9:00, moves the cursor to row 10, column 2, and opens
    // the row menu at the press point.
    app.Session().PressOnPage(MouseButton::Right, r.Left + 3, r.Top + 3);
    EXPECT_DOUBLE_EQ(Cell(0, 0).time, 9.0 / 24);
    ExpectCursor(2, 10);
    EXPECT_EQ(platform.rowMenus, (std::vector<std::pair<int, int>>{{r.Left + 3, r.Top + 3}}));
    EXPECT_EQ(platform.scrolledIntoView.back(), r);

    Click(4, 21, MouseButton::Middle);
    ExpectCursor(4, 20);

    // Outside every cell: nothing moves.
    Type(u"1");
    // A press outside every cell commits the pending 1 but leaves the cursor where it is.
    app.Session().PressOnPage(MouseButton::Left, 1, 1);
    ExpectCursor(4, 20);
    EXPECT_FALSE(app.Session().IsEditing());
    EXPECT_EQ(Cell(20, 4).isSet, 1);

    // The pointer is an I-beam over a cell and an arrow elsewhere.
    EXPECT_EQ(app.Session().MoveOverPage(r.Left + 3, r.Top + 3), PointerShape::IBeam);
    EXPECT_EQ(app.Session().MoveOverPage(1, 1), PointerShape::Arrow);
}

TEST_F(EditingTest, PendingEditGoesIntoTheMonthWhereItWasTyped)
{
    Click(1, 31);
    Type(u"08");
    // Moving to April commits 08:00 into March's row 30, where it was typed, and sets the picker
    // to 1 April.
    app.Session().ShowNextMonth();
    EXPECT_FALSE(app.Session().IsEditing());
    EXPECT_DOUBLE_EQ(Cell(30, 1).time, 8.0 / 24);
    EXPECT_EQ(app.Document().Store().Data(kYear, 4, 30, 1).isSet, 0);
    EXPECT_EQ(app.Session().Picker(), (CalendarDate{kYear, 4, 1}));
    EXPECT_EQ(app.Session().ShownMonth(), 4);

    // The picker itself, too.
    Type(u"09");
    // Picking 20 May commits the pending 09:00 into April.
    app.Session().PickMonth({kYear, 5, 20});
    EXPECT_DOUBLE_EQ(app.Document().Store().Data(kYear, 4, 30, 1).time, 9.0 / 24);
    EXPECT_EQ(app.Document().Store().Data(kYear, 5, 30, 1).isSet, 0);
    EXPECT_EQ(app.Session().ShownMonth(), 5);
}

TEST_F(EditingTest, MonthStepsWrapTheYearAndFollowThePicker)
{
    struct Case {
        const char* name;
        CalendarDate from;
        bool forward;
        CalendarDate picker;
        int year, month;  // shown
    };
    const std::vector<Case> cases = {
        {"December to January", {2023, 12, 20}, true, {2024, 1, 1}, 2024, 1},
        {"January to December", {2024, 1, 5}, false, {2023, 12, 1}, 2023, 12},
        {"beyond 2100 the page stays", {2100, 12, 1}, true, {2101, 1, 1}, 2100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Session().PickMonth(c.from);
        const int focus = platform.focusCount;
        // Each step sets the picker to the first of the next or previous month and takes focus
        // once; past 2100 the picker moves on, but the shown year stays 2100.
        c.forward ? app.Session().ShowNextMonth() : app.Session().ShowPreviousMonth();
        EXPECT_EQ(app.Session().Picker(), c.picker);
        EXPECT_EQ(app.Session().ShownYear(), c.year);
        EXPECT_EQ(app.Session().ShownMonth(), c.month);
        EXPECT_EQ(platform.focusCount, focus + 1);
    }
}

TEST_F(EditingTest, NeuAsksAndOnlyYesClears)
{
    Type(u"0800");
    // A path is set so that the test can see NewDocument reset it.
    app.Document().SetPath("/tmp/x.stz");
    platform.answers = {Answer::No, Answer::Cancel};
    // No and Cancel both keep the data; with the queue then empty, the third call is answered Yes.
    app.Document().NewDocument();
    app.Document().NewDocument();
    EXPECT_EQ(Cell(0, 0).isSet, 1);
    app.Document().NewDocument();  // Yes
    EXPECT_EQ(Cell(0, 0).isSet, 0);
    EXPECT_EQ(app.Document().Path(), "");
    // The window caption follows the new, pathless document.
    EXPECT_EQ(platform.LastCaption(), app.Document().MainCaption());
    ASSERT_EQ(platform.questions.size(), 3u);
    EXPECT_EQ(platform.questions[0].title, "Neue Datei");
    EXPECT_EQ(platform.questions[0].text,
              "Wenn die aktuellen Daten noch nicht gespeichert wurden, dann gehen diese nun verloren! "
              "Trotzdem neue Datei anfangen?");
    EXPECT_EQ(platform.questions[0].icon, MessageIcon::Error);
}

TEST_F(EditingTest, CarryOverShowsAndStoresTheClampedMonth)
{
    // 7.999 hours shows as 7 hours and 60 minutes: the minutes are rounded, not carried into the
    // hour.
    app.Document().Store().SetCarryOverHours(kYear, kMonth, 7.999);
    platform.carryOverAnswers.push_back(std::pair{10, 30});
    app.Session().EnterCarryOver();
    EXPECT_EQ(platform.carryOverAsked.back(), (std::pair{7, 60}));
    // 10 hours and 30 minutes are stored as 10.5.
    EXPECT_EQ(app.Document().Store().CarryOverHours(kYear, kMonth), 10.5);

    // With no queued answer, the dialog counts as closed without OK and nothing changes.
    app.Session().EnterCarryOver();  // closed without OK
    EXPECT_EQ(app.Document().Store().CarryOverHours(kYear, kMonth), 10.5);

    // A year past 2100 is clamped to 2100 for both display and storage, and −2 hours plus 15
    // minutes gives −1.75.
    app.Session().PickMonth({2105, 6, 1});
    platform.carryOverAnswers.push_back(std::pair{-2, 15});
    app.Session().EnterCarryOver();
    EXPECT_EQ(app.Document().Store().CarryOverHours(2100, 6), -1.75);
    EXPECT_EQ(app.Session().ShownYear(), 2100);
}

}  // namespace
