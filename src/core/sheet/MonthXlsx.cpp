#include "sheet/MonthXlsx.h"

#include "sheet/CellTexts.h"
#include "sheet/ComputeMonth.h"
#include "sheet/YearOverview.h"
#include "text/CalendarNames.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include <stdlib.h>

namespace {

// A spreadsheet reads "_x0041_" in a text as the character U+0041; the
// underscore of such a typed text is written as "_x005F_", so that it comes
// back as typed.
std::string EscapedText(std::string_view text)
{
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && hex(text[i + 2]) &&
            hex(text[i + 3]) && hex(text[i + 4]) && hex(text[i + 5]) && text[i + 6] == '_')
            escaped += "_x005F";
        escaped += text[i];
    }
    return escaped;
}

constexpr std::array<std::string_view, 14> kMonthTitles = {"Datum",  "Tag",   "Von",    "Bis",        "Von",
                                                           "Bis",    "Von",   "Bis",    "Std",        "Faktor",
                                                           "Betrag", "Ü.Std", "Ticket", "Bemerkungen"};
// The year page's columns; "Hinweise" only while the law is checked.
constexpr std::array<std::string_view, 12> kYearTitles = {"Monat",
                                                          "Std",
                                                          "Betrag",
                                                          "Überstunden",
                                                          "Überstunden-Konto",
                                                          "Urlaub genommen",
                                                          "Resturlaub",
                                                          "Krankheitstage",
                                                          "Freie Tage",
                                                          "Nachtstunden",
                                                          "Summe der Bemerkungen",
                                                          "Hinweise"};
constexpr const char* kYearEnd = "Stand 31.12.: ";

// Columns of a month sheet.
enum Column : lxw_col_t {
    kDate = 0,
    kWeekday = 1,
    kFirstTime = 2,
    kHours = 8,
    kFactor = 9,
    kAmount = 10,
    kOvertime = 11,
    kTicket = 12,
    kRemark = 13,
};

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr double kMinutesPerDay = 1440;

// A value as the page shows it, parsed back from its text: what the
// spreadsheet holds is exactly what the page reads.
double AsShown(const std::string& text)
{
    double value = 0;
    std::string dot = text;
    std::replace(dot.begin(), dot.end(), ',', '.');
    std::from_chars(dot.data(), dot.data() + dot.size(), value);
    return value;
}

double TwoDecimals(double value)
{
    return AsShown(FormatTwoDecimals(value, RegionalFormat::German()));
}

double General(double value)
{
    return AsShown(FormatGeneral(value, RegionalFormat::German()));
}

// A row's time in days as the page shows it ("hh:nn": milliseconds rounded,
// minutes cut), but with its whole days kept.
double RowDuration(double days)
{
    const double ms = std::nearbyint(std::fabs(days) * static_cast<double>(kMsPerDay));
    const double minutes = std::floor(ms / 60'000);
    return std::copysign(minutes / kMinutesPerDay, days);
}

// A time of day of a time cell, as the page shows it.
double ShownTimeOfDay(double days)
{
    const double duration = RowDuration(std::fmod(std::fabs(days), 1.0));
    return duration >= 1 ? 0 : duration;
}

// A sum in days as the page shows it in hours and minutes (minutes rounded).
double SumDuration(double days)
{
    const double hours = std::fabs(24 * days);
    double whole = std::trunc(hours);
    double minutes = std::nearbyint((hours - whole) * 60);
    if (minutes == 60) {
        whole += 1;
        minutes = 0;
    }
    return std::copysign((whole * 60 + minutes) / kMinutesPerDay, days);
}

int CodePoints(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

struct Formats {
    lxw_format* header = nullptr;
    lxw_format* bold = nullptr;
    lxw_format* text = nullptr;
    lxw_format* date = nullptr;
    lxw_format* time = nullptr;
    lxw_format* duration = nullptr;
    lxw_format* boldDuration = nullptr;
    lxw_format* twoDecimals = nullptr;
    lxw_format* boldTwoDecimals = nullptr;
    lxw_format* boldGeneral = nullptr;
    lxw_format* yearEndAccount = nullptr;  // the totals line's account, labelled as on the year page

    explicit Formats(lxw_workbook* book)
    {
        const auto make = [book](const char* numberFormat, bool isBold) {
            lxw_format* format = workbook_add_format(book);
            if (numberFormat != nullptr)
                format_set_num_format(format, numberFormat);
            if (isBold)
                format_set_bold(format);
            return format;
        };
        // Durations may be negative (the overtime); "-" keeps the sign.
        const char* hours = "[h]:mm;-[h]:mm";
        header = make(nullptr, true);
        bold = make(nullptr, true);
        // Texts keep a little room from the numbers before them, which
        // stand at their cells' right edges.
        text = make("@", false);
        format_set_indent(text, 1);
        date = make("dd.mm.yyyy", false);
        time = make("hh:mm", false);
        duration = make(hours, false);
        boldDuration = make(hours, true);
        twoDecimals = make("0.00", false);
        boldTwoDecimals = make("0.00", true);
        boldGeneral = make(nullptr, true);
        yearEndAccount = make(R"("Stand 31.12.: "[h]:mm;"Stand 31.12.: "-[h]:mm)", true);
    }
};

// Writes the cells of one sheet and keeps the width of the widest text a
// column shows, so that every column fits.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, std::string_view name, const Formats& formats, std::size_t columns)
        : m_sheet(workbook_add_worksheet(book, std::string(name).c_str())), m_formats(formats), m_widths(columns, 0)
    {
    }

    bool Valid() const { return m_sheet != nullptr; }

    // The first `count` titles; all of them when 0.
    template <std::size_t N>
    void Header(const std::array<std::string_view, N>& titles, std::size_t count = 0)
    {
        for (std::size_t c = 0; c < (count == 0 ? N : count); ++c)
            Text(0, static_cast<lxw_col_t>(c), std::string(titles[c]), m_formats.header);
        worksheet_freeze_panes(m_sheet, 1, 0);
        // Printed from the spreadsheet: A4 like the page, one sheet wide,
        // the header on every sheet.
        worksheet_set_paper(m_sheet, 9);
        worksheet_fit_to_pages(m_sheet, 1, 0);
        worksheet_repeat_rows(m_sheet, 0, 0);
    }

    // A text that runs over the empty cells to its right: its column keeps
    // the width of its other cells.
    void Label(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format)
    {
        worksheet_write_string(m_sheet, row, col, EscapedText(text).c_str(), format);
    }
    void Text(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format)
    {
        worksheet_write_string(m_sheet, row, col, EscapedText(text).c_str(), format);
        Fit(col, text);
    }
    // A number, and the text the page shows for it, which sizes the column.
    void Number(lxw_row_t row, lxw_col_t col, double value, lxw_format* format, const std::string& shown)
    {
        if (!std::isfinite(value))
            return;
        worksheet_write_number(m_sheet, row, col, value, format);
        Fit(col, shown);
    }
    void Date(lxw_row_t row, lxw_col_t col, int year, int month, int day)
    {
        lxw_datetime date = {year, month, day, 0, 0, 0.0};
        worksheet_write_datetime(m_sheet, row, col, &date, m_formats.date);
        Fit(col, "00.00.0000");
    }

    void SetWidths()
    {
        for (std::size_t c = 0; c < m_widths.size(); ++c)
            worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(m_widths[c] + 3, 80), nullptr);
    }

private:
    void Fit(lxw_col_t col, std::string_view text)
    {
        if (col < m_widths.size())
            m_widths[col] = std::max(m_widths[col], CodePoints(text));
    }

    lxw_worksheet* m_sheet;
    const Formats& m_formats;
    std::vector<int> m_widths;
};

// One month: 1. header; 2. the shown rows; 3. "Überstunden:" and "Summe:";
// 4. the lines below them; 5. the ticket table.
bool WriteMonth(lxw_workbook* book, const Formats& f, const TimeStore& store, const Settings& settings, int year,
                int month)
{
    const RegionalFormat german = RegionalFormat::German();
    SheetWriter sheet(book, kMonthNames[static_cast<std::size_t>(month - 1)], f, kMonthTitles.size());
    if (!sheet.Valid())
        return false;
    sheet.Header(kMonthTitles);
    const MonthResult result = ComputeMonth(store, settings, year, month, german);
    const auto hoursText = [](double days) { return FormatHoursMinutes(24 * days); };

    lxw_row_t r = 1;
    for (const RowResult& row : result.rows) {
        sheet.Date(r, kDate, year, month, row.day);
        sheet.Text(r, kWeekday,
                   std::string(kWeekdayNames[static_cast<std::size_t>(row.weekday) % kWeekdayNames.size()]), f.text);
        for (int c = 0; c < kTimeColumns; ++c) {
            const TimeCell& cell = store.Data(year, month, row.row, c);
            const auto col = static_cast<lxw_col_t>(kFirstTime + c);
            if (cell.isSet == 0)
                continue;
            if (cell.code == kCodeTime)
                sheet.Number(r, col, ShownTimeOfDay(cell.time), f.time, FormatTimeOfDay(cell.time, german));
            else if (cell.code > 0 && cell.code < static_cast<int>(kDayCodeTexts.size()))
                sheet.Text(r, col, std::string(kDayCodeTexts[static_cast<std::size_t>(cell.code)]), f.text);
        }
        sheet.Number(r, kHours, RowDuration(row.time), f.duration, hoursText(row.time));
        sheet.Number(r, kFactor, TwoDecimals(row.factor), f.twoDecimals, FormatTwoDecimals(row.factor, german));
        sheet.Number(r, kAmount, TwoDecimals(row.amount), f.twoDecimals, FormatTwoDecimals(row.amount, german));
        if (row.hasOvertime && !row.overtimeText.empty())
            sheet.Number(r, kOvertime, RowDuration(row.overtime), f.duration, row.overtimeText);
        if (const std::string ticket = StoredText(store.Ticket(year, month, row.row)); !ticket.empty())
            sheet.Text(r, kTicket, ticket, f.text);
        if (const std::string remark = StoredText(store.Remark(year, month, row.row)); !remark.empty())
            sheet.Text(r, kRemark, remark, f.text);
        ++r;
    }

    const MonthTotals& t = result.totals;
    if (t.monthlyRuleFired) {
        sheet.Label(r, kDate, "Überstunden:", f.bold);
        sheet.Number(r, kHours, TwoDecimals(t.monthlyExcessHours), f.boldTwoDecimals,
                     FormatTwoDecimals(t.monthlyExcessHours, german));
        sheet.Number(r, kAmount, TwoDecimals(t.monthlyPremium), f.boldTwoDecimals,
                     FormatTwoDecimals(t.monthlyPremium, german));
        ++r;
    }
    sheet.Label(r, kDate, "Summe:", f.bold);
    sheet.Number(r, kHours, SumDuration(t.time), f.boldDuration, hoursText(t.time));
    sheet.Number(r, kAmount, TwoDecimals(t.amount), f.boldTwoDecimals, FormatTwoDecimals(t.amount, german));
    if (settings.overtime.daily.enabled)
        sheet.Number(r, kOvertime, SumDuration(result.overtimeAccount), f.boldDuration,
                     hoursText(result.overtimeAccount));
    r += 2;

    const auto line = [&](const std::string& label, double value, lxw_format* format, const std::string& shown) {
        sheet.Label(r, kDate, label, f.bold);
        sheet.Number(r, kHours, value, format, shown);
        ++r;
    };
    const auto count = [&](const std::string& label, double value) {
        line(label, General(value), f.boldGeneral, FormatGeneral(value, german));
    };
    const double vacationSoFar = t.vacationBefore + t.vacationMonth;
    if (settings.showDayCounts && (t.vacationBefore > 0 || t.vacationMonth > 0 || t.sickDays > 0 || t.freeDays > 0)) {
        if (t.vacationMonth > 0)
            count("Urlaubstage dieser Monat:", t.vacationMonth);
        if (vacationSoFar > 0)
            count("Urlaubstage in diesem Jahr bis zu diesem Monat:", vacationSoFar);
        if (t.vacationYear > 0) {
            count("Urlaubstage in diesem Jahr gesamt genommen:", t.vacationYear);
            count("Resturlaub in diesem Jahr:", settings.vacationDaysPerYear - t.vacationYear);
        }
        if (t.sickDays > 0)
            count("Krankheitstage:", t.sickDays);
        if (t.freeDays > 0)
            count("Freie Tage:", t.freeDays);
    }
    if (t.nightTime > 0)
        line("Nachtstunden:", SumDuration(t.nightTime), f.boldDuration, hoursText(t.nightTime));
    if (t.remarkSum != 0)
        count("Summe der unter Bemerkungen eingegebenen Beträge:", t.remarkSum);

    if (!result.tickets.empty()) {
        ++r;
        sheet.Label(r, kDate, "Ticket", f.bold);
        sheet.Label(r, kHours, "Gesamtzeit", f.bold);
        ++r;
        for (const TicketTotal& ticket : result.tickets) {
            sheet.Label(r, kDate, Win1252ToUtf8(ticket.name), f.text);
            sheet.Number(r, kHours, SumDuration(ticket.time), f.duration, hoursText(ticket.time));
            ++r;
        }
    }
    sheet.SetWidths();
    return true;
}

// The year page's table: the twelve months and the totals line.
bool WriteYear(lxw_workbook* book, const Formats& f, const YearOverview& overview)
{
    const RegionalFormat german = RegionalFormat::German();
    const std::size_t columns = overview.lawChecked ? kYearTitles.size() : kYearTitles.size() - 1;
    SheetWriter sheet(book, "Jahr", f, columns);
    if (!sheet.Valid())
        return false;
    sheet.Header(kYearTitles, columns);
    const auto write = [&](lxw_row_t r, const YearLine& line) {
        const bool total = line.month == 0;
        lxw_format* duration = total ? f.boldDuration : f.duration;
        const auto hours = [&](lxw_col_t col, double days) {
            sheet.Number(r, col, SumDuration(days), duration, FormatHoursMinutes(24 * days));
        };
        const auto general = [&](lxw_col_t col, double value) {
            sheet.Number(r, col, General(value), total ? f.boldGeneral : nullptr, FormatGeneral(value, german));
        };
        sheet.Text(r, 0, total ? "Summe" : std::string(kMonthNames[static_cast<std::size_t>(line.month - 1)]),
                   total ? f.bold : f.text);
        hours(1, line.time);
        sheet.Number(r, 2, TwoDecimals(line.amount), total ? f.boldTwoDecimals : f.twoDecimals,
                     FormatTwoDecimals(line.amount, german));
        hours(3, line.overtime);
        if (total)
            sheet.Number(r, 4, SumDuration(line.overtimeAccount), f.yearEndAccount,
                         kYearEnd + FormatHoursMinutes(24 * line.overtimeAccount));
        else
            hours(4, line.overtimeAccount);
        general(5, line.vacationMonth);
        general(6, line.vacationLeft);
        general(7, line.sickDays);
        general(8, line.freeDays);
        hours(9, line.nightTime);
        general(10, line.remarkSum);
        if (overview.lawChecked)
            general(11, line.lawFindings);
    };
    for (std::size_t m = 0; m < 12; ++m)
        write(static_cast<lxw_row_t>(m + 1), overview.months[m]);
    write(13, overview.total);
    sheet.SetWidths();
    return true;
}

// A folder of our own for the workbook and the library's scratch files, in
// the system's folder for temporary files; removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder()
    {
        const char* base = std::getenv("TMPDIR");
        m_base = base != nullptr && *base != '\0' ? base : "/tmp";
        m_path = m_base + "/rerareraveded-XXXXXX";
        if (::mkdtemp(m_path.data()) == nullptr)
            m_path.clear();
    }
    ~PrivateFolder()
    {
        if (m_path.empty())
            return;
        std::error_code ignored;  // a leftover in the temporary folder harms nobody
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::string& Base() const { return m_base; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_base;
    std::string m_path;
};

}  // namespace

std::string MonthsXlsx(const TimeStore& store, const SettingsVersions& settings, int year, int firstMonth,
                       int lastMonth, std::string& error, const YearOverview* yearPage)
{
    assert(year >= kFirstYear && year <= kLastYear && firstMonth >= 1 && firstMonth <= lastMonth && lastMonth <= 12);
    PrivateFolder folder;
    // Every failure comes down to the folder for temporary files: it is
    // missing, full or not ours to write.
    const auto fail = [&] {
        error = "Die Arbeitsmappe kann nicht angelegt werden: Im Ordner für temporäre Dateien „" + folder.Base() +
                "“ kann nicht geschrieben werden.";
        return std::string();
    };
    if (folder.Path().empty())
        return fail();
    // The library writes a file; its bytes go to the export's own writer.
    const std::string path = folder.Path() + "/export.xlsx";
    std::string scratch = folder.Path();
    lxw_workbook_options options = {LXW_FALSE, scratch.data(), LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr)
        return fail();
    const Formats formats(book);
    bool written =
        firstMonth > 1 || lastMonth < 12 ||
        WriteYear(book, formats,
                  yearPage != nullptr ? *yearPage : ComputeYear(store, settings, year, RegionalFormat::German()));
    for (int month = firstMonth; month <= lastMonth && written; ++month)
        written = WriteMonth(book, formats, store, settings.For(year, month), year, month);
    if (workbook_close(book) != LXW_NO_ERROR || !written)
        return fail();
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty() || in.bad())
        return fail();
    return bytes;
}
