#pragma once

#include "settings/Settings.h"
#include "sheet/CellCoors.h"
#include "sheet/DrawnTable.h"
#include "sheet/PageColours.h"
#include "store/TimeStore.h"
#include "text/RegionalFormat.h"

#include <array>
#include <string>
#include <vector>

class PageCanvas;

// What one drawing of a month page reads besides the canvas.
struct DrawInput {
    const TimeStore* store = nullptr;
    const Settings* settings = nullptr;
    RegionalFormat format;

    // The month picker; the year may lie outside 2000..2100 (it is clamped).
    int pickerYear = 2000;
    int pickerMonth = 1;
    int pickerDay = 1;

    // Cursor: column 0..7, store row 0..309, and the pending edit.
    int currentColumn = 0;
    int currentRow = 0;
    bool isEditing = false;
    std::u16string editBuffer;

    bool printing = false;
    int page = 1;  // 1-based page to draw

    // The desktop's colours, read on the screen only: the cursor frame takes
    // its colour, the whole page when the settings ask for "Farben des Systems".
    PageColours desktop;

    // The printer's page in its pixels; the screen's resolution.
    int printerWidth = 4960;
    int printerHeight = 7016;
    int printerPixelsPerInch = 600;
    int screenPixelsPerInch = 96;
    // The current size of the screen page view (read on the screen only).
    int paintBoxWidth = 0;
    int paintBoxHeight = 0;

    double allMonthsTotalDays = 0;  // days
    bool allMonthsTotalComputed = false;

    // Days 1..31 that break a working-time rule: a red mark in their "Datum" cell.
    std::array<bool, 32> lawMarkedDays{};
    // Printed below the sums when not empty: a head line, then one line per
    // finding (date, rule, text). UTF-8.
    std::vector<std::string> lawFindingLines;
};

// What one drawing leaves behind.
struct DrawOutput {
    int shownYear = 2000;
    int shownMonth = 1;
    // The screen page view has the wrong size: nothing was drawn, and only
    // shownYear, shownMonth, firstRowShown (1) and cellcoors (all zero) are valid.
    bool resized = false;
    int paintBoxWidth = 0;
    int paintBoxHeight = 0;

    int pageCount = 1;
    int firstRowShown = 1;  // first row on the page drawn, 1-based
    int lastRowShown = 0;   // last row on the page drawn
    int tableLeft = 0;      // x of the table's left edge, where "Datum" starts
    // The table ends inside the page; a wider one (a large table font) is cut
    // off at the page's right edge.
    bool tableFitsSheet = true;
    CellCoors cellcoors{};
    double monthTotalDays = 0;  // days
    // The "Datum" cell of each marked day drawn, by day 1..31; zero for the rest.
    std::array<CellRect, 32> lawMarkCells{};
    DrawnTable table;
};

// Lays out, computes and draws one page of the picker's month on `canvas`:
// header line, title, carry-over line and column titles on every page, the
// rows and the summary block only on their own page, and the current cell on
// the screen. A page beyond the month's last draws only the head.
DrawOutput DrawMonthPage(PageCanvas& canvas, const DrawInput& input);

// The size of one page at `targetPixelsPerInch`: printer pixels scaled and
// truncated. A printer without a resolution counts as A4 at 600 dpi.
void PageSize(int printerWidth, int printerHeight, int printerPixelsPerInch, int targetPixelsPerInch, int& width,
              int& height);
