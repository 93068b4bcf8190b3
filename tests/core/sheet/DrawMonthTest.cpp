/*
 * Tests DrawMonthPage by drawing onto a RecordingCanvas, which keeps every drawing call with its
 * pen, brush and font state and measures each character as 6 px wide and each line as 13 px high.
 * Each test fills the TimeStore, Settings and DrawInput, then calls Draw. It checks the returned
 * DrawOutput (cell rectangles, shown row range, page count, totals) and the recorded texts, lines
 * and rectangles against positions built from the constants below. Rows are numbered 1..310, ten
 * slots per day, and cellcoors is indexed by that number. PageSize is also called directly,
 * without drawing.
 */
#include "sheet/DrawMonth.h"

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// With the recorder's metrics (6 px a character, 13 px a line) at 96 dpi and
// the default settings: P = Round(15 / 25.39995 * 96) = 57, X = 4,
// v = "01.03.2024" = 60, u = "Tag" = 18, t = "Faktor" = 36, o = 21,
// xD = 125, xT = 151, c(k) = 151 + 44k, xR = 823; the A4 page is 793 x 1122.
constexpr int kP = 57;
// Cell margin: each text starts this far right of and below its cell's top-left corner.
constexpr int kX = 4;
// Row height in pixels; shown rows follow each other with no gap.
constexpr int kO = 21;
// Left edge of the weekday column.
constexpr int kXD = 125;
// Left edge of the first time column. C(k) counts columns from here.
constexpr int kXT = 151;
// Right edge of the table. It lies 30 px past the 793 px page, so the remarks column runs off the
// page.
constexpr int kXR = 823;
// Each column is t + 2 * kX = 36 + 8 = 44 px wide. For example, C(6) = 151 + 264 = 415 is where
// the computed hours column starts.
constexpr int C(int k)
{
    return kXT + 44 * k;
}
// Header and title lines (2 x 13 each), then the carry-over line (2 x 13),
// then the column titles: the first row starts at 156.
constexpr int kTitleRowTop = kP + 4 * 13 + 2 * 13;
// 57 + 52 + 26 = 135 is the top of the column-title row, so the first data row starts at 135 + 21
// = 156.
constexpr int kFirstRowTop = kTitleRowTop + kO;

// Fixture whose members live for one test, so a test can change settings and call Draw again to
// compare two drawings.
class DrawMonthTest : public ::testing::Test {
protected:
    TimeStore store;
    Settings settings;
    // Drawing input. The constructor points it at 1 March 2024 and an A4 view of 793 x 1122 px,
    // the size at which the page draws without asking for a resize.
    DrawInput in;
    RecordingCanvas canvas;

    DrawMonthTest()
    {
        in.pickerYear = 2024;
        in.pickerMonth = 3;
        in.pickerDay = 1;
        in.paintBoxWidth = 793;
        in.paintBoxHeight = 1122;
    }

    // Sets the store and settings pointers and clears the canvas on every call, so the recorded
    // operations always belong to the latest drawing only.
    DrawOutput Draw()
    {
        in.store = &store;
        in.settings = &settings;
        canvas.Clear();
        return DrawMonthPage(canvas, in);
    }

    // A time in column `col` of the row `extra` (0..9) of `day` in March 2024.
    void SetTime(int day, int extra, int col, double hours)
    {
        // The store's row index is 0-based, and the drawn row number is one higher. Day 4, slot 0
        // is stored at 30 and drawn as row 31. The time is stored as a fraction of a day, so 8
        // hours becomes 8 / 24.
        store.MutableData(2024, 3, 10 * (day - 1) + extra, col) = {hours / 24, 0, 1, 0};
    }
    // Setting the flag on column 1 alone is enough to have the extra row drawn, as the first test
    // shows.
    void ShowExtraRow(int day, int extra) { store.MutableData(2024, 3, 10 * (day - 1) + extra, 1).rowShown = 1; }

    // A printer page of exactly `height` pixels at 96 dpi, drawn for printing.
    void PrintOnPageOfHeight(int height)
    {
        in.printing = true;
        in.printerWidth = 900;
        in.printerHeight = height;
        in.printerPixelsPerInch = 96;
    }

    // Returns the first text whose origin matches exactly, or nullptr. Tests pass a cell's corner
    // plus kX to ask what that cell shows.
    const CanvasOp* TextAt(int x, int y) const
    {
        for (const CanvasOp* op : canvas.Texts())
            if (op->x1 == x && op->y1 == y)
                return op;
        return nullptr;
    }
};

// 2 March, slot 1 is row 12. Showing it must shift every later row down by one row height.
TEST_F(DrawMonthTest, CellRectanglesReachOnePixelPastTheirRules)
{
    ShowExtraRow(2, 1);  // row 12, between day 2 and day 3
    const DrawOutput out = Draw();

    EXPECT_FALSE(out.resized);
    EXPECT_EQ(out.shownYear, 2024);
    EXPECT_EQ(out.shownMonth, 3);
    EXPECT_EQ(out.pageCount, 1);
    // Everything fits on one page, so the shown range covers the whole month: 31 days x 10 slots =
    // 310.
    EXPECT_EQ(out.firstRowShown, 1);
    EXPECT_EQ(out.lastRowShown, 310);

    const int w = kFirstRowTop;
    // The six time cells run one pixel past their right and bottom rules, so neighbouring cell
    // frames overlap on the shared rule.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(out.cellcoors[static_cast<std::size_t>(k - 1)][1], (CellRect{C(k - 1), w, C(k) + 1, w + kO + 1}));
    // The ticket cell stops exactly at C(11) and the remarks cell at kXR; only the height gets the
    // extra pixel.
    EXPECT_EQ(out.cellcoors[6][1], (CellRect{C(10), w, C(11), w + kO + 1}));
    EXPECT_EQ(out.cellcoors[7][1], (CellRect{C(11), w, kXR, w + kO + 1}));

    // Shown rows stack at w, w + o, w + 2o and so on. Hidden slots such as 2 and 13 keep a zero
    // rectangle, and index 0 is never used.
    EXPECT_EQ(out.cellcoors[0][11].Top, w + kO);      // day 2
    EXPECT_EQ(out.cellcoors[0][12].Top, w + 2 * kO);  // its extra row
    EXPECT_EQ(out.cellcoors[0][21].Top, w + 3 * kO);  // day 3
    EXPECT_TRUE(out.cellcoors[0][2].IsZero());        // a hidden row has no cell
    EXPECT_TRUE(out.cellcoors[7][13].IsZero());
    EXPECT_FALSE(out.cellcoors[0][301].IsZero());  // 31 March
    EXPECT_TRUE(out.cellcoors[0][0].IsZero());

    // The extra row repeats date, weekday and colour of its day.
    EXPECT_EQ(canvas.FindTexts("02.03.2024").size(), 2u);
    // The extra row is the third row drawn, at w + 2 * kO.
    EXPECT_NE(TextAt(kP + kX, w + 2 * kO + kX), nullptr);
    EXPECT_EQ(TextAt(kP + kX, w + 2 * kO + kX)->text, "02.03.2024");
    // 2 March 2024 is a Saturday.
    EXPECT_EQ(TextAt(kXD + kX, w + 2 * kO + kX)->text, "Sa");
}

TEST_F(DrawMonthTest, PageHeadAndColumnTitles)
{
    settings.layout.headerLine = u"Kopf";
    // A negative carry-over of 1.5 hours is printed as "-1:30".
    store.SetCarryOverHours(2024, 3, -1.5);
    Draw();

    ASSERT_NE(canvas.FindText("Kopf"), nullptr);
    EXPECT_EQ(canvas.FindText("Kopf")->x1, kP);
    // The header line sits in the page's top-left corner at the margin P.
    EXPECT_EQ(canvas.FindText("Kopf")->y1, kP);
    EXPECT_EQ(canvas.FindText("Kopf")->state.fontName, "Arial Narrow");
    const CanvasOp* title = canvas.FindText("Rerareraveded März 2024 Ihr Name");
    ASSERT_NE(title, nullptr);
    // The title comes two text lines (2 x 13) below the header, and the carry-over line two lines
    // below that.
    EXPECT_EQ(title->y1, kP + 2 * 13);
    EXPECT_EQ(title->state.fontName, "Arial Black");
    const CanvasOp* carry = canvas.FindText("Überstunden Übertrag: -1:30");
    ASSERT_NE(carry, nullptr);
    EXPECT_EQ(carry->x1, kP);
    EXPECT_EQ(carry->y1, kP + 4 * 13);
    EXPECT_EQ(carry->state.fontName, "Tahoma");

    struct Title {
        const char* text;
        int x;
    };
    // Column titles sit kX below the title row's top edge.
    const int y = kTitleRowTop + kX;
    for (const Title& t : {Title{"Datum", kP + kX}, Title{"Tag", kXD + kX}, Title{"Std", C(6) + kX},
                           Title{"Faktor", C(7) + kX}, Title{"Ü.Std", C(9) + kX}, Title{"Ticket", C(10) + kX},
                           Title{"Bemerkungen", C(11) + kX}, Title{"€", C(9) - kX - 6}}) {
        SCOPED_TRACE(t.text);
        const CanvasOp* op = TextAt(t.x, y);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->text, t.text);
        EXPECT_TRUE(op->state.transparentText);
    }
    // Three "Von"/"Bis" pairs head the six time columns; the last "Bis" is at C(5).
    EXPECT_EQ(canvas.FindTexts("Von").size(), 3u);
    EXPECT_EQ(canvas.FindTexts("Bis").size(), 3u);
    EXPECT_EQ(TextAt(C(5) + kX, y)->text, "Bis");
    EXPECT_TRUE(canvas.HasRectangle(kP, kTitleRowTop, kXR, kTitleRowTop + kO));
    EXPECT_TRUE(canvas.HasLine(C(11), kTitleRowTop, C(11), kTitleRowTop + kO));
    EXPECT_TRUE(canvas.HasLine(kXR, kTitleRowTop, kXR, kTitleRowTop + kO));
    // The white screen background comes first.
    ASSERT_FALSE(canvas.ops.empty());
    EXPECT_EQ(canvas.ops.front().kind, CanvasOp::Kind::Rectangle);
    EXPECT_EQ(canvas.ops.front().x2, 793);
    EXPECT_EQ(canvas.ops.front().y2, 1122 - 5);
    EXPECT_EQ(canvas.ops.front().state.brushColor, 0x00FFFFFFu);
}

TEST_F(DrawMonthTest, NoCarryOverLineKeepsTheTableWhereItIs)
{
    // A zero carry-over draws no line, yet the table still starts at kFirstRowTop, because the
    // carry-over line's two lines are reserved either way.
    const DrawOutput out = Draw();
    EXPECT_EQ(canvas.FindText("Überstunden Übertrag: 0:00"), nullptr);
    EXPECT_EQ(out.cellcoors[0][1].Top, kFirstRowTop);
}

TEST_F(DrawMonthTest, TimeAusGleichRetitlesTheLastPair)
{
    // With compensation on, the third pair loses its "Von" title and its "Bis" title reads
    // "Ausgl.", leaving two of each.
    settings.timeCompensation = true;
    Draw();
    const int y = kTitleRowTop + kX;
    EXPECT_EQ(TextAt(C(4) + kX, y), nullptr);
    ASSERT_NE(TextAt(C(5) + kX, y), nullptr);
    EXPECT_EQ(TextAt(C(5) + kX, y)->text, "Ausgl.");
    EXPECT_EQ(canvas.FindTexts("Von").size(), 2u);
    EXPECT_EQ(canvas.FindTexts("Bis").size(), 2u);
}

TEST_F(DrawMonthTest, HiddenAmountColumnMovesTicketRemarksAndOvertime)
{
    // "EURO-Betrag" has 11 characters, so t = 11 x 6 = 66, which is wider than "Faktor" at 36.
    settings.currency = u"EURO-Betrag";  // wider than "Faktor": counts in t only when shown
    settings.overtime.daily.enabled = true;
    SetTime(4, 0, 0, 8);  // Monday 4 March, 08:00 to 18:00
    SetTime(4, 0, 1, 18);
    // A sheet wide enough for the wider columns: 960 px.
    in.printerWidth = 6000;
    // Widens the view so the wider columns fit.
    in.paintBoxWidth = 960;

    // Shown: t = 66.
    DrawOutput out = Draw();
    const int tShown = 66;
    const int xTshown = kXT;
    // Cell 0 ends at 151 + 66 + 8 + 1 = 226: one column of t + 2 * kX, plus the one pixel past the
    // rule.
    EXPECT_EQ(out.cellcoors[0][1].Right, xTshown + tShown + 2 * kX + 1);
    ASSERT_NE(canvas.FindText("EURO-Betrag"), nullptr);

    // With the amount hidden, t falls back to 36 and the columns to 44 px. The amount column drops
    // out, so overtime moves to C(8), tickets to C(9) and remarks to C(10).
    settings.layout.hideCurrency = true;
    out = Draw();
    EXPECT_EQ(canvas.FindText("EURO-Betrag"), nullptr);
    const int w = kFirstRowTop;
    EXPECT_EQ(out.cellcoors[6][1], (CellRect{C(9), w, C(10), w + kO + 1}));
    EXPECT_EQ(out.cellcoors[7][1], (CellRect{C(10), w, kXR, w + kO + 1}));
    // No rule is drawn at C(11) any more; the last two rules are at C(10) and kXR.
    EXPECT_FALSE(canvas.HasLine(C(11), w, C(11), w + kO));
    EXPECT_TRUE(canvas.HasLine(C(10), w, C(10), w + kO));
    EXPECT_TRUE(canvas.HasLine(kXR, w, kXR, w + kO));
    const int y = kTitleRowTop + kX;
    EXPECT_EQ(TextAt(C(8) + kX, y)->text, "Ü.Std");
    EXPECT_EQ(TextAt(C(9) + kX, y)->text, "Ticket");
    EXPECT_EQ(TextAt(C(10) + kX, y)->text, "Bemerkungen");

    // 4 March is row 31, the fourth row drawn.
    const int rowY = w + 3 * kO + kX;
    // 08:00 to 18:00 with daily overtime on shows "02:00" in the overtime column, which is now at
    // C(8).
    const CanvasOp* overtime = TextAt(C(8) + kX, rowY);
    ASSERT_NE(overtime, nullptr);
    EXPECT_EQ(overtime->text, "02:00");
    // No text starts where a six-character amount would be right-aligned.
    EXPECT_EQ(TextAt(C(9) - kX + 1 - 6 * 6, rowY), nullptr);  // no amount in the row
}

TEST_F(DrawMonthTest, RowValuesGoToTheirPlaces)
{
    SetTime(4, 0, 0, 8);  // Monday 4 March, 08:00 to 16:30
    SetTime(4, 0, 1, 16.5);
    // Stored index 30, column 5 with the no-break code shows "P" in place of a time.
    store.MutableData(2024, 3, 30, 5) = {0.9, 0, 1, kCodeNoBreak};
    store.MutableTicket(2024, 3, 30).isSet = 1;
    store.MutableTicket(2024, 3, 30).SetText("A-1");
    store.MutableRemark(2024, 3, 30).isSet = 1;
    // The remark is stored in Windows-1252 and must be drawn converted, as UTF-8 "Grüße".
    store.MutableRemark(2024, 3, 30)
        .SetText(
            "Gr\xFC\xDF"
            "e");                                       // Windows-1252
    // A remark whose isSet flag is 0 is not drawn, whatever text it holds.
    store.MutableRemark(2024, 3, 40).SetText("stale");  // isSet 0: empty
    settings.marks.blue.enabled = true;                 // 8:30 >= 8 hours: blue
    const DrawOutput out = Draw();

    const int w = kFirstRowTop + 3 * kO;
    const int y = w + kX;
    ASSERT_EQ(out.cellcoors[0][31].Top, w);
    EXPECT_EQ(TextAt(C(0) + kX, y)->text, "08:00");
    EXPECT_EQ(TextAt(C(1) + kX, y)->text, "16:30");
    EXPECT_EQ(TextAt(C(5) + kX, y)->text, "P");
    EXPECT_EQ(TextAt(C(10) + kX, y)->text, "A-1");
    EXPECT_EQ(TextAt(C(11) + kX, y)->text, "Grüße");
    EXPECT_EQ(canvas.FindText("stale"), nullptr);

    // Computed columns start one pixel further right than the time columns: C(6) + 1 + kX.
    const CanvasOp* time = TextAt(C(6) + 1 + kX, y);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text, "08:30");
    // 8:30 reaches the blue mark's threshold, so the hours text takes the blue mark's colour.
    EXPECT_EQ(time->state.fontColor, 0x00FF0000u);  // blue
    const CanvasOp* factor = TextAt(C(7) + 1 + kX, y);
    ASSERT_NE(factor, nullptr);
    EXPECT_EQ(factor->text, "1,00");
    EXPECT_EQ(factor->state.fontColor, 0xFF000008u);
    // The amount is right-aligned so it ends at C(9) - kX + 1. Five characters start 30 px left of
    // that. 85 is 8.5 hours at the rate that gives 100 for 10 hours in SummaryBlockPlaces.
    const CanvasOp* amount = TextAt(C(9) - kX + 1 - 5 * 6, y);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text, "85,00");
    // Without an overtime rule the overtime column stays empty in a row with hours.
    EXPECT_EQ(TextAt(C(9) + kX, y), nullptr);  // no overtime rule: nothing drawn

    // An empty row still shows its time, factor and amount.
    const int y1 = kFirstRowTop + kX;
    EXPECT_EQ(TextAt(C(6) + 1 + kX, y1)->text, "00:00");
    EXPECT_EQ(TextAt(C(6) + 1 + kX, y1)->state.fontColor, 0xFF000008u);
}

TEST_F(DrawMonthTest, RowColoursFollowDayState)
{
    in.pickerYear = 2022;  // 25 December 2022 is a Sunday and a holiday
    in.pickerMonth = 12;
    store.MutableData(2022, 12, 241, 1).rowShown = 1;
    settings.colours.weekday = 0x00000011u;
    settings.colours.weekend = 0x00000022u;
    settings.colours.holiday = 0x00000033u;
    settings.colours.titleRow = 0x00000044u;
    const DrawOutput out = Draw();

    // Finds the row's background band, the rectangle from kP to kXR starting at the cell's top.
    // The sentinel value means no band was found.
    const auto fillOf = [&](int r) -> std::uint32_t {
        const CellRect& cell = out.cellcoors[0][static_cast<std::size_t>(r)];
        for (const CanvasOp* op : canvas.Rectangles())
            if (op->x1 == kP && op->y1 == cell.Top && op->x2 == kXR)
                return op->state.brushColor;
        return 0xFFFFFFFFu;
    };
    struct Case {
        const char* name;
        int r;
        std::uint32_t fill;
    };
    // Row numbers are 10 * (day - 1) + 1: the 17th is 161 and the 25th is 241. The 26th is a
    // holiday on a Monday, so holiday wins over weekday. Extra row 242 takes its day's colour.
    for (const Case& c : {Case{"Thursday 1st", 1, 0x11u}, Case{"Saturday 17th", 161, 0x22u},
                          Case{"Sunday 25th, a holiday", 241, 0x33u}, Case{"its extra row", 242, 0x33u},
                          Case{"Monday 26th, a holiday", 251, 0x33u}, Case{"Tuesday 27th", 261, 0x11u}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillOf(c.r), c.fill);
    }
    // The column-title row is still framed across the full table width.
    EXPECT_TRUE(canvas.HasRectangle(kP, kTitleRowTop, kXR, kTitleRowTop + kO));
}

// "Farben des Systems" takes the desktop's colours for the page on the
// screen; paper keeps the document's. The cursor frame takes the desktop's
// highlight either way.
TEST_F(DrawMonthTest, DesktopColoursOnTheScreenOnly)
{
    in.pickerYear = 2022;  // 25 December 2022 is a Sunday and a holiday
    in.pickerMonth = 12;
    settings.colours.weekday = 0x00000011u;
    settings.colours.weekend = 0x00000022u;
    settings.colours.holiday = 0x00000033u;
    settings.colours.titleRow = 0x00000044u;
    settings.fonts.table.color = 0x00123456u;
    in.desktop = {.paper = 0x00000001u,
                  .ink = 0x00FFFFFEu,
                  .weekday = 0x00000002u,
                  .weekend = 0x00000003u,
                  .holiday = 0x00000004u,
                  .titleRow = 0x00000005u,
                  .blueMark = 0x00000006u,
                  .greenMark = 0x00000007u,
                  .lawMark = 0x00000008u,
                  .cursor = 0x0000FFFFu};
    // Puts the cursor on a row that is drawn, so a cursor frame appears on screen.
    in.currentRow = 0;

    const auto fillOf = [&](const DrawOutput& out, int r) -> std::uint32_t {
        const CellRect& cell = out.cellcoors[0][static_cast<std::size_t>(r)];
        for (const CanvasOp* op : canvas.Rectangles())
            if (op->x1 == kP && op->y1 == cell.Top && op->x2 == kXR)
                return op->state.brushColor;
        return 0xFFFFFFFFu;
    };
    // The cursor frame is the only rectangle drawn with a 3 px pen.
    const auto cursorFrame = [&]() -> const CanvasOp* {
        for (const CanvasOp* op : canvas.Rectangles())
            if (op->state.penWidth == 3)
                return op;
        return nullptr;
    };
    struct Case {
        const char* name;
        bool systemColours;
        bool printing;
        std::uint32_t weekday, weekend, holiday, text;
        std::uint32_t cursor;  // 0xFFFFFFFF: no frame
    };
    // The desktop's colours apply only on screen. Paper keeps the document's colours even when
    // system colours are chosen, and a printed page has no cursor frame.
    for (const Case& c :
         {Case{"screen, desktop colours", true, false, 0x02u, 0x03u, 0x04u, 0x00FFFFFEu, 0xFFFFu},
          Case{"screen, own colours", false, false, 0x11u, 0x22u, 0x33u, 0x00123456u, 0xFFFFu},
          Case{"paper, desktop colours chosen", true, true, 0x11u, 0x22u, 0x33u, 0x00123456u, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.name);
        settings.marks.systemColours = c.systemColours;
        in.printing = c.printing;
        const DrawOutput out = Draw();
        EXPECT_EQ(fillOf(out, 1), c.weekday);
        EXPECT_EQ(fillOf(out, 161), c.weekend);  // Saturday 17th
        EXPECT_EQ(fillOf(out, 241), c.holiday);
        const CanvasOp* date = canvas.FindText("01.12.2022");
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->state.fontColor, c.text);
        const CanvasOp* frame = cursorFrame();
        if (c.cursor == 0xFFFFFFFFu) {
            EXPECT_EQ(frame, nullptr);
        } else {
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->state.penColor, c.cursor);
        }
    }
}

// Marked hours do not rest on colour alone: blue is underlined once, green
// twice, in the mark's colour.
TEST_F(DrawMonthTest, MarkedHoursAreUnderlined)
{
    settings.marks.blue.enabled = true;  // from 8 hours
    settings.marks.green.enabled = true;
    // The green mark starts at 10 hours, the blue one at its default of 8.
    settings.marks.green.hours = 10;
    // The three days work 8.5, 11 and 2 hours: one reaches blue only, one reaches green, and one
    // reaches neither.
    SetTime(4, 0, 0, 8);  // 08:30
    SetTime(4, 0, 1, 16.5);
    SetTime(5, 0, 0, 7);  // 11:00
    SetTime(5, 0, 1, 18);
    SetTime(6, 0, 0, 8);  // 02:00
    SetTime(6, 0, 1, 10);
    Draw();

    // Collects horizontal lines that start at the hours text's x and lie in the day's row below
    // the text's top. Day d is row 10(d - 1) + 1, drawn (d - 1) rows below the first, since no
    // extra rows are shown here.
    const auto underlines = [&](int day) {
        const int top = kFirstRowTop + (day - 1) * kO;
        std::vector<const CanvasOp*> found;
        for (const CanvasOp* op : canvas.Lines())
            if (op->x1 == C(6) + 1 + kX && op->y1 == op->y2 && op->y1 > top + kX && op->y1 < top + kO)
                found.push_back(op);
        return found;
    };
    struct Case {
        int day;
        std::size_t lines;
        std::uint32_t colour;
    };
    for (const Case& c : {Case{4, 1, 0x00FF0000u}, Case{5, 2, 0x00008000u}, Case{6, 0, 0}}) {
        SCOPED_TRACE(c.day);
        const std::vector<const CanvasOp*> lines = underlines(c.day);
        ASSERT_EQ(lines.size(), c.lines);
        for (const CanvasOp* line : lines) {
            // Each underline spans the five characters of "hh:mm", which is 30 px.
            EXPECT_EQ(line->x2, C(6) + 1 + kX + 5 * 6);  // under "hh:mm"
            EXPECT_EQ(line->state.penColor, c.colour);
        }
    }
}

TEST_F(DrawMonthTest, RowsBreakOverPagesEvenAtHiddenRows)
{
    // Room for five rows: the break comes when w + o > pageH - P.
    PrintOnPageOfHeight(kFirstRowTop + 5 * kO + kP);
    ShowExtraRow(1, 1);
    ShowExtraRow(1, 2);
    // Page 1: rows 1, 2, 3, 11, 21; the break comes at row 22, which is hidden.
    // 33 rows in all: pages of 5, 5, 5, 5, 5, 5 and 3.
    struct Case {
        const char* name;
        int page;
        int firstRowShown;
        int lastRowShown;
        int firstRow;  // first drawn row, on the first row's y
    };
    // Page 2's shown range starts at row 22, the row where the break fell, even though that row is
    // hidden; its first drawn row is 31. Asking for page 8 of 7 returns the whole month range and
    // draws no rows.
    for (const Case& c :
         {Case{"first page", 1, 1, 21, 1}, Case{"second page", 2, 22, 71, 31}, Case{"third page", 3, 72, 121, 81},
          Case{"last page", 7, 272, 310, 281}, Case{"beyond the last", 8, 1, 310, 0}}) {
        SCOPED_TRACE(c.name);
        in.page = c.page;
        const DrawOutput out = Draw();
        EXPECT_EQ(out.pageCount, 7);
        EXPECT_EQ(out.firstRowShown, c.firstRowShown);
        EXPECT_EQ(out.lastRowShown, c.lastRowShown);
        // Every page carries the page head; the column head only a page with rows.
        EXPECT_NE(canvas.FindText("Rerareraveded März 2024 Ihr Name"), nullptr);
        EXPECT_EQ(canvas.FindText("Datum") != nullptr, c.firstRow != 0);
        const bool last = c.page == 7;
        EXPECT_EQ(canvas.FindText("Summe:") != nullptr, last);
        int cells = 0;
        // Counts the non-zero rectangles over all eight cell columns: each drawn row gives exactly
        // eight.
        for (const auto& column : out.cellcoors)
            cells += static_cast<int>(
                std::count_if(column.begin(), column.end(), [](const CellRect& r) { return !r.IsZero(); }));
        // A page beyond the last still draws the page head but no table, not even the column-title
        // frame.
        if (c.firstRow == 0) {
            EXPECT_EQ(cells, 0);
            EXPECT_TRUE(canvas.Rectangles().empty());  // not even the column title row
            continue;
        }
        EXPECT_EQ(cells, 8 * (last ? 3 : 5));
        EXPECT_EQ(out.cellcoors[0][static_cast<std::size_t>(c.firstRow)].Top, kFirstRowTop);
        if (c.page == 2) {
            EXPECT_TRUE(out.cellcoors[0][21].IsZero());
        }
        // The rule under the page's last row.
        const int bottom = kFirstRowTop + (last ? 3 : 5) * kO;
        EXPECT_TRUE(canvas.HasLine(kP, bottom, kXR, bottom));
    }
}

TEST_F(DrawMonthTest, LeapFebruaryOnOnePage)
{
    in.pickerYear = 2024;
    in.pickerMonth = 2;
    // February 2024 has 29 days, so slots from 291 on belong to no day. A shown flag there must
    // neither add a row nor draw a date.
    store.MutableData(2024, 2, 291, 1).rowShown = 1;  // day slot 30 does not exist
    const DrawOutput out = Draw();
    EXPECT_EQ(out.pageCount, 1);
    EXPECT_EQ(out.lastRowShown, 290);
    EXPECT_FALSE(out.cellcoors[0][281].IsZero());
    EXPECT_TRUE(out.cellcoors[0][292].IsZero());
    EXPECT_EQ(canvas.FindText("30.02.2024"), nullptr);
}

// An empty view draws nothing. It returns resized with the A4 size at 96 dpi, so the caller can
// size the view and draw again.
TEST_F(DrawMonthTest, WrongViewSizeDrawsNothingAndAsksForThePageSize)
{
    in.paintBoxWidth = 0;
    in.paintBoxHeight = 0;
    // 1995 is shown as 2000 even though nothing is drawn.
    in.pickerYear = 1995;
    const DrawOutput out = Draw();
    EXPECT_TRUE(out.resized);
    EXPECT_EQ(out.paintBoxWidth, 793);
    EXPECT_EQ(out.paintBoxHeight, 1122);
    EXPECT_EQ(out.shownYear, 2000);
    EXPECT_EQ(out.firstRowShown, 1);
    EXPECT_TRUE(canvas.ops.empty());
    for (const auto& column : out.cellcoors)
        for (const CellRect& r : column)
            EXPECT_TRUE(r.IsZero());

    // Printing never resizes the view.
    in.printing = true;
    EXPECT_FALSE(Draw().resized);
}

TEST_F(DrawMonthTest, YearIsHeldToTheStore)
{
    struct Case {
        const char* name;
        int year;
        int month;
        int day;
        int shown;
        const char* title;
    };
    // Years are held to 2000..2100 while the month is kept. 29 February 2104 becomes February
    // 2100, a year without that day, and still draws.
    for (const Case& c :
         {Case{"before 2000", 1999, 3, 15, 2000, "Rerareraveded März 2000 Ihr Name"},
          Case{"after 2100", 2150, 7, 1, 2100, "Rerareraveded Juli 2100 Ihr Name"},
          Case{"29 February held to a year without it", 2104, 2, 29, 2100, "Rerareraveded Februar 2100 Ihr Name"}}) {
        SCOPED_TRACE(c.name);
        in.pickerYear = c.year;
        in.pickerMonth = c.month;
        in.pickerDay = c.day;
        const DrawOutput out = Draw();
        EXPECT_EQ(out.shownYear, c.shown);
        EXPECT_EQ(out.shownMonth, c.month);
        EXPECT_NE(canvas.FindText(c.title), nullptr);
    }
}

TEST_F(DrawMonthTest, EditBufferReplacesTheStoredValueInTheNormalFont)
{
    SetTime(4, 0, 0, 7);
    // Column 0 and stored row 30 point at cell [0][31], 4 March's first time.
    in.currentColumn = 0;
    in.currentRow = 30;
    in.isEditing = true;
    in.editBuffer = u"08:3";
    const DrawOutput out = Draw();

    const CellRect cell = out.cellcoors[0][31];
    EXPECT_EQ(canvas.FindText("07:00"), nullptr);
    const CanvasOp* buffer = canvas.FindText("08:3");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->x1, cell.Left + kX);
    EXPECT_EQ(buffer->y1, cell.Top + kX);
    // The edit buffer is drawn unbolded in Tahoma, while the sum label in the same drawing is
    // bold.
    EXPECT_FALSE(buffer->state.bold);
    EXPECT_EQ(buffer->state.fontName, "Tahoma");
    EXPECT_TRUE(canvas.FindText("Summe:")->state.bold);

    // The cursor frame is the last rectangle drawn. It matches the cell rectangle exactly, with a
    // 3 px pen and a clear brush so the text shows through.
    const CanvasOp* frame = canvas.Rectangles().back();
    EXPECT_EQ(frame->x1, cell.Left);
    EXPECT_EQ(frame->y1, cell.Top);
    EXPECT_EQ(frame->x2, cell.Right);
    EXPECT_EQ(frame->y2, cell.Bottom);
    EXPECT_EQ(frame->state.penWidth, 3);
    EXPECT_TRUE(frame->state.brushClear);

    // A printed sheet has neither frame nor buffer, and keeps the stored value.
    in.printing = true;
    in.printerPixelsPerInch = 96;
    in.printerWidth = 793;
    in.printerHeight = 1122;
    Draw();
    EXPECT_EQ(canvas.FindText("08:3"), nullptr);
    EXPECT_NE(canvas.FindText("07:00"), nullptr);
    // Every rectangle on paper keeps a 1 px pen.
    for (const CanvasOp* op : canvas.Rectangles())
        EXPECT_EQ(op->state.penWidth, 1);
}

TEST_F(DrawMonthTest, TextsStayInsideTheirCells)
{
    // A 255-character ticket, as long as the store keeps, sits in row 1.
    const std::string longTicket = "T" + std::string(254, 't');  // as long as the store keeps
    store.MutableTicket(2024, 3, 0).SetText(longTicket);
    store.MutableTicket(2024, 3, 0).isSet = 1;
    store.MutableRemark(2024, 3, 0).SetText(std::string(200, 'r') + "\xE4");  // Windows-1252 ä at the end
    store.MutableRemark(2024, 3, 0).isSet = 1;
    store.MutableTicket(2024, 3, 10).SetText("4711");
    store.MutableTicket(2024, 3, 10).isSet = 1;
    // Column 7 and stored row 20 put the 310-character buffer into remark cell [7][21], day 3.
    in.currentColumn = 7;  // typing a long remark into day 3
    in.currentRow = 20;
    in.isEditing = true;
    in.editBuffer = u"Anfang" + std::u16string(300, u'b') + u"Ende";

    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "paper" : "screen");
        in.printing = printing;
        in.printerWidth = 793;
        in.printerHeight = 1122;
        in.printerPixelsPerInch = 96;
        const DrawOutput out = Draw();

        // Every text whose start lies in a cell ends before the cell's right
        // edge, and before the page's (the remarks column runs past it here).
        int checked = 0;
        // Checks every text that starts inside a shown cell, the cell's rule excluded. Its
        // measured width must end at or before the cell's right edge and the page's 793 px.
        for (const auto& column : out.cellcoors)
            for (int r = 1; r <= 310; ++r) {
                const CellRect& cell = column[static_cast<std::size_t>(r)];
                if (cell.IsZero())
                    continue;
                for (const CanvasOp* op :
                     canvas.TextsIn(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1)) {
                    EXPECT_LE(op->x1 + canvas.TextWidth(op->text), std::min(cell.Right, 793)) << op->text;
                    ++checked;
                }
            }
        // The ticket, the remark and "4711" are checked on both; the typed buffer only on screen,
        // since paper keeps no buffer.
        EXPECT_GE(checked, printing ? 3 : 4);

        // A cut shows where it is; a short text is whole.
        const std::vector<const CanvasOp*> ticket = canvas.TextsIn(
            out.cellcoors[6][1].Left, out.cellcoors[6][1].Top, out.cellcoors[6][1].Right, out.cellcoors[6][1].Bottom);
        ASSERT_EQ(ticket.size(), 1u);
        // The long ticket keeps its start and ends in an ellipsis. The short "4711" is drawn
        // whole.
        EXPECT_EQ(ticket[0]->text.rfind("Ttt", 0), 0u);
        EXPECT_EQ(ticket[0]->text.substr(ticket[0]->text.size() - 3), "\xE2\x80\xA6");
        EXPECT_NE(canvas.FindText("4711"), nullptr);
    }

    // Typing shows the end of the buffer, behind the "…".
    in.printing = false;
    const DrawOutput out = Draw();
    const CellRect& typed = out.cellcoors[7][21];
    const std::vector<const CanvasOp*> buffer = canvas.TextsIn(typed.Left, typed.Top, typed.Right, typed.Bottom);
    ASSERT_EQ(buffer.size(), 1u);
    // While typing, the buffer's start is dropped instead: the ellipsis comes first and the text
    // ends with "Ende".
    EXPECT_EQ(buffer[0]->text.rfind("\xE2\x80\xA6", 0), 0u);
    EXPECT_EQ(buffer[0]->text.substr(buffer[0]->text.size() - 4), "Ende");
}

TEST_F(DrawMonthTest, CurrentCellOnAnotherPageLeavesNoMark)
{
    // With this view height, a page holds five rows on screen as well. Row 300, day 31, is not on
    // the drawn page, so neither buffer nor frame may appear.
    PrintOnPageOfHeight(kFirstRowTop + 5 * kO + kP);
    in.printing = false;
    in.screenPixelsPerInch = 96;
    in.paintBoxWidth = 900;
    in.paintBoxHeight = kFirstRowTop + 5 * kO + kP;
    in.currentRow = 300;
    in.isEditing = true;
    in.editBuffer = u"12";
    Draw();
    EXPECT_EQ(canvas.FindText("12"), nullptr);
    for (const CanvasOp* op : canvas.Rectangles())
        EXPECT_EQ(op->state.penWidth, 1);
}

TEST_F(DrawMonthTest, SummaryBlockPlaces)
{
    SetTime(4, 0, 0, 8);
    SetTime(4, 0, 1, 18);
    // Stored index 40, column 0 with the vacation code makes 5 March a vacation day.
    store.MutableData(2024, 3, 40, 0) = {0, 0, 1, kCodeVacation};
    store.MutableTicket(2024, 3, 30).isSet = 1;
    store.MutableTicket(2024, 3, 30).SetText("A-1");
    settings.overtime.daily.enabled = true;
    // The all-months total of 1.5 days is drawn as 36:00.
    in.allMonthsTotalComputed = true;
    in.allMonthsTotalDays = 1.5;  // days
    const DrawOutput out = Draw();

    // 31 rows, then the bottom rule.
    const int w = kFirstRowTop + 31 * kO;
    EXPECT_TRUE(canvas.HasLine(kP, w, kXR, w));
    const int y = w + kX;
    const CanvasOp* sum = canvas.FindText("Summe:");
    ASSERT_NE(sum, nullptr);
    // "Summe:" is right-aligned to end at C(5) + kX + 1; six characters start 36 px left of that.
    EXPECT_EQ(sum->x1, C(5) + kX + 1 - 6 * 6);
    EXPECT_EQ(sum->y1, y);
    EXPECT_TRUE(sum->state.bold);
    const CanvasOp* time = TextAt(C(6) + 1 + kX, y);
    ASSERT_NE(time, nullptr);
    // 10 hours plus 5 counted for the vacation day is 15 hours, returned as 15 / 24 of a day.
    EXPECT_EQ(time->text, "15:00");  // 10 hours and a vacation day of 5
    EXPECT_DOUBLE_EQ(out.monthTotalDays, 15.0 / 24);
    const CanvasOp* account = TextAt(C(9) + kX, y);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->text, "2:00");
    // 100 for the Monday with a premium of 0.2 x 2 hours x 10, and 50 for the vacation day.
    const CanvasOp* amount = canvas.FindText("154,00");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->x1, C(9) - kX + 1 - 6 * 6);
    EXPECT_EQ(amount->y1, y);

    // The all-months line is one text line (13 px) below the sum row.
    const int allY = y + 13;
    const CanvasOp* all = canvas.FindText("Summe aller Monate:");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->y1, allY);
    EXPECT_EQ(TextAt(C(6) + 1 + kX, allY)->text, "36:00");

    // Vacation block at the page margin, one blank line below the row of
    // "Summe aller Monate:".
    const CanvasOp* vacation = canvas.FindText("Urlaubstage dieser Monat: 1");
    ASSERT_NE(vacation, nullptr);
    EXPECT_EQ(vacation->x1, kP);
    // y = w + 13 + kO + 13: the sum row's line, then the all-months row, then one blank line.
    EXPECT_EQ(vacation->y1, w + 13 + kO + 13);
    EXPECT_NE(canvas.FindText("Resturlaub in diesem Jahr: 29"), nullptr);

    // Tickets: "Ticket  " is 8 characters, wider than "A-1  ".
    const CanvasOp* head = canvas.FindText("Ticket  ");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->state.bold);
    const CanvasOp* total = canvas.FindText("Gesamtzeit");
    ASSERT_NE(total, nullptr);
    // The first column is as wide as its widest entry. The header "Ticket  " is 8 x 6 = 48 px, so
    // the totals start at kP + 48.
    EXPECT_EQ(total->x1, kP + 48);
    const CanvasOp* entry = canvas.FindText("A-1  ");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->state.bold);
    // Each ticket follows one line below, with its time in the totals column.
    EXPECT_EQ(entry->y1, head->y1 + 13);
    EXPECT_EQ(TextAt(kP + 48, entry->y1)->text, "10:00");
}

TEST_F(DrawMonthTest, MonthlyRulePushesTheSumOneRowLower)
{
    settings.overtime.monthly.enabled = true;
    // 10 hours worked against a threshold of 8 leaves 2 hours over. At 5 per hour that is 10.
    settings.overtime.monthly.thresholdHours = 8;  // 10 hours worked: 2 over, at 5 per hour
    SetTime(4, 0, 0, 8);
    SetTime(4, 0, 1, 18);
    store.MutableData(2024, 4, 0, 0) = {0, 0, 1, kCodeVacation};  // vacation only in a later month
    store.MutableRemark(2024, 3, 30).isSet = 1;
    store.MutableRemark(2024, 3, 30).SetText("+12,50");
    Draw();

    // With the monthly rule on, its overtime line takes the first row under the table, and
    // "Summe:" moves one row lower.
    const int y = kFirstRowTop + 31 * kO + kX;
    const CanvasOp* label = canvas.FindText("Überstunden:");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->y1, y);
    // The label is right-aligned like "Summe:": twelve characters end at C(5) + kX + 1.
    EXPECT_EQ(label->x1, C(5) + kX + 1 - 12 * 6);
    EXPECT_EQ(TextAt(C(6) + 1 + kX, y)->text, "2,00");
    EXPECT_EQ(TextAt(C(9) - kX + 1 - 5 * 6, y)->text, "10,00");
    EXPECT_EQ(canvas.FindText("Summe:")->y1, y + kO);
    // 100 for 10 hours plus the 10 overtime amount is 110.
    EXPECT_EQ(TextAt(C(9) - kX + 1 - 6 * 6, y + kO)->text, "110,00");

    // The only vacation is in April, so no vacation line appears for March.
    for (const CanvasOp* op : canvas.Texts())
        EXPECT_EQ(op->text.find("Urlaubstage"), std::string::npos) << op->text;
    // The remark "+12,50" counts into the sum of remark amounts, printed as "12,5".
    const CanvasOp* remarks = canvas.FindText("Summe der unter Bemerkungen eingegebenen Beträge: 12,5");
    ASSERT_NE(remarks, nullptr);
    EXPECT_EQ(remarks->x1, kP);
    // One blank line below the row of "Summe:".
    EXPECT_EQ(remarks->y1, y - kX + 2 * kO + 13);
}

TEST_F(DrawMonthTest, HiddenAmountColumnPutsTheMonthAmountOneRowLower)
{
    settings.layout.hideCurrency = true;
    settings.overtime.daily.enabled = true;
    SetTime(4, 0, 0, 8);
    SetTime(4, 0, 1, 18);
    Draw();
    const int y = kFirstRowTop + 31 * kO + kX;
    // With no amount column, the month's overtime account goes into the "Ü.Std" column at C(8).
    EXPECT_EQ(TextAt(C(8) + kX, y)->text, "2:00");  // the account, in the "Ü.Std" column
    // The month amount moves one row below the sum, right-aligned against C(9) - kX + 1.
    const CanvasOp* amount = canvas.FindText("104,00");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->y1, y + kO);
    EXPECT_EQ(amount->x1, C(9) - kX + 1 - 6 * 6);
}

TEST_F(DrawMonthTest, DamagedSettingsStillDrawAPage)
{
    struct Case {
        const char* name;
        double rand;
        double zell;
    };
    // NaN, huge, negative and infinite margins must each still yield at least one page and the
    // title.
    for (const Case& c :
         {Case{"margin not a number", std::nan(""), 1}, Case{"huge cell margin", 15, 1e300},
          Case{"negative margins", -40, -3}, Case{"infinite margin", std::numeric_limits<double>::infinity(), 1}}) {
        SCOPED_TRACE(c.name);
        settings.layout.marginMm = c.rand;
        settings.layout.cellMarginMm = c.zell;
        SetTime(4, 0, 0, 8);
        const DrawOutput out = Draw();
        EXPECT_GE(out.pageCount, 1);
        EXPECT_GE(out.firstRowShown, 1);
        EXPECT_NE(canvas.FindText("Rerareraveded März 2024 Ihr Name"), nullptr);
    }
}

TEST_F(DrawMonthTest, PageSizeTruncatesTheScaledPrinterPage)
{
    struct Case {
        const char* name;
        int w, h, dpi, target, expectW, expectH;
    };
    // Printer pixels are scaled to the target resolution and truncated: 4960 x 96 / 600 = 793.6
    // gives 793, and 7016 x 96 / 600 = 1122.56 gives 1122. With no resolution, the A4 size at the
    // target resolution is returned.
    for (const Case& c : {Case{"A4 at 600 dpi on a 96 dpi screen", 4960, 7016, 600, 96, 793, 1122},
                          Case{"the printer itself", 4960, 7016, 600, 600, 4960, 7016},
                          Case{"no printer resolution: A4", 0, 0, 0, 96, 793, 1122}}) {
        SCOPED_TRACE(c.name);
        int w = 0;
        int h = 0;
        PageSize(c.w, c.h, c.dpi, c.target, w, h);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectH);
    }
}

TEST_F(DrawMonthTest, MarginsRoundTiesToEven)
{
    // Half an inch is exactly 0.5 inch in floating point, so odd resolutions
    // put the margin on x.5.
    struct Case {
        const char* name;
        double mm;
        int dpi;
        int P;
    };
    // P = Round(mm / 25.39995 x dpi), ties to even. Half an inch at 5 dpi is 2.5 and gives 2; at 7
    // dpi it is 3.5 and gives 4. 15 mm at 600 dpi is 354.33 and gives 354.
    for (const Case& c :
         {Case{"one inch is 25.39995 mm", 25.39995, 96, 96}, Case{"2.5 px rounds down to 2", 25.39995 / 2, 5, 2},
          Case{"3.5 px rounds up to 4", 25.39995 / 2, 7, 4}, Case{"15 mm at 600 dpi", 15, 600, 354}}) {
        SCOPED_TRACE(c.name);
        settings.layout.marginMm = c.mm;
        // When printing, this test sets the resolution on the canvas itself, and the title's x
        // shows the margin P that results.
        canvas.pixelsPerInch = c.dpi;
        in.printing = true;
        Draw();
        const CanvasOp* title = canvas.FindText("Rerareraveded März 2024 Ihr Name");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x1, c.P);
    }
}

}  // namespace
