#include "app/TimeSheetApp.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;  // 31 days

// How one month page can be laid out: whatever the widths of its columns and
// rows, the arrow keys step from cell to cell.
struct Layout {
    const char* name;
    bool amountHidden;
    double cellMarginMm;
    int charWidth;       // pixels per character of every font
    int lineHeight;      // pixels per line
    int amountDigits;    // digits before the decimal comma of a day's amount
    bool everyRowShown;  // a month of several pages
    bool lastPage;       // otherwise the first
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

// An 8-hour day at this wage earns an amount of `digits` digits.
double WageFor(int digits)
{
    return std::pow(10.0, digits - 1) / 8;
}

class KeyboardNavigationTest : public ::testing::TestWithParam<Layout> {
protected:
    FakePlatform platform;
    TimeSheetApp app{platform, RegionalFormat::German()};

    void SetUp() override
    {
        const Layout& layout = GetParam();
        platform.charWidth = layout.charWidth;
        platform.lineHeight = layout.lineHeight;
        platform.viewScrolls = false;  // the whole page in view: an edge beeps
        app.Document().Settings().Single().layout.hideCurrency = layout.amountHidden;
        app.Document().Settings().Single().layout.cellMarginMm = layout.cellMarginMm;
        app.Document().Settings().Single().pay.hourlyWage = WageFor(layout.amountDigits);
        for (int day = 0; day < 31; ++day) {
            const int row = day * kRowsPerDay;
            app.Document().Store().MutableData(kYear, kMonth, row, 0) = {8.0 / 24, 0, 1, kCodeTime};
            app.Document().Store().MutableData(kYear, kMonth, row, 1) = {16.0 / 24, 0, 1, kCodeTime};
        }
        // Extra rows: two on the 5th, one on the 6th; with everyRowShown all.
        for (int row : {41, 42, 51})
            app.Document().Store().MutableData(kYear, kMonth, row, 1).rowShown = 1;
        if (layout.everyRowShown)
            for (int row = 0; row < kRowCount; ++row)
                app.Document().Store().MutableData(kYear, kMonth, row, 1).rowShown = 1;
        app.Session().SetPicker({kYear, kMonth, 15});
        app.Session().RepaintPage();
        if (layout.lastPage)
            app.Session().ChangePage(app.Session().PageCount());
        platform.presented.clear();
    }

    // Rows drawn on the shown page, top down, 1-based as in cellcoors.
    std::vector<int> DrawnRows() const
    {
        std::vector<int> rows;
        for (int row = app.Session().FirstRowShown(); row <= app.Session().LastRowShown(); ++row)
            if (!app.Session().CellCoordinates()[0][static_cast<std::size_t>(row)].IsZero())
                rows.push_back(row);
        return rows;
    }

    void Select(int column, int row)
    {
        const CellRect r =
            app.Session().CellCoordinates()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
        app.Session().PressOnPage(MouseButton::Left, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        platform.presented.clear();
    }
};

TEST_P(KeyboardNavigationTest, EveryArrowLandsOnTheNeighbourOrBeeps)
{
    const std::vector<int> drawn = DrawnRows();
    ASSERT_GE(drawn.size(), 4u);
    // The page's first and last rows, and the rows around the extra rows.
    std::vector<std::size_t> picked = {0, 1, drawn.size() - 2, drawn.size() - 1};
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] == 41 || drawn[i] == 43 || drawn[i] == 52)
            picked.push_back(i);

    struct Move {
        const char* name;
        int key;
        int dColumn;
        int dRow;  // steps in the list of drawn rows
    };
    const std::vector<Move> moves = {
        {"Right", VK_RIGHT, 1, 0}, {"Left", VK_LEFT, -1, 0}, {"Up", VK_UP, 0, -1}, {"Down", VK_DOWN, 0, 1}};
    for (std::size_t i : picked) {
        for (int column = 0; column <= kRemarkColumn; ++column) {
            for (const Move& move : moves) {
                SCOPED_TRACE(std::string(move.name) + " from column " + std::to_string(column) + ", row " +
                             std::to_string(drawn[i]));
                Select(column, drawn[i]);
                ASSERT_EQ(app.Session().CurrentColumn(), column);
                ASSERT_EQ(app.Session().CurrentRow(), drawn[i] - 1);
                const int toColumn = column + move.dColumn;
                const auto toIndex = static_cast<std::ptrdiff_t>(i) + move.dRow;
                const bool edge = toColumn < 0 || toColumn > kRemarkColumn || toIndex < 0 ||
                                  toIndex >= static_cast<std::ptrdiff_t>(drawn.size());
                const int beeps = platform.beeps;
                app.Session().PressKey(move.key, false);
                if (edge) {
                    EXPECT_EQ(app.Session().CurrentColumn(), column);
                    EXPECT_EQ(app.Session().CurrentRow(), drawn[i] - 1);
                    EXPECT_EQ(platform.beeps, beeps + 1);
                } else {
                    EXPECT_EQ(app.Session().CurrentColumn(), toColumn);
                    EXPECT_EQ(app.Session().CurrentRow(), drawn[static_cast<std::size_t>(toIndex)] - 1);
                    EXPECT_EQ(platform.beeps, beeps);
                }
                platform.presented.clear();
            }
        }
    }
}

const Layout kLayouts[] = {
    {"Defaults", false, 1, 6, 13, 2, false, false},
    // The amount column grows wider than the time columns.
    {"ThreeDigitAmounts", false, 1, 6, 13, 3, false, false},
    {"FourDigitAmounts", false, 1, 6, 13, 4, false, false},
    {"SevenDigitAmounts", false, 1, 6, 13, 7, false, false},
    {"OneDigitAmounts", false, 1, 6, 13, 1, false, false},
    {"AmountHidden", true, 1, 6, 13, 7, false, false},
    {"NoCellMargin", false, 0, 6, 13, 5, false, false},
    {"WideCellMargin", false, 4, 6, 13, 6, false, false},
    {"NarrowFont", false, 0.5, 3, 8, 7, false, false},
    {"LargeFont", false, 2, 12, 26, 4, false, false},
    {"LastOfManyPages", false, 1, 6, 13, 6, true, true},
    {"LastOfManyPagesAmountHidden", true, 1.5, 7, 15, 3, true, true},
    {"FirstOfManyPages", false, 1, 9, 19, 7, true, false},
};

INSTANTIATE_TEST_SUITE_P(Layouts, KeyboardNavigationTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

}  // namespace
