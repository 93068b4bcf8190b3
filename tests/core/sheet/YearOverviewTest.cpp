#include "sheet/YearOverview.h"

#include "sheet/ComputeMonth.h"
#include "sheet/DrawYear.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void SetTime(TimeStore& store, int month, int row, int column, double hours)
{
    store.MutableData(2024, month, row, column) = {hours / 24, 0, 1, kCodeTime};
}

void SetCodes(TimeStore& store, int month, int row, DayCode code)
{
    for (int c = 0; c < kTimeColumns; ++c) {
        TimeCell& cell = store.MutableData(2024, month, row, c);
        cell.isSet = 1;
        cell.code = code;
    }
}

// 2024: March and December worked, vacation in May and July (5 hours each),
// a sick day in July, carry-overs in March and December.
class YearOverviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.overtime.daily.enabled = true;  // 8 hours a day
        SetTime(m_store, 3, 30, 0, 8);
        SetTime(m_store, 3, 30, 1, 18);  // Monday 4 March, 10 hours
        m_store.SetCarryOverHours(2024, 3, 1.5);
        SetCodes(m_store, 5, 60, kCodeVacation);
        SetCodes(m_store, 7, 10, kCodeVacation);
        SetCodes(m_store, 7, 20, kCodeSick);
        SetTime(m_store, 12, 20, 0, 9);
        SetTime(m_store, 12, 20, 1, 12);  // Tuesday 3 December, 3 hours
        m_store.SetCarryOverHours(2024, 12, -4);
    }

    Settings m_settings;
    TimeStore m_store;
};

}  // namespace

TEST_F(YearOverviewTest, MonthsAreTheirMonthTotalsAndTheTotalsLineAddsThemUp)
{
    const YearOverview year = ComputeYear(m_store, SettingsVersions(m_settings), 2024, RegionalFormat::German());
    double time = 0;
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        const MonthResult result = ComputeMonth(m_store, m_settings, 2024, month, RegionalFormat::German());
        const YearLine& line = year.months[static_cast<std::size_t>(month - 1)];
        EXPECT_EQ(line.month, month);
        EXPECT_EQ(line.time, result.totals.time);
        EXPECT_EQ(line.amount, result.totals.amount);
        EXPECT_EQ(line.overtimeAccount, result.overtimeAccount);
        EXPECT_EQ(line.vacationMonth, result.totals.vacationMonth);
        EXPECT_EQ(line.sickDays, result.totals.sickDays);
        time += result.totals.time;
    }
    EXPECT_DOUBLE_EQ(year.months[2].overtimeAccount * 24, 1.5 + 2);  // carry-over + 2 hours
    EXPECT_EQ(year.total.month, 0);
    EXPECT_DOUBLE_EQ(year.total.time, time);
    EXPECT_DOUBLE_EQ(year.total.vacationMonth, 2);
    EXPECT_EQ(year.total.sickDays, 1);
    // The account is not a sum of months: it is December's, carry-over included;
    // the year's overtime is the months' without their carry-overs.
    EXPECT_DOUBLE_EQ(year.total.overtimeAccount * 24, -4);
    EXPECT_DOUBLE_EQ(year.months[2].overtime * 24, 2);
    EXPECT_DOUBLE_EQ(year.months[11].overtime * 24, 0);
    EXPECT_DOUBLE_EQ(year.total.overtime * 24, 2);
    EXPECT_DOUBLE_EQ(year.total.vacationLeft, 28);
}

TEST_F(YearOverviewTest, PageShowsEachMonthOnItsOwnLine)
{
    const YearOverview year = ComputeYear(m_store, SettingsVersions(m_settings), 2024, RegionalFormat::German());
    RecordingCanvas canvas;
    const YearPageOutput out = DrawYearPage(canvas, year, m_settings, RegionalFormat::German(), false, 794, 1123);

    ASSERT_NE(canvas.FindText("Jahresübersicht 2024 Ihr Name"), nullptr);
    for (std::size_t m = 1; m < 12; ++m)
        EXPECT_EQ(out.monthRows[m].Top, out.monthRows[m - 1].Bottom) << "month " << m + 1;
    const auto texts = [&](int month) {
        const CellRect& r = out.monthRows[static_cast<std::size_t>(month - 1)];
        std::vector<std::string> found;
        for (const CanvasOp* op : canvas.TextsIn(r.Left, r.Top, r.Right, r.Bottom - 1))
            found.push_back(op->text);
        return found;
    };
    // Month, Std, Betrag, overtime, account, vacation, left, sick, free,
    // night, remarks.
    EXPECT_EQ(texts(3),
              (std::vector<std::string>{"März", "10:00", "104,00", "2:00", "3:30", "0", "28", "0", "0", "0:00", "0"}));
    EXPECT_EQ(texts(7),
              (std::vector<std::string>{"Juli", "10:00", "100,00", "0:00", "0:00", "1", "28", "1", "0", "0:00", "0"}));
    const CellRect& december = out.monthRows[11];
    const std::vector<const CanvasOp*> total =
        canvas.TextsIn(december.Left, december.Bottom, december.Right, december.Bottom + 2 * canvas.lineHeight);
    ASSERT_EQ(total.size(), 11u);
    EXPECT_EQ(total[0]->text, "Summe");
    EXPECT_TRUE(total[0]->state.bold);
    // The year's overtime, then December's account named as such.
    EXPECT_EQ(total[3]->text, "2:00");
    EXPECT_EQ(total[4]->text, "Stand 31.12.: -4:00");
    EXPECT_NE(canvas.FindText("Über-"), nullptr);
}

TEST_F(YearOverviewTest, HinweiseColumnOnlyWhileTheLawIsChecked)
{
    YearOverview year = ComputeYear(m_store, SettingsVersions(m_settings), 2024, RegionalFormat::German());
    RecordingCanvas unchecked;
    const YearPageOutput without =
        DrawYearPage(unchecked, year, m_settings, RegionalFormat::German(), false, 794, 1123);
    EXPECT_EQ(unchecked.FindText("Hin-"), nullptr);

    year.lawChecked = true;
    year.months[2].lawFindings = 3;
    year.total.lawFindings = 3;
    RecordingCanvas checked;
    const YearPageOutput with = DrawYearPage(checked, year, m_settings, RegionalFormat::German(), false, 794, 1123);
    const CanvasOp* title = checked.FindText("Hin-");
    ASSERT_NE(title, nullptr);
    const CellRect& march = with.monthRows[2];
    EXPECT_GT(march.Right, without.monthRows[2].Right);
    const std::vector<const CanvasOp*> cells = checked.TextsIn(title->x1, march.Top, march.Right, march.Bottom - 1);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->text, "3");
}
