#include "sheet/PrintSheets.h"

#include "sheet/DrawMonth.h"
#include "support/RecordingCanvas.h"
#include "text/RegionalFormat.h"
#include "text/TextFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// December 2026 with `rowsPerDay` rows shown for every day.
TimeStore MonthWithRows(int rowsPerDay)
{
    TimeStore store;
    for (int day = 1; day <= 31; ++day)
        for (int extra = 1; extra < rowsPerDay; ++extra)
            store.MutableData(2026, 12, 10 * (day - 1) + extra, 1).rowshown = 1;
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
        TSettings settings;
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
