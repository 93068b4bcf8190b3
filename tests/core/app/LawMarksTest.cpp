/*
 * These tests check working-time-law findings on the July 2026 month page. The findings are
 * computed when the page is painted or when UpdateLawFindings is called. They are marked with red
 * lines in a day's date cell on screen, returned as text by LawFindingsAt for the tooltip, and
 * counted per month on the year page. On paper the marks and a list of findings appear only when
 * printMarks is set. The fixture seeds a Bavarian holiday preset and two days: an 11-hour day with
 * no break and a Sunday.
 */
#include "app/TimeSheetApp.h"

#include "holidays/HolidayPresets.h"
#include "support/FakePlatform.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compared with the pen colour of each recorded line; only lines in this colour count as law
// marks.
constexpr std::uint32_t kRed = 0x000000FFu;

class LawMarksTest : public ::testing::Test {
protected:
    FakePlatform platform;
    TimeSheetApp app{platform, RegionalFormat::German()};

    LawMarksTest()
    {
        app.Document().Settings().Single().holidayTicks = FindHolidayPreset("BY")->ticks;
        app.Session().SetPicker({2026, 7, 1});
        // 7 July: 11 hours without a break; 12 July, a Sunday: 2 hours.
        Pair(7, 6, 17);
        Pair(12, 10, 12);
    }

    // Row 10*(day-1) is the day's first row. Columns 0 and 1 hold start and end as fractions of a
    // day; for example Pair(7, 6, 17) writes 6/24 and 17/24 into row 60.
    void Pair(int day, double von, double bis)
    {
        app.Document().Store().MutableData(2026, 7, 10 * (day - 1), 0) = {von / 24, 0, 1, kCodeTime};
        app.Document().Store().MutableData(2026, 7, 10 * (day - 1), 1) = {bis / 24, 0, 1, kCodeTime};
    }

    // The red lines drawn in the "Datum" cell of `day`'s first row.
    static int RedLinesIn(const RecordingCanvas& canvas, const CellRect& date)
    {
        int count = 0;
        // A line counts when its start point lies in the cell.
        for (const CanvasOp* line : canvas.Lines())
            if (line->state.penColor == kRed && date.Contains(line->x1, line->y1))
                ++count;
        return count;
    }

    // "Datum" and "Tag" of the day's first row, without the rules around them.
    CellRect DateCell(int day) const
    {
        // CellCoordinates rows are 1-based, so day 7's first row is index 61. Column 0's cell
        // starts right of the date columns. The date cell runs from the table's left edge to one
        // pixel left of that cell, inset from the rules.
        const CellRect& von = app.Session().CellCoordinates()[0][static_cast<std::size_t>(10 * (day - 1) + 1)];
        return {app.Session().TableLeft() + 1, von.Top + 1, von.Left - 1, von.Bottom - 2};
    }
};

TEST_F(LawMarksTest, DaysWithFindingsAreMarkedOnScreenOnly)
{
    app.Session().RepaintPage();
    const RecordingCanvas& screen = platform.LastPresented();
    EXPECT_GT(RedLinesIn(screen, DateCell(7)), 0);
    EXPECT_GT(RedLinesIn(screen, DateCell(12)), 0);
    EXPECT_EQ(RedLinesIn(screen, DateCell(6)), 0);
    EXPECT_EQ(app.Session().LawFindings().size(), 4u);  // max10, pause, block6; Sunday

    RecordingCanvas paper;
    // DrawMonth with true draws for paper, where marks are off by default.
    app.Session().DrawMonth(paper, true, 1);
    EXPECT_EQ(RedLinesIn(paper, DateCell(7)), 0);
    // Printing leaves the screen's findings alone.
    EXPECT_EQ(app.Session().LawFindings().size(), 4u);

    // Without printMarks the paper also carries no list of findings.
    EXPECT_TRUE(paper.FindTexts("Hinweise zum Arbeitszeitgesetz (ArbZG, Bayern):").empty());

    app.Session().LawCheck().printMarks = true;
    RecordingCanvas marked;
    app.Session().DrawMonth(marked, true, 1);
    EXPECT_GT(RedLinesIn(marked, DateCell(7)), 0);
    // The marks have no tooltip on paper: the findings are listed below the sums.
    EXPECT_EQ(marked.FindTexts("Hinweise zum Arbeitszeitgesetz (ArbZG, Bayern):").size(), 1u);
    EXPECT_EQ(marked.FindTexts("07.07.2026  § 3 ArbZG [DE-3-max10]: 11:00 Std. gearbeitet, höchstens 10:00").size(),
              1u);
    EXPECT_EQ(marked
                  .FindTexts("12.07.2026  § 9 ArbZG [DE-9-sunday]: 2:00 Std. Arbeit am Sonntag (0 bis 24 Uhr; "
                             "Ausnahmen nach § 10 ArbZG möglich)")
                  .size(),
              1u);
}

TEST_F(LawMarksTest, NoCheckNoMarks)
{
    app.Session().LawCheck().law = WorkingTimeLaw::None;
    app.Session().RepaintPage();
    EXPECT_TRUE(app.Session().LawFindings().empty());
    EXPECT_EQ(RedLinesIn(platform.LastPresented(), DateCell(7)), 0);
    // With no check, the centre of a day that would have findings returns an empty tooltip.
    EXPECT_EQ(app.Session().LawFindingsAt((DateCell(7).Left + DateCell(7).Right) / 2, DateCell(7).Top + 2), "");
}

TEST_F(LawMarksTest, TheMarkTellsItsFindings)
{
    app.Session().RepaintPage();
    const CellRect cell = DateCell(7);
    // All three findings for 7 July come in one string, joined by newlines, in the order of their
    // rules.
    EXPECT_EQ(app.Session().LawFindingsAt(cell.Left + 2, cell.Top + 2),
              "§ 3 ArbZG [DE-3-max10]: 11:00 Std. gearbeitet, höchstens 10:00\n"
              "§ 4 ArbZG [DE-4-pause]: 11:00 Std. gearbeitet, 0:00 Std. Pause, mindestens 0:45\n"
              "§ 4 ArbZG [DE-4-block6]: 11:00 Std. ohne Pause von mindestens 15 Min. (06:00–17:00), höchstens 6:00");
    // The same x at day 6's height lies in an unmarked cell and gives nothing.
    EXPECT_EQ(app.Session().LawFindingsAt(cell.Left + 2, DateCell(6).Top + 2), "");
}

TEST_F(LawMarksTest, ChoicesChangeTheFindings)
{
    app.Session().RepaintPage();
    // Disabling the German Sunday rule does not stop the Austrian Sunday rule from being found;
    // UpdateLawFindings recomputes for the new law without a repaint.
    app.Session().LawCheck().ruleEnabled[static_cast<std::size_t>(LawRule::DeSunday)] = false;
    app.Session().LawCheck().law = WorkingTimeLaw::Austria;
    app.Session().UpdateLawFindings();
    std::vector<std::string> ids;
    for (const LawFinding& f : app.Session().LawFindings())
        ids.emplace_back(InfoOf(f.rule).id);
    EXPECT_EQ(ids, (std::vector<std::string>{"AT-11-pause", "AT-ARG-sunday"}));
}

TEST_F(LawMarksTest, ShowDaySelectsTheDaysFirstCell)
{
    app.Session().RepaintPage();
    app.Session().SetCurrentColumn(5);
    app.Session().SetCurrentRow(3);
    app.Session().ShowDay(12);
    EXPECT_EQ(app.Session().CurrentColumn(), 0);
    // ShowDay(12) moves to column 0 and 0-based row 110 (10 * 11), then scrolls cell index 111,
    // the same row 1-based, into view.
    EXPECT_EQ(app.Session().CurrentRow(), 110);
    EXPECT_EQ(platform.scrolledIntoView.back(), app.Session().CellCoordinates()[0][111]);
}

TEST_F(LawMarksTest, YearPageCountsFindingsPerMonth)
{
    // months is 0-based, so index 6 is July, holding all four findings; passing true as the second
    // argument turns the law check off for that page.
    const YearOverview screen = app.Session().ComputeYearPage(2026, false);
    EXPECT_TRUE(screen.lawChecked);
    EXPECT_EQ(screen.months[6].lawFindings, 4);
    EXPECT_EQ(screen.months[5].lawFindings, 0);
    EXPECT_EQ(screen.total.lawFindings, 4);
    EXPECT_FALSE(app.Session().ComputeYearPage(2026, true).lawChecked);
    app.Session().LawCheck().law = WorkingTimeLaw::None;
    EXPECT_FALSE(app.Session().ComputeYearPage(2026, false).lawChecked);
}

}  // namespace
