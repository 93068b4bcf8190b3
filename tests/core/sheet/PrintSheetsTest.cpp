#include "sheet/PrintSheets.h"

#include "sheet/DrawMonth.h"
#include "support/BusyMonth.h"
#include "support/RecordingCanvas.h"
#include "text/RegionalFormat.h"
#include "text/TextFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// December 2026 with `rowsPerDay` rows shown for every day.
TimeStore MonthWithRows(int rowsPerDay)
{
    TimeStore store;
    for (int day = 1; day <= 31; ++day)
        for (int extra = 1; extra < rowsPerDay; ++extra)
            store.MutableData(2026, 12, 10 * (day - 1) + extra, 1).rowShown = 1;
    return store;
}

TEST(PrintSheetsTest, PrintsExactlyTheSheetsOfTheLayoutAtTheCanvasResolution)
{
    struct Case {
        const char* name;
        double cellMargin;  // mm
        int rowsPerDay;
        int dpi;
    };
    // Text grows with the resolution, margins are rounded at it: the breaks
    // fall differently at each one.
    for (const Case& c : {Case{"one row a day at 96 dpi", 1, 1, 96}, Case{"0.9 mm, three rows, 96 dpi", 0.9, 3, 96},
                          Case{"0.9 mm, three rows, 300 dpi", 0.9, 3, 300},
                          Case{"0.9 mm, three rows, 600 dpi", 0.9, 3, 600}, Case{"seven rows at 300 dpi", 1, 7, 300},
                          Case{"ten rows at 600 dpi", 1.3, 10, 600}, Case{"2 mm, five rows, 96 dpi", 2, 5, 96}}) {
        SCOPED_TRACE(c.name);
        const TimeStore store = MonthWithRows(c.rowsPerDay);
        Settings settings;
        settings.layout.cellMarginMm = c.cellMargin;
        DrawInput in;
        in.store = &store;
        in.settings = &settings;
        in.pickerYear = 2026;
        in.pickerMonth = 12;
        in.printing = true;
        in.printerWidth = 4960;  // A4 at 600 dpi
        in.printerHeight = 7016;
        in.printerPixelsPerInch = 600;

        const int charWidth = static_cast<int>(std::lround(6.0 * c.dpi / 96));
        const int lineHeight = static_cast<int>(std::lround(13.0 * c.dpi / 96));
        RecordingCanvas layout(c.dpi, charWidth, lineHeight);
        const int expected = DrawMonthPage(layout, in).pageCount;

        RecordingCanvas canvas(c.dpi, charWidth, lineHeight);
        int newSheets = 0;
        const int printed = PrintSheets(
            canvas,
            [&in](PageCanvas& sheetCanvas, int sheet) {
                in.page = sheet;
                return DrawMonthPage(sheetCanvas, in).pageCount;
            },
            [&] { ++newSheets; });

        EXPECT_EQ(printed, expected);
        EXPECT_EQ(newSheets, expected - 1);
        // The counting pass leaves nothing: one head per sheet drawn.
        EXPECT_EQ(canvas.FindTexts("Datum").size(), static_cast<std::size_t>(expected));
        EXPECT_EQ(canvas.FindTexts("Summe:").size(), 1u);
        const RegionalFormat format = RegionalFormat::German();
        for (int day : {1, 15, 31})
            EXPECT_EQ(canvas.FindTexts(FormatShortDate(2026, 12, day, format)).size(),
                      static_cast<std::size_t>(c.rowsPerDay))
                << day;
    }
}

TEST(PrintSheetsTest, EveryLineBelowTheTableLandsOnceInsideASheet)
{
    struct Case {
        const char* name;
        BusyMonthShape shape;
    };
    // Each lost the ticket table or more below the last sheet's edge; the
    // row counts put the table's end everywhere on a sheet, a full last sheet
    // included.
    std::vector<Case> cases = {
        {"three rows a day, five tickets", {.rowsPerDay = 3}},
        {"seven rows a day, a ticket in every row", {.rowsPerDay = 7, .ticketNames = -1}},
    };
    for (int rows = 31; rows <= 310; rows += 3) {
        cases.push_back({"shown rows", {.shownRows = rows}});
        cases.push_back({"shown rows, margin 0 mm", {.shownRows = rows, .marginMm = 0}});
        cases.push_back({"shown rows, 12 pt table font", {.shownRows = rows, .tableFontSize = 12}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.shape.shownRows));
        const BusyMonth month = MakeBusyMonth(c.shape);
        DrawInput in;
        in.store = &month.store;
        in.settings = &month.settings;
        in.pickerYear = month.year;
        in.pickerMonth = month.month;
        in.printing = true;
        in.printerWidth = 793;  // A4 at 96 dpi
        in.printerHeight = 1122;
        in.printerPixelsPerInch = 96;
        const int bottom = in.printerHeight - static_cast<int>(std::lround(c.shape.marginMm / 25.39995 * 96));

        RecordingCanvas canvas;
        canvas.scaleWithFontSize = true;
        const int sheets = PrintSheets(
            canvas,
            [&in](PageCanvas& sheetCanvas, int sheet) {
                in.page = sheet;
                return DrawMonthPage(sheetCanvas, in).pageCount;
            },
            [] {});

        for (const CanvasOp* op : canvas.Texts()) {
            EXPECT_TRUE(op->x1 >= 0 && op->x2 <= in.printerWidth && op->y1 >= 0 && op->y2 <= bottom)
                << '"' << op->text << "\" at " << op->x1 << "," << op->y1 << "-" << op->x2 << "," << op->y2;
        }
        for (const std::string& line : month.summaryLines) {
            std::size_t found = 0;
            for (const CanvasOp* op : canvas.Texts())
                found += op->text.starts_with(line) ? 1 : 0;
            EXPECT_EQ(found, 1u) << line;
        }
        for (const std::string& name : month.ticketNames)
            EXPECT_EQ(canvas.FindTexts(name + "  ").size(), 1u) << name;

        // The screen counts the same sheets at the same resolution.
        in.printing = false;
        in.page = 1;
        in.paintBoxWidth = in.printerWidth;
        in.paintBoxHeight = in.printerHeight;
        RecordingCanvas screen;
        screen.scaleWithFontSize = true;
        EXPECT_EQ(DrawMonthPage(screen, in).pageCount, sheets);
    }
}

TEST(PrintSheetsTest, OnlySheetDrawsThatSheetAlone)
{
    RecordingCanvas canvas;
    std::vector<int> drawn;
    const int printed = PrintSheets(
        canvas,
        [&drawn](PageCanvas&, int sheet) {
            drawn.push_back(sheet);
            return 3;
        },
        [] { FAIL() << "no new sheet for a single one"; }, 2);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(drawn, std::vector<int>{2});
}

}  // namespace
