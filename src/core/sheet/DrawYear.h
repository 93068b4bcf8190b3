#pragma once

#include "settings/Settings.h"
#include "sheet/CellCoors.h"
#include "sheet/YearOverview.h"
#include "text/RegionalFormat.h"

#include <array>

class PageCanvas;

// Where the year page put its month lines, in canvas pixels.
struct YearPageOutput {
    std::array<CellRect, 12> monthRows{};  // January first
};

// Draws the year overview as one page of pageWidth x pageHeight canvas
// pixels: header line and title as on the month page, then a table of the
// twelve months and a totals line, in the fonts, colours and margins of the
// settings. On the screen (`printing` false) the page is cleared to white
// first.
YearPageOutput DrawYearPage(PageCanvas& canvas, const YearOverview& overview, const Settings& settings,
                            const RegionalFormat& format, bool printing, int pageWidth, int pageHeight);
