#include "app/TimeSheetApp.h"

#include "editing/ExtraRows.h"
#include "sheet/ComputeMonth.h"
#include "sheet/DrawMonth.h"
#include "sheet/PageCanvas.h"

#include <algorithm>

void TimeSheetApp::DrawMonth(PageCanvas& canvas, bool printing, int page)
{
    DrawInput in;
    in.store = &store;
    in.settings = &settings;
    in.format = m_format;
    in.pickerYear = picker.year;
    in.pickerMonth = picker.month;
    in.pickerDay = picker.day;
    in.cellx = cellx;
    in.celly = celly;
    in.inedit = inedit;
    in.strtoedit = strtoedit;
    in.printing = printing;
    in.page = page;
    const PrinterMetrics printer = m_platform.Printer();
    in.printerWidth = printer.pageWidth;
    in.printerHeight = printer.pageHeight;
    in.printerPixelsPerInch = printer.pixelsPerInch;
    in.screenPixelsPerInch = m_platform.ScreenPixelsPerInch();
    in.paintBoxWidth = paintBoxWidth;
    in.paintBoxHeight = paintBoxHeight;
    in.gesamtzeitallermonate = gesamtzeitallermonate;
    in.gesamtzeitallermonateberechnet = gesamtzeitallermonateberechnet;

    const DrawOutput out = DrawMonthPage(canvas, in);
    yeartoedit = out.yeartoedit;
    monthtoedit = out.monthtoedit;
    startday = out.startday;
    cellcoors = out.cellcoors;
    tableLeft = out.tableLeft;
    if (out.resized) {
        paintBoxWidth = out.paintBoxWidth;
        paintBoxHeight = out.paintBoxHeight;
        m_platform.ResizePaintBox(paintBoxWidth, paintBoxHeight);
        return;
    }
    anzpag = out.anzpag;
    maxday = out.maxday;
    globalgeszeit = out.globalgeszeit;
}

void TimeSheetApp::PaintBox1Paint()
{
    // A hidden row takes no keys: the cursor goes to the same column of the
    // day's last shown row. A pending edit stays with the row it was typed in.
    const int shownRow =
        ShownRowOfDay(store, std::clamp(picker.year, kFirstYear, kLastYear), std::clamp(picker.month, 1, 12), celly);
    const bool cursorMoved = shownRow != celly;
    if (cursorMoved) {
        if (inedit) {
            TryToSetEditRes();
            inedit = false;
        }
        celly = shownRow;
    }
    const PrinterMetrics printer = m_platform.Printer();
    int width = 0;
    int height = 0;
    PageSize(printer.pageWidth, printer.pageHeight, printer.pixelsPerInch, m_platform.ScreenPixelsPerInch(), width,
             height);
    const bool mustResize = paintBoxWidth != width || paintBoxHeight != height;
    auto canvas = m_platform.CreateScreenCanvas(width, height);
    DrawMonth(*canvas, false, pageEd);
    // A resize draws nothing; draw again at once so that cellcoors and the
    // view describe the page as soon as this returns.
    if (mustResize)
        DrawMonth(*canvas, false, pageEd);
    // A month or a drawing with fewer pages: the page number follows to the
    // last page instead of showing an empty one.
    const bool pageClamped = anzpag >= 1 && pageEd > anzpag;
    if (pageClamped) {
        pageEd = anzpag;
        canvas = m_platform.CreateScreenCanvas(width, height);
        DrawMonth(*canvas, false, pageEd);
    }
    m_platform.PresentScreenCanvas(*canvas);
    if (cursorMoved || pageClamped)
        FollowCurrentCell();
}

void TimeSheetApp::StundenallerMonateaddieren1Click()
{
    // The computation alone gives each month's time; no page is drawn.
    const CalendarDate remembered = picker;
    gesamtzeitallermonate = SumAllMonths(store, settings, m_format);
    picker = remembered;
    gesamtzeitallermonateberechnet = true;
    PaintBox1Paint();
}
