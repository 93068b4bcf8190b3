/*
 * Draws the picked month's page and keeps the session's picture of it in step with what was drawn.
 * DrawMonth packs session, document and platform state into a DrawInput, lets DrawMonthPage paint,
 * and copies back cell coordinates, shown rows, page count and totals; a screen drawing also keeps
 * the working-time-law findings for the tooltips. RepaintPage wraps it and may draw up to four
 * times, so that the paint box size, the page number and the cursor row all match the page before
 * the canvas is presented. The law checks, the day jump, the year overview and the all-months sum
 * read the same store and settings, and each that changes the page ends in a repaint.
 */
#include "app/EditingSession.h"
#include "app/TimeSheetDocument.h"

#include "editing/CellNavigation.h"
#include "editing/ExtraRows.h"
#include "holidays/IsFeiertag.h"
#include "sheet/ComputeMonth.h"
#include "sheet/DrawMonth.h"
#include "sheet/PageCanvas.h"
#include "text/TextFormats.h"

#include <algorithm>

void EditingSession::DrawMonth(PageCanvas& canvas, bool printing, int page)
{
    DrawInput in;
    in.store = &m_document.Store();
    // Settings are taken for the picker's year and month as they stand; the month actually shown
    // comes back in out.shownYear and out.shownMonth.
    in.settings = &m_document.Settings().For(picker.year, picker.month);
    in.format = m_format;
    in.pickerYear = picker.year;
    in.pickerMonth = picker.month;
    in.pickerDay = picker.day;
    in.currentColumn = currentColumn;
    in.currentRow = currentRow;
    in.isEditing = isEditing;
    in.editBuffer = editBuffer;
    in.printing = printing;
    in.page = page;
    // Desktop colours are only fetched for the screen; on paper in.desktop keeps the value
    // DrawInput starts with.
    if (!printing)
        in.desktop = m_platform.DesktopColours();
    const PrinterMetrics printer = m_platform.Printer();
    in.printerWidth = printer.pageWidth;
    in.printerHeight = printer.pageHeight;
    in.printerPixelsPerInch = printer.pixelsPerInch;
    in.screenPixelsPerInch = m_platform.ScreenPixelsPerInch();
    in.paintBoxWidth = paintBoxWidth;
    in.paintBoxHeight = paintBoxHeight;
    in.allMonthsTotalDays = allMonthsTotalDays;
    in.allMonthsTotalComputed = allMonthsTotalComputed;
    // The findings are computed on every drawing, so a screen drawing always refreshes lawFindings
    // below; lawMarkedDays is indexed by day of month.
    std::vector<LawFinding> findings = CheckPickedMonth();
    if (!printing || lawCheck.printMarks)
        for (const LawFinding& finding : findings)
            in.lawMarkedDays[static_cast<std::size_t>(finding.date.day)] = true;
    // On paper the marks have no tooltip: the list goes below the sums.
    if (printing && lawCheck.printMarks && !findings.empty()) {
        in.lawFindingLines.push_back(
            "Hinweise zum Arbeitszeitgesetz (" +
            LawCheckCaption(ResolveLawCheck(lawCheck, m_document.Settings(), picker.year, picker.month)) + "):");
        for (const LawFinding& finding : findings) {
            const LawRuleInfo& info = InfoOf(finding.rule);
            in.lawFindingLines.push_back(
                FormatShortDate(finding.date.year, finding.date.month, finding.date.day, m_format) + "  " +
                std::string(info.paragraph) + " [" + std::string(info.id) + "]: " + LawFindingText(finding));
        }
    }

    DrawOutput out = DrawMonthPage(canvas, in);
    // Only a screen drawing replaces the tooltip data, so printing never disturbs what the view
    // shows; shownTable is kept only from a drawing that was not a resize.
    if (!printing) {
        lawFindings = std::move(findings);
        lawMarkCells = out.lawMarkCells;
        if (!out.resized)
            shownTable = std::move(out.table);
    }
    shownYear = out.shownYear;
    shownMonth = out.shownMonth;
    firstRowShown = out.firstRowShown;
    cellcoors = out.cellcoors;
    tableLeft = out.tableLeft;
    // A resizing pass stops here: its page count, last row and totals are not taken, which is why
    // RepaintPage draws again at once.
    if (out.resized) {
        paintBoxWidth = out.paintBoxWidth;
        paintBoxHeight = out.paintBoxHeight;
        m_platform.ResizePaintBox(paintBoxWidth, paintBoxHeight);
        return;
    }
    pageCount = out.pageCount;
    tableFitsSheet = out.tableFitsSheet;
    lastRowShown = out.lastRowShown;
    monthTotalDays = out.monthTotalDays;
}

void EditingSession::RepaintPage()
{
    // A hidden row takes no keys: the cursor goes to the same column of the
    // day's last shown row. A pending edit stays with the row it was typed in.
    const int shownRow = ShownRowOfDay(m_document.Store(), std::clamp(picker.year, kFirstYear, kLastYear),
                                       std::clamp(picker.month, 1, 12), currentRow);
    // If currentRow is a hidden row, ShownRowOfDay gives another row of the same day; the pending
    // edit is stored with TryToSetEditRes before the row changes, so it stays with the row it was
    // typed in.
    const bool cursorMoved = shownRow != currentRow;
    if (cursorMoved) {
        if (isEditing) {
            TryToSetEditRes();
            isEditing = false;
        }
        currentRow = shownRow;
    }
    const PrinterMetrics printer = m_platform.Printer();
    int width = 0;
    int height = 0;
    PageSize(printer.pageWidth, printer.pageHeight, printer.pixelsPerInch, m_platform.ScreenPixelsPerInch(), width,
             height);
    // Compared before the first DrawMonth, because a resizing drawing overwrites paintBoxWidth and
    // paintBoxHeight.
    const bool mustResize = paintBoxWidth != width || paintBoxHeight != height;
    auto canvas = m_platform.CreateScreenCanvas(width, height);
    DrawMonth(*canvas, false, shownPage);
    // A resize draws nothing; draw again at once so that cellcoors and the
    // view describe the page as soon as this returns.
    if (mustResize)
        DrawMonth(*canvas, false, shownPage);
    // A month or a drawing with fewer pages: the page number follows to the
    // last page instead of showing an empty one.
    const bool pageClamped = pageCount >= 1 && shownPage > pageCount;
    // Example: page 3 was shown and the new month needs two pages, so pageCount is 2 and page 2 is
    // drawn on a fresh canvas; a pageCount of 0 leaves shownPage alone.
    if (pageClamped) {
        shownPage = pageCount;
        canvas = m_platform.CreateScreenCanvas(width, height);
        DrawMonth(*canvas, false, shownPage);
    }
    // Keys go to a cell the user sees: a cursor whose row another page (or
    // no page) of this month holds comes to the shown page, in its column, at
    // the height it had, else onto the page's last row.
    bool cursorCame = false;
    if (!CurrentCellDrawn()) {
        // The vertical middle of the remembered edit rectangle, e.g. Top 100 and Bottom 120 give
        // 110; ChangePage sets editRect to the cell drawn before the page change.
        const int keptHeight = editRect.Top + (editRect.Bottom - editRect.Top) / 2;
        if (const std::optional<PageCell> cell =
                CellAtHeight(cellcoors, firstRowShown, lastRowShown, currentColumn, keptHeight)) {
            if (isEditing) {
                TryToSetEditRes();
                isEditing = false;
            }
            // cellcoors rows sit one above currentRow, as ChangePage's currentRow + 1 shows.
            currentRow = cell->row - 1;
            canvas = m_platform.CreateScreenCanvas(width, height);
            DrawMonth(*canvas, false, shownPage);
            cursorCame = true;
        }
    }
    m_platform.PresentScreenCanvas(*canvas);
    if (cursorMoved || pageClamped || cursorCame)
        FollowCurrentCell();
}

std::vector<LawFinding> EditingSession::CheckLaw(HolidayDate first, HolidayDate last) const
{
    // Settings are resolved for the range's last month, so a whole year is checked with December's
    // law and settings.
    const ResolvedLawCheck resolved = ResolveLawCheck(lawCheck, m_document.Settings(), last.year, last.month);
    return CheckWorkingTimeLaw(m_document.Store(), resolved.settings, resolved.law, first, last, &m_lawDays);
}

std::vector<LawFinding> EditingSession::CheckPickedMonth() const
{
    const int year = std::clamp(picker.year, kFirstYear, kLastYear);
    const int month = std::clamp(picker.month, 1, 12);
    // The whole picked month, with year and month clamped into the range the page can show.
    return CheckLaw({year, month, 1}, {year, month, GetMonthDays(year, static_cast<std::uint8_t>(month))});
}

std::string EditingSession::LawFindingsAt(int x, int y) const
{
    std::string text;
    // Index 0 is skipped; a zero rectangle means no mark was drawn for that day, and several
    // findings of one day are joined by line breaks.
    for (std::size_t day = 1; day < lawMarkCells.size(); ++day) {
        const CellRect& cell = lawMarkCells[day];
        if (cell.IsZero() || !cell.Contains(x, y))
            continue;
        for (const LawFinding& finding : lawFindings) {
            if (finding.date.day != static_cast<int>(day))
                continue;
            const LawRuleInfo& info = InfoOf(finding.rule);
            if (!text.empty())
                text += '\n';
            text += std::string(info.paragraph) + " [" + std::string(info.id) + "]: " + LawFindingText(finding);
        }
    }
    return text;
}

void EditingSession::ShowDay(int day)
{
    CommitPendingEdit();
    // The first row of the clamped day, e.g. day 3 gives row 2 * kRowsPerDay + 1.
    const auto row = static_cast<std::size_t>(kRowsPerDay * (std::clamp(day, 1, 31) - 1) + 1);
    const auto drawn = [&] { return !cellcoors[0][row].IsZero(); };
    // Pages are tried from 1 upward, each repaint renewing cellcoors and pageCount; if none draws
    // the row, no cell is selected and the last page tried stays shown.
    for (int page = 1; !drawn() && page <= pageCount; ++page) {
        shownPage = page;
        RepaintPage();
    }
    if (drawn())
        SelectCell(0, static_cast<int>(row));
}

YearOverview EditingSession::ComputeYearPage(int year, bool printing) const
{
    YearOverview overview = ComputeYear(m_document.Store(), m_document.Settings(), year, m_format);
    // Law counts are added only when the law resolved for December is not None and, on paper, only
    // when printMarks is set.
    if ((printing && !lawCheck.printMarks) ||
        ResolveLawCheck(lawCheck, m_document.Settings(), year, 12).law == WorkingTimeLaw::None)
        return overview;
    // One check covers the whole year; its findings are counted per month and summed into the
    // total.
    const std::array<int, 12> counts = CountFindingsByMonth(CheckLaw({year, 1, 1}, {year, 12, 31}), year);
    overview.lawChecked = true;
    for (std::size_t m = 0; m < counts.size(); ++m) {
        overview.months[m].lawFindings = counts[m];
        overview.total.lawFindings += counts[m];
    }
    return overview;
}

void EditingSession::ShowSumOfAllMonths()
{
    // The computation alone gives each month's time; no page is drawn.
    const CalendarDate remembered = picker;
    // The result is only kept with allMonthsTotalComputed set, and the repaint hands both to
    // DrawMonthPage through DrawInput.
    allMonthsTotalDays = SumAllMonths(m_document.Store(), m_document.Settings());
    picker = remembered;
    allMonthsTotalComputed = true;
    RepaintPage();
}
