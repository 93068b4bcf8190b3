/*
 * Draws the year overview page: a header line, a title, then a table with a two-line title row,
 * one row per month and a bold totals row. Every line's cell texts are formatted once up front, so
 * each column's width can be taken from the widest title, month or totals text before anything is
 * drawn. The "Hinweise" column is included only when the overview reports the law as checked. The
 * output holds the rectangle of each month row drawn.
 */
#include "sheet/DrawYear.h"

#include "sheet/PageCanvas.h"
#include "text/CalendarNames.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// The last column, "Hinweise", only while the working-time law is checked.
constexpr std::size_t kColumns = 12;
// Titles of two lines each, so that the columns fit a portrait page.
constexpr std::array<std::array<std::string_view, 2>, kColumns> kTitles = {{
    {"Monat", ""},
    {"Std", ""},
    {"Betrag", ""},
    {"Über-", "stunden"},
    {"Überstunden-", "Konto"},
    {"Urlaub", "genommen"},
    {"Rest-", "urlaub"},
    {"Krankheits-", "tage"},
    {"Freie", "Tage"},
    {"Nacht-", "stunden"},
    {"Summe der", "Bemerkungen"},
    {"Hin-", "weise"},
}};
constexpr std::uint32_t kBlack = 0x00000000u;
constexpr std::uint32_t kWhite = 0x00FFFFFFu;
constexpr double kMillimetresPerInch = 25.39995;

// Converts millimetres to pixels at `dpi`, rounded to nearest and clamped to ±10000, with 0 for a
// non-finite result; e.g. 10 mm at 600 dpi gives about 236.2, so 236.
int Pixels(double millimetres, int dpi)
{
    const double value = millimetres / kMillimetresPerInch * dpi;
    return std::isfinite(value) ? static_cast<int>(std::nearbyint(std::clamp(value, -1.0e4, 1.0e4))) : 0;
}

using LineTexts = std::array<std::string, kColumns>;

// Builds the cell texts of one line; month 0 marks the totals line. Time values are held in days
// and shown as hours, so 0.5 days becomes 12 hours before formatting.
LineTexts Texts(const YearLine& line, const Settings& s, const RegionalFormat& format)
{
    const auto hours = [&](double days) {
        return s.layout.sumAsHoursMinutes ? FormatHoursMinutes(24 * days) : FormatTwoDecimals(24 * days, format);
    };
    // The totals line holds December's account: the year's end.
    const std::string account = (line.month == 0 ? "Stand 31.12.: " : "") + hours(line.overtimeAccount);
    // kMonthNames is indexed by month - 1, so only months 0..12 are valid here.
    return {line.month == 0 ? std::string("Summe") : std::string(kMonthNames[static_cast<std::size_t>(line.month - 1)]),
            hours(line.time),
            FormatTwoDecimals(line.amount, format),
            hours(line.overtime),
            account,
            FormatGeneral(line.vacationMonth, format),
            FormatGeneral(line.vacationLeft, format),
            std::to_string(line.sickDays),
            std::to_string(line.freeDays),
            hours(line.nightTime),
            FormatGeneral(line.remarkSum, format),
            std::to_string(line.lawFindings)};
}

}  // namespace

YearPageOutput DrawYearPage(PageCanvas& canvas, const YearOverview& overview, const Settings& s,
                            const RegionalFormat& format, bool printing, int pageWidth, int pageHeight)
{
    // 1. margins and head; 2. column widths; 3. title row; 4. months and totals.
    YearPageOutput out;
    const int dpi = canvas.PixelsPerInch();
    const int P = Pixels(s.layout.marginMm, dpi);
    const int X = Pixels(s.layout.cellMarginMm, dpi);
    // Only the screen page is cleared to white; a printed page keeps the paper as it is.
    if (!printing) {
        canvas.SetPenColor(kWhite);
        canvas.SetBrushColor(kWhite);
        canvas.Rectangle(0, 0, pageWidth, pageHeight);
    }
    canvas.SetTransparentText(true);
    const std::string header = Utf16ToUtf8(s.layout.headerLine);
    const std::string title = "Jahresübersicht " + std::to_string(overview.year) + " " + Utf16ToUtf8(s.name);
    canvas.SetFont(s.fonts.header);
    const int headerHeight = canvas.TextHeight(header);
    canvas.TextOut(P, P, header);
    canvas.SetFont(s.fonts.title);
    const int titleHeight = canvas.TextHeight(title);
    canvas.TextOut(P, P + 2 * headerHeight, title);
    // Leaves one blank header-height line between header and title and one title height below the
    // title.
    int y = P + 2 * headerHeight + 2 * titleHeight;

    canvas.SetFont(s.fonts.table);
    std::array<LineTexts, 13> lines;
    for (std::size_t m = 0; m < 12; ++m)
        lines[m] = Texts(overview.months[m], s, format);
    lines[12] = Texts(overview.total, s, format);
    // Without the law check only 11 columns are drawn, and x[11] becomes the table's right edge.
    const std::size_t columns = overview.lawChecked ? kColumns : kColumns - 1;
    std::array<int, kColumns + 1> x{};
    x[0] = P;
    for (std::size_t c = 0; c < columns; ++c) {
        int width = std::max(canvas.TextWidth(kTitles[c][0]), canvas.TextWidth(kTitles[c][1]));
        // Measures the totals text in bold so that the column still fits it when it is drawn bold.
        canvas.SetBold(true);  // the totals line is bold
        width = std::max(width, canvas.TextWidth(lines[12][c]));
        canvas.SetBold(false);
        for (std::size_t m = 0; m < 12; ++m)
            width = std::max(width, canvas.TextWidth(lines[m][c]));
        // Each column is its widest text plus the cell margin on both sides; e.g. 80 px of text
        // with X = 5 gives a column 90 px wide.
        x[c + 1] = x[c] + width + 2 * X;
    }
    const int lineHeight = canvas.TextHeight(" ");
    // Height of one month or totals row: one text line plus a cell margin above and below.
    const int o = lineHeight + 2 * X;

    // Fills the band, then draws its top edge and every column edge, including both outer ones; a
    // band's bottom edge comes from the next band's top.
    const auto row = [&](int top, int height, std::uint32_t fill) {
        canvas.SetPenColor(fill);
        canvas.SetBrushColor(fill);
        canvas.Rectangle(x[0], top, x[columns], top + height);
        canvas.SetPenColor(kBlack);
        canvas.SetPenWidth(1);
        canvas.MoveTo(x[0], top);
        canvas.LineTo(x[columns], top);
        for (std::size_t c = 0; c <= columns; ++c) {
            canvas.MoveTo(x[c], top);
            canvas.LineTo(x[c], top + height);
        }
    };
    // The month name left, every number right in its cell.
    const auto values = [&](int top, const LineTexts& texts) {
        canvas.TextOut(x[0] + X, top + X, texts[0]);
        for (std::size_t c = 1; c < columns; ++c)
            canvas.TextOut(x[c + 1] - X - canvas.TextWidth(texts[c]), top + X, texts[c]);
    };

    // The title row is two text lines high, for the two-line titles.
    row(y, 2 * lineHeight + 2 * X, s.colours.titleRow);
    for (std::size_t c = 0; c < columns; ++c) {
        canvas.TextOut(x[c] + X, y + X, kTitles[c][0]);
        canvas.TextOut(x[c] + X, y + X + lineHeight, kTitles[c][1]);
    }
    y += 2 * lineHeight + 2 * X;
    for (std::size_t m = 0; m < 12; ++m) {
        row(y, o, s.colours.weekday);
        values(y, lines[m]);
        out.monthRows[m] = {x[0], y, x[columns], y + o};
        y += o;
    }
    row(y, o, s.colours.weekday);
    canvas.SetBold(true);
    values(y, lines[12]);
    canvas.SetBold(false);
    y += o;
    // Closes the table with its bottom edge, which no band draws.
    canvas.MoveTo(x[0], y);
    canvas.LineTo(x[columns], y);
    return out;
}
