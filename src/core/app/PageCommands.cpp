#include "app/TimeSheetApp.h"

#include "sheet/ComputeMonth.h"
#include "sheet/DrawMonth.h"
#include "sheet/PageCanvas.h"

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
    m_platform.PresentScreenCanvas(*canvas);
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
