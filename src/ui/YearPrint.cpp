#include "ui/YearPrint.h"

#include "app/TimeSheetApp.h"
#include "sheet/DrawYear.h"

#include <algorithm>

DrawSheet YearSheet(const TimeSheetApp& app, int pageWidth, int pageHeight)
{
    const int year = std::clamp(app.Session().Picker().year, kFirstYear, kLastYear);
    return [&app, year, pageWidth, pageHeight](PageCanvas& canvas, int) {
        const YearOverview overview = app.Session().ComputeYearPage(year, true);
        DrawYearPage(canvas, overview, app.Document().Settings().Newest(), app.Format(), true, pageWidth, pageHeight);
        return 1;
    };
}
