/*
 * These tests cover the month page commands. RepaintPage sizes the paint box from the printer page
 * only when that size changes, then draws and presents one canvas per call. DrawMonth leaves view
 * fields behind for the page it drew: shown year and month, page count, first and last row, month
 * total and cell coordinates; on paper it lays out in printer pixels without the edit state.
 * ShowSumOfAllMonths must add up exactly what drawing every month gives, without moving the picker
 * or the shown month.
 */
#include "app/TimeSheetApp.h"

#include "support/FakePlatform.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class PageCommandsTest : public ::testing::Test {
protected:
    FakePlatform platform;
    TimeSheetApp app{platform, RegionalFormat::German()};

    // Every test starts on 15 March 2024.
    PageCommandsTest() { app.Session().SetPicker({2024, 3, 15}); }
};

TEST_F(PageCommandsTest, FirstPaintSizesTheViewAndDrawsAtOnce)
{
    app.Session().RepaintPage();
    using Size = std::pair<int, int>;
    EXPECT_EQ(platform.paintBoxSizes, (std::vector<Size>{{793, 1122}}));
    EXPECT_EQ(platform.canvasSizes, (std::vector<Size>{{793, 1122}}));
    EXPECT_EQ(app.Session().PaintBoxWidth(), 793);
    EXPECT_EQ(app.Session().PaintBoxHeight(), 1122);
    ASSERT_EQ(platform.presented.size(), 1u);
    EXPECT_NE(platform.LastPresented().FindText("Rerareraveded März 2024 Ihr Name"), nullptr);
    EXPECT_FALSE(app.Session().CellCoordinates()[0][1].IsZero());
    EXPECT_EQ(app.Session().ShownYear(), 2024);
    EXPECT_EQ(app.Session().ShownMonth(), 3);
    EXPECT_EQ(app.Session().PageCount(), 1);
    // March has 31 days of 10 rows each, so the last row is 31 * 10 = 310.
    EXPECT_EQ(app.Session().LastRowShown(), 310);

    // The same printer: no new size, one more page.
    app.Session().RepaintPage();
    EXPECT_EQ(platform.paintBoxSizes.size(), 1u);
    EXPECT_EQ(platform.presented.size(), 2u);

    // Letter landscape at 300 dpi: the view follows at once.
    platform.printer = {3300, 2550, 300};
    app.Session().RepaintPage();
    EXPECT_EQ(platform.paintBoxSizes.back(), (Size{1056, 816}));
    EXPECT_EQ(platform.presented.size(), 3u);
    EXPECT_FALSE(app.Session().CellCoordinates()[0][1].IsZero());
}

TEST_F(PageCommandsTest, DrawMonthLeavesTheViewFieldsOfThePageDrawn)
{
    app.Session().SetPaintBoxWidth(793);
    app.Session().SetPaintBoxHeight(1122);
    app.Document().Store().MutableData(2000, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
    app.Document().Store().MutableData(2000, 3, 30, 1) = {12.0 / 24, 0, 1, 0};
    // The only data is in March 2000, and the picker is set to 1990.
    app.Session().SetPicker({1990, 3, 31});
    // Page 2 does not exist for a one-page month; after drawing, the first shown row falls back to
    // 1 and the cell coordinates are left zero.
    app.Session().SetShownPage(2);  // beyond the month's only page
    app.Session().SetFirstRowShown(77);
    RecordingCanvas canvas;
    app.Session().DrawMonth(canvas, false, app.Session().ShownPage());
    EXPECT_EQ(app.Session().ShownYear(), 2000);
    EXPECT_EQ(app.Session().ShownMonth(), 3);
    EXPECT_EQ(app.Session().PageCount(), 1);
    EXPECT_EQ(app.Session().FirstRowShown(), 1);
    EXPECT_EQ(app.Session().LastRowShown(), 310);
    EXPECT_TRUE(app.Session().CellCoordinates()[0][1].IsZero());
    // Row 30 holds 8:00 to 12:00, which is 4 hours, or 4/24 of a day.
    EXPECT_DOUBLE_EQ(app.Session().MonthTotalDays(), 4.0 / 24);
    EXPECT_EQ(app.Session().Picker(), (CalendarDate{1990, 3, 31}));  // the picker keeps its year
}

TEST_F(PageCommandsTest, ResizeKeepsTheFieldsOfTheLastPage)
{
    // Seeds fields that a resize-only call must keep or reset.
    app.Session().SetPageCount(3);
    app.Session().SetLastRowShown(120);
    app.Session().SetMonthTotalDays(0.25);
    app.Session().SetFirstRowShown(40);
    CellCoors coors = app.Session().CellCoordinates();
    coors[0][1] = {1, 2, 3, 4};
    app.Session().SetCellCoordinates(coors);
    RecordingCanvas canvas;
    // With a 0 x 0 view the call records one new paint-box size and draws nothing; page count,
    // last row and total stay as they were, while the first row goes back to 1 and the coordinates
    // are cleared.
    app.Session().DrawMonth(canvas, false, 1);  // the view is 0 x 0: only resized
    EXPECT_EQ(platform.paintBoxSizes.size(), 1u);
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_EQ(app.Session().PageCount(), 3);
    EXPECT_EQ(app.Session().LastRowShown(), 120);
    EXPECT_EQ(app.Session().MonthTotalDays(), 0.25);
    EXPECT_EQ(app.Session().FirstRowShown(), 1);
    EXPECT_TRUE(app.Session().CellCoordinates()[0][1].IsZero());
}

TEST_F(PageCommandsTest, PrintingLaysOutInPrinterPixelsWithoutTheCurrentCell)
{
    // A 1 x 1 view would be resized by a screen draw, so the empty paintBoxSizes list proves the
    // printed sheet left it alone.
    app.Session().SetPaintBoxWidth(1);  // a printed sheet never resizes the view
    app.Session().SetPaintBoxHeight(1);
    // Text being edited must not appear on paper, as the check for "12" shows.
    app.Session().SetEditing(true);
    app.Session().SetEditBuffer(u"12");
    RecordingCanvas sheet(600, 40, 80);
    app.Session().DrawMonth(sheet, true, 1);
    EXPECT_TRUE(platform.paintBoxSizes.empty());
    // P = Round(15 / 25.39995 * 600) = 354, X = 24; rows 80 + 48 high.
    const CanvasOp* title = sheet.FindText("Rerareraveded März 2024 Ihr Name");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x1, 354);
    EXPECT_EQ(app.Session().CellCoordinates()[0][1].Bottom - app.Session().CellCoordinates()[0][1].Top, 128 + 1);
    EXPECT_EQ(sheet.FindText("12"), nullptr);
    for (const CanvasOp* op : sheet.Rectangles())
        EXPECT_EQ(op->state.penWidth, 1);
    // 7016 printer pixels hold 44 rows of 128 below the head: March needs one sheet.
    EXPECT_EQ(app.Session().PageCount(), 1);
}

TEST_F(PageCommandsTest, SumOfAllMonthsEqualsWhatDrawingEveryMonthGives)
{
    // A few months spread over the store, with breaks, codes and extra rows.
    app.Document().Settings().Single().breaks[0] = 0.5 / 24;  // Monday break
    app.Document().Settings().Single().timeCompensation = true;
    // Stores hours as a fraction of a day with isSet 1 and the given code.
    const auto set = [&](int y, int m, int row, int col, double hours, int code = 0) {
        app.Document().Store().MutableData(y, m, row, col) = {hours / 24, 0, 1, code};
    };
    set(2000, 1, 0, 0, 8);
    set(2000, 1, 0, 1, 17.25);
    set(2000, 1, 1, 0, 22);
    set(2000, 1, 1, 1, 6);
    app.Document().Store().MutableData(2000, 1, 1, 1).rowShown = 1;
    set(2024, 2, 280, 0, 9);  // 29 February
    set(2024, 2, 280, 1, 12);
    set(2024, 2, 290, 0, 9);  // a day slot February lacks: never counted
    set(2024, 2, 290, 1, 18);
    set(2024, 3, 30, 0, 8);
    for (int c = 0; c < 6; ++c)
        set(2024, 4, 10, c, 0, kCodeVacation);
    set(2024, 4, 20, 5, 2, kCodeDayOff);
    set(2100, 12, 300, 0, 7);
    set(2100, 12, 300, 1, 15.5);
    set(2100, 12, 300, 4, 1);
    set(2100, 12, 300, 5, 1.5);

    app.Session().SetPaintBoxWidth(793);
    app.Session().SetPaintBoxHeight(1122);
    double drawn = 0;
    RecordingCanvas scratch;
    // Draws every month from 2000 through 2100 and adds up each month's total; this is the
    // reference for the all-months sum.
    for (int y = 2000; y <= 2100; ++y)
        for (int m = 1; m <= 12; ++m) {
            app.Session().SetPicker({y, m, 1});
            scratch.Clear();
            app.Session().DrawMonth(scratch, false, 1);
            drawn += app.Session().MonthTotalDays();
        }
    EXPECT_GT(drawn, 0);

    app.Session().SetPicker({2024, 3, 15});
    // ShowSumOfAllMonths must give the same total, leave the picker and the shown month as they
    // were, and present the sum line.
    app.Session().ShowSumOfAllMonths();
    EXPECT_DOUBLE_EQ(app.Session().AllMonthsTotalDays(), drawn);
    EXPECT_TRUE(app.Session().AllMonthsTotalComputed());
    EXPECT_EQ(app.Session().Picker(), (CalendarDate{2024, 3, 15}));
    EXPECT_EQ(app.Session().ShownMonth(), 3);
    EXPECT_NE(platform.LastPresented().FindText("Summe aller Monate:"), nullptr);
}

TEST_F(PageCommandsTest, EmptyStoreSumsToZeroAndShowsTheLine)
{
    app.Session().ShowSumOfAllMonths();
    EXPECT_EQ(app.Session().AllMonthsTotalDays(), 0.0);
    EXPECT_TRUE(app.Session().AllMonthsTotalComputed());
    const RecordingCanvas& page = platform.LastPresented();
    const CanvasOp* label = page.FindText("Summe aller Monate:");
    ASSERT_NE(label, nullptr);
    std::vector<const CanvasOp*> zero = page.FindTexts("0:00");
    // The zero total must be drawn on the same line as its label.
    EXPECT_TRUE(std::any_of(zero.begin(), zero.end(), [&](const CanvasOp* op) { return op->y1 == label->y1; }));
}

}  // namespace
