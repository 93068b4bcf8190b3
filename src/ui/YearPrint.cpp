#include "ui/YearPrint.h"

#include "app/TimeSheetApp.h"
#include "sheet/DrawYear.h"
#include "ui/QtPageCanvas.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

bool PrintYearPage(QPagedPaintDevice& device, const TimeSheetApp& app)
{
    const int year = std::clamp(app.picker.year, kFirstYear, kLastYear);
    const YearOverview overview = ComputeYear(app.store, app.settings, year, app.Format());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    {
        QtPageCanvas canvas(painter, device.logicalDpiX());
        DrawYearPage(canvas, overview, app.settings, app.Format(), true, device.width(), device.height());
    }
    painter.end();
    return true;
}
