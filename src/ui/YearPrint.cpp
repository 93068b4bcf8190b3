#include "ui/YearPrint.h"

#include "app/TimeSheetApp.h"
#include "sheet/DrawYear.h"

#include <algorithm>

DrawSheet YearSheet(const TimeSheetApp& app, int pageWidth, int pageHeight)
{
    const int year = std::clamp(app.picker.year, kFirstYear, kLastYear);
    return [&app, year, pageWidth, pageHeight](PageCanvas& canvas, int) {
        const YearOverview overview = app.ComputeYearPage(year, true);
        DrawYearPage(canvas, overview, app.settings.Newest(), app.Format(), true, pageWidth, pageHeight);
        return 1;
    };
}
