#include "sheet/DrawMonth.h"

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The block below the table and the amount column, as they land on a printed
// A4 sheet at 96 dpi (the recorder: 6 px a character, 13 px a line).
namespace {

constexpr int kPageWidth = 793;
constexpr int kMargin = 57;  // 15 mm

class PrintedPageTest : public ::testing::Test {
public:
    TimeStore store;
    Settings settings;
    DrawInput in;
    RecordingCanvas canvas;

    PrintedPageTest()
    {
        in.pickerYear = 2024;
        in.pickerMonth = 3;
        in.printing = true;
        in.printerWidth = kPageWidth;
        in.printerHeight = 1122;
        in.printerPixelsPerInch = 96;
    }

    DrawOutput Draw()
    {
        in.store = &store;
        in.settings = &settings;
        canvas.Clear();
        return DrawMonthPage(canvas, in);
    }

    // March 2024; `day` 4 is a Monday.
    void SetPair(int day, double from, double to, int row = 0)
    {
        store.MutableData(2024, 3, 10 * (day - 1) + row, 0) = {from / 24, 0, 1, 0};
        store.MutableData(2024, 3, 10 * (day - 1) + row, 1) = {to / 24, 0, 1, 0};
    }
    void SetRemark(int day, const char* text)
    {
        TextCell& cell = store.MutableRemark(2024, 3, 10 * (day - 1));
        cell.isSet = 1;
        cell.SetText(text);
    }
    void SetTicket(int day, const std::string& text)
    {
        TextCell& cell = store.MutableTicket(2024, 3, 10 * (day - 1));
        cell.isSet = 1;
        cell.SetText(text);
    }

    // The y of the rule under the last row: the lowest full-width line.
    int TableBottom() const
    {
        int bottom = 0;
        for (const CanvasOp* op : canvas.Lines())
            if (op->y1 == op->y2 && op->x1 == kMargin)
                bottom = std::max(bottom, op->y1);
        return bottom;
    }

    // The x of the vertical rules of the column title row, left to right:
    // P, xD, xT, then c(1) onwards, then xR.
    std::vector<int> ColumnRules() const
    {
        int top = -1;
        std::vector<int> xs;
        for (const CanvasOp* op : canvas.Lines()) {
            if (op->x1 != op->x2)
                continue;
            if (top < 0)
                top = op->y1;
            if (op->y1 == top)
                xs.push_back(op->x1);
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        return xs;
    }
};

TEST_F(PrintedPageTest, LinesBelowTheSumsStayClearOfTheTableAndOfEachOther)
{
    struct Case {
        const char* name;
        std::function<void(PrintedPageTest&)> setUp;
    };
    const std::vector<Case> cases = {
        // The night line used to sit on the bottom rule and the remark sum
        // on "Summe:".
        {"night hours and remarks without a vacation block",
         [](PrintedPageTest& t) {
             t.settings.night.enabled = true;
             t.SetPair(4, 18, 23);
             t.SetRemark(5, "+12,50");
         }},
        {"amount column hidden: the month amount lies one row lower",
         [](PrintedPageTest& t) {
             t.settings.layout.hideCurrency = true;
             t.settings.night.enabled = true;
             t.SetPair(4, 18, 23);
             t.SetRemark(5, "-3");
         }},
        {"all months summed, vacation, sick days and a ticket",
         [](PrintedPageTest& t) {
             t.in.allMonthsTotalComputed = true;
             t.in.allMonthsTotalDays = 2;
             t.store.MutableData(2024, 3, 60, 0) = {0, 0, 1, kCodeVacation};
             t.store.MutableData(2024, 3, 70, 0) = {0, 0, 1, kCodeSick};
             t.SetPair(4, 8, 16);
             t.SetTicket(4, "A-1");
             t.SetRemark(4, "+1");
         }},
        // Rows taller than two text lines: the fixed line steps alone would
        // put the vacation block over "Summe:".
        {"wide cell margin with the monthly rule",
         [](PrintedPageTest& t) {
             t.settings.layout.cellMarginMm = 4;
             t.in.printerHeight = 2000;  // the whole month on one long sheet
             t.settings.overtime.monthly.enabled = true;
             t.settings.overtime.monthly.thresholdHours = 1;
             t.SetPair(4, 8, 16);
             t.store.MutableData(2024, 3, 60, 0) = {0, 0, 1, kCodeVacation};
             t.SetTicket(4, "A-1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = TimeStore();
        settings = Settings();
        in.allMonthsTotalComputed = false;
        in.printerHeight = 1122;
        c.setUp(*this);
        const DrawOutput out = Draw();
        ASSERT_EQ(out.pageCount, 1);
        ASSERT_NE(canvas.FindText("Summe:"), nullptr);

        const int bottom = TableBottom();
        std::vector<const CanvasOp*> below;
        for (const CanvasOp* op : canvas.Texts())
            if (op->y1 >= bottom)
                below.push_back(op);
        ASSERT_GE(below.size(), 4u);
        for (const CanvasOp* op : below)
            EXPECT_GT(op->y1, bottom) << op->text;
        for (std::size_t i = 0; i < below.size(); ++i)
            for (std::size_t j = i + 1; j < below.size(); ++j) {
                const CanvasOp& a = *below[i];
                const CanvasOp& b = *below[j];
                const bool overlap = a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
                EXPECT_FALSE(overlap) << '"' << a.text << "\" and \"" << b.text << '"';
            }
    }
}

// Every sheet with rows of the table starts with the column head; a sheet
// that holds only what comes below the table (sums, tickets) has none.
TEST_F(PrintedPageTest, OnlyASheetWithRowsHasTheColumnHead)
{
    for (const int tickets : {31, 62, 93}) {
        SCOPED_TRACE(tickets);
        store = TimeStore();
        for (int i = 0; i < tickets; ++i) {
            const int day = i % 31 + 1;
            const int row = i / 31;
            SetPair(day, 8, 9, row);
            store.MutableData(2024, 3, 10 * (day - 1) + row, 1).rowShown = 1;
            TextCell& cell = store.MutableTicket(2024, 3, 10 * (day - 1) + row);
            cell.isSet = 1;
            cell.SetText("T-" + std::to_string(i));
        }
        in.page = 1;
        const int sheets = Draw().pageCount;
        bool summaryAlone = false;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            SCOPED_TRACE(sheet);
            in.page = sheet;
            Draw();
            bool rows = false;
            for (const CanvasOp* text : canvas.Texts())
                rows = rows || text->text.ends_with(".03.2024");
            EXPECT_EQ(canvas.FindText("Datum") != nullptr, rows);
            EXPECT_EQ(canvas.FindText("Bemerkungen") != nullptr, rows);
            summaryAlone = summaryAlone || !rows;
        }
        if (tickets == 93) {
            EXPECT_TRUE(summaryAlone) << "no sheet held the summary alone";
        }
    }
}

TEST_F(PrintedPageTest, FreeLinesStartOneTextLineBelowTheSumRow)
{
    settings.night.enabled = true;
    SetPair(4, 18, 23);
    Draw();
    const CanvasOp* sum = canvas.FindText("Summe:");
    const CanvasOp* night = canvas.FindText("Nachtstunden: 3:00");
    ASSERT_NE(sum, nullptr);
    ASSERT_NE(night, nullptr);
    // The row of "Summe:" is o = 21 high from the bottom rule; one blank line.
    EXPECT_EQ(night->y1, TableBottom() + 21 + 13);
    EXPECT_EQ(night->x1, kMargin);
}

TEST_F(PrintedPageTest, LongTicketNamesAreCutSoTheTimeStaysOnThePage)
{
    const std::string longName(255, 'T');
    SetPair(4, 8, 16);
    SetTicket(4, longName);
    SetPair(5, 8, 10);
    SetTicket(5, "kurz");
    Draw();

    const CanvasOp* head = canvas.FindText("Gesamtzeit");
    ASSERT_NE(head, nullptr);
    const CanvasOp* shortName = canvas.FindText("kurz  ");
    ASSERT_NE(shortName, nullptr);
    const std::vector<const CanvasOp*> rows = canvas.TextsIn(kMargin, head->y1, kPageWidth * 4, head->y1 + 3 * 13);
    int times = 0;
    for (const CanvasOp* op : rows) {
        EXPECT_LE(op->x2, kPageWidth - kMargin) << op->text;
        if (op->text == "8:00" || op->text == "2:00") {
            ++times;
            EXPECT_EQ(op->x1, head->x1);
        }
    }
    EXPECT_EQ(times, 2);
    // The long name keeps its start and ends in "…" and the two spaces.
    const auto cut =
        std::find_if(rows.begin(), rows.end(), [](const CanvasOp* op) { return op->text.starts_with("TTT"); });
    ASSERT_NE(cut, rows.end());
    EXPECT_TRUE((*cut)->text.ends_with("\xE2\x80\xA6  ")) << (*cut)->text;
    EXPECT_LT((*cut)->text.size(), longName.size());
}

TEST_F(PrintedPageTest, AmountsStayInsideTheirColumn)
{
    struct Case {
        const char* name;
        bool hidden;
        double wage;
        std::vector<std::string> amounts;  // texts that must lie between the rules
        int widerBy;                       // growth of the amount column over "Faktor", in characters
    };
    // A Monday of 10,5 hours and a Tuesday of 5,25 hours.
    for (const Case& c : {Case{"small amounts keep the width", false, 1, {"10,50", "5,25", "15,75"}, 0},
                          Case{"three digits", false, 10, {"105,00", "52,50", "157,50"}, 0},
                          Case{"four digits", false, 100, {"1050,00", "525,00", "1575,00"}, 1},
                          Case{"hidden column keeps room for the month amount", true, 1000, {"15750,00"}, 2}}) {
        SCOPED_TRACE(c.name);
        store = TimeStore();
        settings = Settings();
        settings.pay.hourlyWage = c.wage;
        settings.layout.hideCurrency = c.hidden;
        SetPair(4, 8, 18.5);
        SetPair(5, 8, 13.25);
        Draw();

        const std::vector<int> rules = ColumnRules();
        // With the column shown there is a rule at c(11); hidden there is not.
        ASSERT_EQ(rules.size(), c.hidden ? 14u : 15u);
        const int c8 = rules[10];
        const int c9 = rules[11];
        EXPECT_EQ(c9 - c8, 36 + 8 + 6 * c.widerBy);  // t + 2X, plus the growth
        for (const std::string& amount : c.amounts) {
            const std::vector<const CanvasOp*> found = canvas.FindTexts(amount);
            ASSERT_FALSE(found.empty()) << amount;
            for (const CanvasOp* op : found) {
                EXPECT_GT(op->x1, c8) << amount;
                EXPECT_LE(op->x2, c9) << amount;
            }
        }
        // The columns to the right move along; the remarks keep their width.
        EXPECT_EQ(rules.back() - rules[rules.size() - 2], c.hidden ? 6 * 36 + 16 : 5 * 36 + 8);
    }
}

}  // namespace
