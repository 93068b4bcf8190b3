#pragma once

#include "sheet/PrintSheets.h"

class TimeSheetApp;

// The year overview of the picker's year as one printed sheet, on a page of
// pageWidth x pageHeight pixels at the canvas's resolution. `app` must outlive
// the result.
DrawSheet YearSheet(const TimeSheetApp& app, int pageWidth, int pageHeight);
