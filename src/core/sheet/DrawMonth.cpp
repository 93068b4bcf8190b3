#include "sheet/DrawMonth.h"

#include "holidays/IsFeiertag.h"
#include "sheet/ComputeMonth.h"
#include "sheet/ElideText.h"
#include "sheet/PageCanvas.h"
#include "text/CalendarNames.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

// The colours a drawing uses: the desktop's on a screen that asks for them,
// else the page's own with the fills of the settings.
PageColours ColoursOf(const DrawInput& in)
{
    const Settings& s = *in.settings;
    if (!in.printing && s.marks.systemColours)
        return in.desktop;
    PageColours c;
    c.weekday = s.colours.weekday;
    c.weekend = s.colours.weekend;
    c.holiday = s.colours.holiday;
    c.titleRow = s.colours.titleRow;
    if (!in.printing)
        c.cursor = in.desktop.cursor;
    return c;
}

// Millimetres per inch of the margin settings.
constexpr double kMillimetresPerInch = 25.39995;

// Round to nearest, ties to even; absurd values (from a damaged document)
// are held to a range where the page arithmetic cannot overflow.
int RoundEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -1.0e6, 1.0e6)));
}

std::string ToUtf8(const std::u16string& text)
{
    return Utf16ToUtf8(text);
}

// The geometry of the table, in canvas pixels.
struct Layout {
    int pageMargin = 0;
    int cellMargin = 0;
    int dateWidth = 0;     // inner width of the date column
    int weekdayWidth = 0;  // inner width of the weekday column
    int narrowWidth = 0;   // inner width of a narrow column
    int amountWidth = 0;   // inner width of narrow column 9, which holds the amounts: at least narrowWidth
    int rowHeight = 0;
    int weekdayLeft = 0;                // left border of the weekday column
    int timesLeft = 0;                  // left border of the first narrow column
    std::array<int, 12> columnRight{};  // right border of narrow column k; columnRight[0] = timesLeft
    int tableRight = 0;
    int pageW = 0;
    int pageH = 0;
    bool amountShown = true;
    bool fitsSheet = true;  // the table ends inside the sheet
};

class MonthPage {
public:
    // `out` is the caller's, so that the cell rectangles are not copied.
    MonthPage(PageCanvas& canvas, const DrawInput& input, DrawOutput& out)
        : m_canvas(canvas),
          m_in(input),
          m_s(*input.settings),
          m_out(out),
          m_colours(ColoursOf(input)),
          m_fontsFollowDesktop(!input.printing && m_s.marks.systemColours)
    {
    }

    void Draw();

private:
    PageCanvas& m_canvas;
    const DrawInput& m_in;
    const Settings& m_s;
    DrawOutput& m_out;
    const PageColours m_colours;
    // The fonts' own colours give way to the desktop's text colour.
    const bool m_fontsFollowDesktop;
    Layout m_l;
    int m_year = 2000;
    int m_month = 1;
    int m_days = 31;

    // Nothing lies outside the sheet: the texts of a table wider than the
    // sheet are cut at its edge.
    void Text(int x, int y, std::string_view text)
    {
        if (m_l.fitsSheet)
            m_canvas.TextOut(x, y, text);
        else
            SheetText(x, y, text);
    }
    // A text that runs free from the page margin, cut at the sheet's edge.
    void SheetText(int x, int y, std::string_view text)
    {
        const std::string shown = ElideText(m_canvas, text, m_l.pageW - x);
        if (!shown.empty())
            m_canvas.TextOut(x, y, shown);
    }
    // The room for a text in a cell; the remarks cell of a table wider than
    // the page ends at the page's edge.
    int TextRoom(const CellRect& cell) const
    {
        return std::min(cell.Right, m_l.pageW) - cell.Left - 2 * m_l.cellMargin;
    }
    // A text cut with "…" where it would cross the cell's right edge.
    void CellText(const CellRect& cell, std::string_view text)
    {
        Text(cell.Left + m_l.cellMargin, cell.Top + m_l.cellMargin, ElideText(m_canvas, text, TextRoom(cell)));
    }
    void UseFont(const FontSetting& font)
    {
        m_canvas.SetFont(font);
        if (m_fontsFollowDesktop)
            m_canvas.SetFontColor(m_colours.ink);
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        m_canvas.MoveTo(x1, y1);
        m_canvas.LineTo(x2, y2);
    }
    void Rules(int w);
    void ColumnTitles(int w);
    void TableColumns(int w);
    // The sheets the rows take when the first starts at `top`, as Draw
    // breaks them.
    int RowSheets(const MonthResult& result, int top) const;
    void Row(const RowResult& row, int r, int w);
    void LawMark(int day, int w);
    void HoursUnderline(int x, int w, std::string_view hours, int lines, std::uint32_t colour);
    int Summary(const MonthResult& result, int w, int sheet, int laterTop);
    void CurrentCell();
    int AmountWidth(const MonthResult& result);
    std::string SumText(double hours) const
    {
        return m_s.layout.sumAsHoursMinutes ? FormatHoursMinutes(hours) : FormatTwoDecimals(hours, m_in.format);
    }
};

// The top rule and the vertical rules of one row.
void MonthPage::Rules(int w)
{
    const Layout& l = m_l;
    m_canvas.SetPenColor(m_colours.ink);
    m_canvas.SetPenWidth(1);
    Line(l.pageMargin, w, l.tableRight, w);
    for (int x : {l.pageMargin, l.weekdayLeft, l.timesLeft})
        Line(x, w, x, w + l.rowHeight);
    const int lastNarrow = l.amountShown ? 11 : 10;
    for (int k = 1; k <= lastNarrow; ++k)
        Line(l.columnRight[static_cast<std::size_t>(k)], w, l.columnRight[static_cast<std::size_t>(k)],
             w + l.rowHeight);
    Line(l.tableRight, w, l.tableRight, w + l.rowHeight);
}

int MonthPage::RowSheets(const MonthResult& result, int top) const
{
    const Layout& l = m_l;
    int sheets = 1;
    int w = top;
    std::size_t next = 0;
    for (int r = 1; r <= 10 * m_days; ++r) {
        if (w + l.rowHeight > l.pageH - l.pageMargin) {
            ++sheets;
            w = top;
        }
        if (next >= result.rows.size() || result.rows[next].row != r - 1)
            continue;
        ++next;
        w += l.rowHeight;
    }
    return sheets;
}

void MonthPage::ColumnTitles(int w)
{
    const Layout& l = m_l;
    const auto c = [&](int k) { return l.columnRight[static_cast<std::size_t>(k)]; };
    const int y = w + l.cellMargin;
    Text(l.pageMargin + l.cellMargin, y, "Datum");
    Text(l.weekdayLeft + l.cellMargin, y, "Tag");
    Text(c(0) + l.cellMargin, y, "Von");
    Text(c(1) + l.cellMargin, y, "Bis");
    Text(c(2) + l.cellMargin, y, "Von");
    Text(c(3) + l.cellMargin, y, "Bis");
    if (!m_s.timeCompensation)
        Text(c(4) + l.cellMargin, y, "Von");
    Text(c(5) + l.cellMargin, y, m_s.timeCompensation ? "Ausgl." : "Bis");
    Text(c(6) + l.cellMargin, y, "Std");
    Text(c(7) + l.cellMargin, y, "Faktor");
    const int shift = l.amountShown ? 1 : 0;
    if (l.amountShown) {
        const std::string currency = ToUtf8(m_s.currency);
        Text(c(9) - l.cellMargin - m_canvas.TextWidth(currency), y, currency);
    }
    Text(c(8 + shift) + l.cellMargin, y, "Ü.Std");
    Text(c(9 + shift) + l.cellMargin, y, "Ticket");
    Text(c(10 + shift) + l.cellMargin, y, "Bemerkungen");
}

void MonthPage::TableColumns(int w)
{
    const Layout& l = m_l;
    const auto c = [&](int k) { return l.columnRight[static_cast<std::size_t>(k)]; };
    const int shift = l.amountShown ? 1 : 0;
    std::vector<DrawnTable::Column>& columns = m_out.table.columns;
    columns.reserve(15);
    columns.push_back({"Datum", l.pageMargin, l.weekdayLeft, -1});
    columns.push_back({"Tag", l.weekdayLeft, l.timesLeft, -1});
    for (int k = 0; k < kTimeColumns; ++k) {
        std::string title = k % 2 == 0 ? "Von" : "Bis";
        if (m_s.timeCompensation && k == 4)
            title.clear();
        else if (m_s.timeCompensation && k == 5)
            title = "Ausgl.";
        columns.push_back({std::move(title), c(k), c(k + 1), k});
    }
    columns.push_back({"Std", c(6), c(7), -1});
    columns.push_back({"Faktor", c(7), c(8), -1});
    if (l.amountShown)
        columns.push_back({ToUtf8(m_s.currency), c(8), c(9), -1});
    columns.push_back({"Ü.Std", c(8 + shift), c(9 + shift), -1});
    columns.push_back({"Ticket", c(9 + shift), c(10 + shift), kTicketColumn});
    columns.push_back({"Bemerkungen", c(10 + shift), l.tableRight, kRemarkColumn});
    m_out.table.titleTop = w;
}

void MonthPage::Row(const RowResult& row, int r, int w)
{
    const Layout& l = m_l;
    const auto c = [&](int k) { return l.columnRight[static_cast<std::size_t>(k)]; };
    const TimeStore& store = *m_in.store;

    const std::uint32_t fill = row.dayState == kHoliday                               ? m_colours.holiday
                               : row.dayState == kSaturday || row.dayState == kSunday ? m_colours.weekend
                                                                                      : m_colours.weekday;
    m_canvas.SetPenColor(fill);
    m_canvas.SetBrushColor(fill);
    m_canvas.Rectangle(l.pageMargin, w, l.tableRight, w + l.rowHeight);
    Rules(w);
    Text(l.pageMargin + l.cellMargin, w + l.cellMargin, FormatShortDate(m_year, m_month, row.day, m_in.format));
    Text(l.weekdayLeft + l.cellMargin, w + l.cellMargin,
         kWeekdayNames[static_cast<std::size_t>(std::clamp(row.weekday, 0, 6))]);
    if (r % kRowsPerDay == 1 && m_in.lawMarkedDays[static_cast<std::size_t>(row.day)])
        LawMark(row.day, w);

    // Time cells reach one pixel past their right and bottom rules, text
    // cells past their bottom rule only.
    auto& coors = m_out.cellcoors;
    const auto ri = static_cast<std::size_t>(r);
    for (int k = 1; k <= 6; ++k)
        coors[static_cast<std::size_t>(k - 1)][ri] = {c(k - 1), w, c(k) + 1, w + l.rowHeight + 1};
    const int shift = l.amountShown ? 1 : 0;
    coors[6][ri] = {c(9 + shift), w, c(10 + shift), w + l.rowHeight + 1};
    coors[7][ri] = {c(10 + shift), w, l.tableRight, w + l.rowHeight + 1};

    // On the screen the cell being edited shows the edit buffer instead; a
    // printed sheet has no edit buffer, so it keeps the stored value.
    const bool editing = m_in.isEditing && !m_in.printing && m_in.currentRow == r - 1;
    for (int i = 0; i < kTimeColumns; ++i) {
        if (editing && m_in.currentColumn == i)
            continue;
        const TimeCell& cell = store.Data(m_year, m_month, r - 1, i);
        if (cell.isSet == 0)
            continue;
        const CellRect& rect = coors[static_cast<std::size_t>(i)][ri];
        if (cell.code == kCodeTime)
            Text(rect.Left + l.cellMargin, rect.Top + l.cellMargin, FormatTimeOfDay(cell.time, m_in.format));
        else if (cell.code > 0 && cell.code < static_cast<int>(kDayCodeTexts.size()))
            Text(rect.Left + l.cellMargin, rect.Top + l.cellMargin, kDayCodeTexts[static_cast<std::size_t>(cell.code)]);
    }
    const TextCell& ticket = store.Ticket(m_year, m_month, r - 1);
    if (ticket.isSet != 0 && !(editing && m_in.currentColumn == kTicketColumn))
        CellText(coors[6][ri], Win1252ToUtf8(ticket.Text()));
    const TextCell& remark = store.Remark(m_year, m_month, r - 1);
    if (remark.isSet != 0 && !(editing && m_in.currentColumn == kRemarkColumn))
        CellText(coors[7][ri], Win1252ToUtf8(remark.Text()));

    const int y = w + l.cellMargin;
    const std::string hours = FormatTimeOfDay(row.time, m_in.format);
    if (row.mark == TimeMark::None) {
        Text(c(6) + 1 + l.cellMargin, y, hours);
    } else {
        const std::uint32_t kept = m_canvas.FontColor();
        const std::uint32_t colour = row.mark == TimeMark::Blue ? m_colours.blueMark : m_colours.greenMark;
        m_canvas.SetFontColor(colour);
        Text(c(6) + 1 + l.cellMargin, y, hours);
        m_canvas.SetFontColor(kept);
        HoursUnderline(c(6) + 1 + l.cellMargin, w, hours, row.mark == TimeMark::Green ? 2 : 1, colour);
    }
    Text(c(7) + 1 + l.cellMargin, y, FormatTwoDecimals(row.factor, m_in.format));
    if (l.amountShown) {
        const std::string amount = FormatTwoDecimals(row.amount, m_in.format);
        Text(c(9) - l.cellMargin + 1 - m_canvas.TextWidth(amount), y, amount);
    }
    if (row.hasOvertime && !row.overtimeText.empty())
        Text(c(8 + shift) + l.cellMargin, y, row.overtimeText);
}

// A marked day's hours are underlined too, once for the blue mark and twice
// for the green: a grey printout or a reader who cannot tell the colours
// apart still sees which days are marked.
void MonthPage::HoursUnderline(int x, int w, std::string_view hours, int lines, std::uint32_t colour)
{
    if (!m_l.fitsSheet && x >= m_l.pageW)
        return;
    const int thickness = std::max(1, m_canvas.PixelsPerInch() / 96);
    const int right = std::min(x + m_canvas.TextWidth(hours), m_l.pageW);
    const int lowest = w + m_l.rowHeight - thickness;
    int y = std::min(w + m_l.cellMargin + m_canvas.TextHeight(hours) - thickness, lowest);
    m_canvas.SetPenColor(colour);
    m_canvas.SetPenWidth(1);
    for (int i = 0; i < lines; ++i) {
        for (int t = 0; t < thickness; ++t)
            Line(x, y + t, right, y + t);
        y = std::min(y + 2 * thickness, lowest);
    }
    m_canvas.SetPenColor(m_colours.ink);
}

// A red corner in the top right of the day's "Datum" cell, drawn line by line.
void MonthPage::LawMark(int day, int w)
{
    const Layout& l = m_l;
    const int size = std::max(4, l.rowHeight / 3);
    m_canvas.SetPenColor(m_colours.lawMark);
    m_canvas.SetPenWidth(1);
    for (int i = 0; i < size; ++i)
        Line(l.weekdayLeft - size + i, w + 1 + i, l.weekdayLeft, w + 1 + i);
    m_out.lawMarkCells[static_cast<std::size_t>(day)] = {l.pageMargin, w, l.weekdayLeft, w + l.rowHeight};
}

// The block below the table: the sums, the lines at the page margin and the
// ticket table. A part that would reach into the bottom margin continues on a
// further sheet below its page head. Texts only on the requested sheet, the
// y steps on every call. Returns the month's number of sheets.
int MonthPage::Summary(const MonthResult& result, int w, int sheet, int laterTop)
{
    const Layout& l = m_l;
    const auto c = [&](int k) { return l.columnRight[static_cast<std::size_t>(k)]; };
    const MonthTotals& totals = result.totals;
    const int bottom = l.pageH - l.pageMargin;
    bool drawn = m_in.page == sheet;
    // The next part of `height` goes `gap` below w, or `topGap` below the head
    // of a new sheet when it would reach into the bottom margin. Nothing moves
    // off a sheet that holds nothing below its head: no sheet could hold it.
    const auto place = [&](int gap, int height, int topGap) {
        const bool newSheet = w + gap + height > bottom && w > laterTop;
        if (newSheet) {
            ++sheet;
            w = laterTop + topGap;
        } else {
            w += gap;
        }
        drawn = m_in.page == sheet;
        return newSheet;
    };
    const auto text = [&](int x, int y, const std::string& s) {
        if (drawn)
            SheetText(x, y, s);
    };
    const auto label = [&](int y, const std::string& s) {
        text(c(5) + l.cellMargin + 1 - m_canvas.TextWidth(s), y, s);
    };
    const auto value = [&](int y, const std::string& s) { text(c(6) + 1 + l.cellMargin, y, s); };
    const auto amount = [&](int y, const std::string& s) {
        text(c(9) - l.cellMargin + 1 - m_canvas.TextWidth(s), y, s);
    };

    // 1. bold; 2. monthly rule; 3.-7. sums and account; 8. all months;
    // 9.-11. vacation, night and remark lines; 12.-13. tickets.
    m_canvas.SetBold(true);
    const int lineHeight = m_canvas.TextHeight(" ");
    // The hidden amount column puts the month amount one row below "Summe:".
    const int monthlyHeight = totals.monthlyRuleFired ? l.rowHeight : 0;
    int sumsHeight = (l.amountShown ? 1 : 2) * l.rowHeight;
    if (m_in.allMonthsTotalComputed)
        sumsHeight = std::max(sumsHeight, lineHeight + l.rowHeight);
    place(0, monthlyHeight + sumsHeight, 0);
    if (totals.monthlyRuleFired) {
        label(w + l.cellMargin, "Überstunden:");
        value(w + l.cellMargin, FormatTwoDecimals(totals.monthlyExcessHours, m_in.format));
        if (l.amountShown)
            amount(w + l.cellMargin, FormatTwoDecimals(totals.monthlyPremium, m_in.format));
        w += l.rowHeight;
    }
    label(w + l.cellMargin, "Summe:");
    value(w + l.cellMargin, SumText(24 * totals.time));
    amount(l.amountShown ? w + l.cellMargin : w + l.cellMargin + l.rowHeight,
           FormatTwoDecimals(totals.amount, m_in.format));
    if (m_s.overtime.daily.enabled)
        text(c(l.amountShown ? 9 : 8) + l.cellMargin, w + l.cellMargin, SumText(24 * result.overtimeAccount));
    if (m_in.allMonthsTotalComputed) {
        label(w + lineHeight + l.cellMargin, "Summe aller Monate:");
        value(w + lineHeight + l.cellMargin, SumText(m_in.allMonthsTotalDays * 24));
    }
    w += sumsHeight;

    // The lines at the page margin follow one blank line below the sums, so
    // that they never run into "Summe:" or the table above it.
    std::vector<std::string> lines;
    const double vacationSoFar = totals.vacationBefore + totals.vacationMonth;
    if (m_s.showDayCounts &&
        (totals.vacationBefore > 0 || totals.vacationMonth > 0 || totals.sickDays > 0 || totals.freeDays > 0)) {
        if (totals.vacationMonth > 0)
            lines.push_back("Urlaubstage dieser Monat: " + FormatGeneral(totals.vacationMonth, m_in.format));
        if (vacationSoFar > 0)
            lines.push_back("Urlaubstage in diesem Jahr bis zu diesem Monat: " +
                            FormatGeneral(vacationSoFar, m_in.format));
        if (totals.vacationYear > 0) {
            lines.push_back("Urlaubstage in diesem Jahr gesamt genommen: " +
                            FormatGeneral(totals.vacationYear, m_in.format));
            lines.push_back("Resturlaub in diesem Jahr: " +
                            FormatGeneral(m_s.vacationDaysPerYear - totals.vacationYear, m_in.format));
        }
        if (totals.sickDays > 0)
            lines.push_back("Krankheitstage: " + std::to_string(totals.sickDays));
        if (totals.freeDays > 0)
            lines.push_back("Freie Tage: " + std::to_string(totals.freeDays));
    }
    if (totals.nightTime > 0)
        lines.push_back("Nachtstunden: " + SumText(24 * totals.nightTime));
    if (totals.remarkSum != 0)
        lines.push_back("Summe der unter Bemerkungen eingegebenen Beträge: " +
                        FormatGeneral(totals.remarkSum, m_in.format));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        place(i == 0 ? lineHeight : 0, lineHeight, lineHeight);
        text(l.pageMargin, w, lines[i]);
        w += lineHeight;
    }

    if (!result.tickets.empty()) {
        // Names are cut so that the time column stays inside the page margin.
        const std::string gap = "  ";
        int timeW = m_canvas.TextWidth("Gesamtzeit");
        std::vector<std::string> times;
        times.reserve(result.tickets.size());
        for (const auto& ticket : result.tickets) {
            times.push_back(SumText(24 * ticket.time));
            timeW = std::max(timeW, m_canvas.TextWidth(times.back()));
        }
        const int nameRoom = l.pageW - 2 * l.pageMargin - timeW - m_canvas.TextWidth(gap);
        std::vector<std::string> names;
        names.reserve(result.tickets.size());
        int colW = m_canvas.TextWidth("Ticket  ");
        for (const auto& ticket : result.tickets) {
            names.push_back(ElideText(m_canvas, Win1252ToUtf8(ticket.name), nameRoom) + gap);
            colW = std::max(colW, m_canvas.TextWidth(names.back()));
        }
        const int headHeight = m_canvas.TextHeight("Ticket  Gesamtzeit");
        // Every sheet the table runs on starts with its head.
        const int firstGap = (lines.empty() ? 1 : 2) * lineHeight;
        for (std::size_t i = 0; i < result.tickets.size(); ++i) {
            m_canvas.SetBold(false);
            const int rowHeight = m_canvas.TextHeight(names[i] + times[i]);
            const bool first = i == 0;
            const bool head = place(first ? firstGap : 0, (first ? headHeight : 0) + rowHeight, lineHeight) || first;
            if (head) {
                m_canvas.SetBold(true);
                text(l.pageMargin, w, "Ticket  ");
                text(l.pageMargin + colW, w, "Gesamtzeit");
                w += headHeight;
                m_canvas.SetBold(false);
            }
            text(l.pageMargin, w, names[i]);
            text(l.pageMargin + colW, w, times[i]);
            w += rowHeight;
        }
    }

    // The law check's findings, the head in bold; a line too long for the
    // page is cut.
    const std::vector<std::string>& findings = m_in.lawFindingLines;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        m_canvas.SetBold(i == 0);
        const std::string shown = ElideText(m_canvas, findings[i], l.pageW - 2 * l.pageMargin);
        const int height = m_canvas.TextHeight(shown.empty() ? " " : shown);
        place(i == 0 ? 2 * lineHeight : 0, height, lineHeight);
        text(l.pageMargin, w, shown);
        w += height;
    }
    m_canvas.SetBold(false);
    return sheet;
}

// The widest text that ends at the right rule of narrow column 9: the day
// amounts when the column shows them, and the month's sums in bold. Every
// page of the month measures the whole month, so all sheets have one layout.
int MonthPage::AmountWidth(const MonthResult& result)
{
    int width = 0;
    if (!m_s.layout.hideCurrency)
        for (const RowResult& row : result.rows)
            width = std::max(width, m_canvas.TextWidth(FormatTwoDecimals(row.amount, m_in.format)));
    m_canvas.SetBold(true);
    width = std::max(width, m_canvas.TextWidth(FormatTwoDecimals(result.totals.amount, m_in.format)));
    if (result.totals.monthlyRuleFired && !m_s.layout.hideCurrency)
        width = std::max(width, m_canvas.TextWidth(FormatTwoDecimals(result.totals.monthlyPremium, m_in.format)));
    return width;
}

void MonthPage::CurrentCell()
{
    const auto x = static_cast<std::size_t>(std::clamp(m_in.currentColumn, 0, 7));
    const auto y = static_cast<std::size_t>(std::clamp(m_in.currentRow, 0, kRowCount - 1) + 1);
    const CellRect rect = m_out.cellcoors[x][y];
    // A cell on another page has no rectangle; a frame or buffer at (0, 0)
    // would only smear the page head.
    if (rect.IsZero())
        return;
    m_canvas.SetBrushClear();
    // Three page pixels stay at least two screen pixels at the smallest zoom.
    m_canvas.SetPenColor(m_colours.cursor);
    m_canvas.SetPenWidth(3);
    m_canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
    m_canvas.SetPenWidth(1);
    if (m_in.isEditing) {
        // The end of the buffer stays in sight: that is where typing goes on.
        UseFont(m_s.fonts.table);
        Text(rect.Left + m_l.cellMargin, rect.Top + m_l.cellMargin,
             ElideTextStart(m_canvas, Utf16ToUtf8(m_in.editBuffer), TextRoom(rect)));
    }
}

void MonthPage::Draw()
{
    // 1. shown month; 2.-3. reset (the computation comes after the size
    //    check); 4.-6. margins, table top, page size; 7.-8. widths;
    //    9.-14. page head; 15. rows; 16. summary; 17. current cell.
    Layout& l = m_l;
    m_year = std::clamp(m_in.pickerYear, kFirstYear, kLastYear);
    m_month = std::clamp(m_in.pickerMonth, 1, 12);
    m_days = GetMonthDays(m_year, static_cast<std::uint8_t>(m_month));
    m_out.shownYear = m_year;
    m_out.shownMonth = m_month;
    m_out.firstRowShown = 1;

    const int dpi = m_canvas.PixelsPerInch();
    l.pageMargin = RoundEven(m_s.layout.marginMm / kMillimetresPerInch * dpi);
    l.cellMargin = RoundEven(m_s.layout.cellMarginMm / kMillimetresPerInch * dpi);
    m_out.tableLeft = l.pageMargin;

    const std::string header = ToUtf8(m_s.layout.headerLine);
    const std::string title = "Rerareraveded " + std::string(kMonthNames[static_cast<std::size_t>(m_month - 1)]) + " " +
                              std::to_string(m_year) + " " + ToUtf8(m_s.name);
    UseFont(m_s.fonts.header);
    const int headerHeight = m_canvas.TextHeight(header);
    UseFont(m_s.fonts.title);
    const int titleHeight = m_canvas.TextHeight(title);
    const int top = l.pageMargin + 2 * headerHeight + 2 * titleHeight;

    PageSize(m_in.printerWidth, m_in.printerHeight, m_in.printerPixelsPerInch,
             m_in.printing ? m_in.printerPixelsPerInch : m_in.screenPixelsPerInch, l.pageW, l.pageH);
    if (!m_in.printing && (m_in.paintBoxWidth != l.pageW || m_in.paintBoxHeight != l.pageH)) {
        // The view takes the page's size first; its next paint draws.
        m_out.resized = true;
        m_out.paintBoxWidth = l.pageW;
        m_out.paintBoxHeight = l.pageH;
        return;
    }

    const MonthResult result = ComputeMonth(*m_in.store, m_s, m_year, m_month, m_in.format);
    m_out.monthTotalDays = result.totals.time;

    UseFont(m_s.fonts.table);
    l.amountShown = !m_s.layout.hideCurrency;
    l.dateWidth =
        m_canvas.TextWidth(FormatShortDate(m_year, m_month, std::clamp(m_in.pickerDay, 1, m_days), m_in.format));
    l.weekdayWidth = m_canvas.TextWidth("Tag");
    for (auto day : kWeekdayNames)
        l.weekdayWidth = std::max(l.weekdayWidth, m_canvas.TextWidth(day));
    l.narrowWidth = std::max(m_canvas.TextWidth("00:00"), m_canvas.TextWidth("Faktor"));
    if (l.amountShown)
        l.narrowWidth = std::max(l.narrowWidth, m_canvas.TextWidth(ToUtf8(m_s.currency)));
    l.amountWidth = std::max(l.narrowWidth, AmountWidth(result));
    UseFont(m_s.fonts.table);
    l.rowHeight = m_canvas.TextHeight(" ") + 2 * l.cellMargin;
    l.weekdayLeft = l.pageMargin + l.dateWidth + 2 * l.cellMargin;
    l.timesLeft = l.weekdayLeft + l.weekdayWidth + 2 * l.cellMargin;
    for (int k = 0; k < 12; ++k)
        l.columnRight[static_cast<std::size_t>(k)] =
            l.timesLeft + k * (l.narrowWidth + 2 * l.cellMargin) + (k >= 9 ? l.amountWidth - l.narrowWidth : 0);
    l.tableRight = l.columnRight[11] + 5 * l.narrowWidth + 2 * l.cellMargin;
    l.fitsSheet = l.tableRight <= l.pageW;
    m_out.tableFitsSheet = l.fitsSheet;

    if (!m_in.printing) {
        m_canvas.SetPenColor(m_colours.paper);
        m_canvas.SetBrushColor(m_colours.paper);
        m_canvas.Rectangle(0, 0, m_in.paintBoxWidth, m_in.paintBoxHeight - 5);
    }
    UseFont(m_s.fonts.header);
    SheetText(l.pageMargin, l.pageMargin, header);
    UseFont(m_s.fonts.title);
    SheetText(l.pageMargin, l.pageMargin + 2 * headerHeight, title);
    UseFont(m_s.fonts.table);
    int w = top;
    if (result.carryOverHours != 0)
        SheetText(l.pageMargin, w, "Überstunden Übertrag: " + FormatHoursMinutes(result.carryOverHours));
    w += 2 * m_canvas.TextHeight("L");

    m_canvas.SetPenColor(m_colours.titleRow);
    m_canvas.SetBrushColor(m_colours.titleRow);
    const int laterTop = w + l.rowHeight;
    // A sheet of the summary and the tickets alone has no column head.
    if (m_in.page <= RowSheets(result, laterTop)) {
        m_canvas.Rectangle(l.pageMargin, w, l.tableRight, w + l.rowHeight);
        m_canvas.SetTransparentText(true);
        Rules(w);
        ColumnTitles(w);
        TableColumns(w);
    } else {
        m_canvas.SetTransparentText(true);
        m_canvas.SetPenColor(m_colours.ink);
        m_canvas.SetPenWidth(1);
    }
    w = laterTop;
    m_out.pageCount = 1;
    int pageCounter = 1;
    // One allocation for the rows a reader of the page is told of.
    m_out.table.rows.reserve(result.rows.size());
    m_out.lastRowShown = 10 * m_days;

    // Rows: the page break is tested for every row, shown or not; only shown
    // rows take room (RowSheets breaks them alike).
    std::size_t next = 0;
    for (int r = 1; r <= 10 * m_days; ++r) {
        if (w + l.rowHeight > l.pageH - l.pageMargin) {
            if (m_in.page == pageCounter) {
                m_canvas.SetPenColor(m_colours.ink);
                m_canvas.SetPenWidth(1);
                Line(l.pageMargin, w, l.tableRight, w);
                m_out.lastRowShown = r - 1;
            }
            ++pageCounter;
            m_out.pageCount = pageCounter;
            w = laterTop;
            if (m_in.page == pageCounter)
                m_out.firstRowShown = r;
        }
        if (next >= result.rows.size() || result.rows[next].row != r - 1)
            continue;
        if (m_in.page == pageCounter) {
            Row(result.rows[next], r, w);
            m_out.table.rows.push_back({r - 1, result.rows[next].day, w, w + l.rowHeight});
        }
        ++next;
        w += l.rowHeight;
    }

    if (m_in.page == pageCounter) {
        m_canvas.SetPenColor(m_colours.ink);
        m_canvas.SetPenWidth(1);
        Line(l.pageMargin, w, l.tableRight, w);
    }
    m_out.table.bottom = m_in.page == pageCounter ? w : laterTop;
    m_out.table.pageHeight = l.pageH;
    m_out.pageCount = Summary(result, w, pageCounter, laterTop);

    if (!m_in.printing)
        CurrentCell();
}

}  // namespace

void PageSize(int printerWidth, int printerHeight, int printerPixelsPerInch, int targetPixelsPerInch, int& width,
              int& height)
{
    if (printerPixelsPerInch <= 0 || printerWidth <= 0 || printerHeight <= 0) {
        printerWidth = 4960;
        printerHeight = 7016;
        printerPixelsPerInch = 600;
    }
    // Product in whole numbers, quotient in floating point, then truncated.
    const auto scale = [&](int pixels) {
        const auto product = static_cast<long long>(pixels) * targetPixelsPerInch;
        return static_cast<int>(std::trunc(static_cast<double>(product) / printerPixelsPerInch));
    };
    width = scale(printerWidth);
    height = scale(printerHeight);
}

DrawOutput DrawMonthPage(PageCanvas& canvas, const DrawInput& input)
{
    assert(input.store != nullptr && input.settings != nullptr);
    DrawOutput out;
    MonthPage(canvas, input, out).Draw();
    return out;
}
