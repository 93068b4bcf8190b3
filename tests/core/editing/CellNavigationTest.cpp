/*
 * Checks how page coordinates map to table cells and how a cell steps to its neighbours, using
 * rectangles built by DrawRows. Hit tests pick the upper row and the left column on a shared
 * border. They ignore rows outside the page's first and last shown row and find nothing in undrawn
 * gaps. Moves count drawn cells rather than measuring distances, and CellAtHeight clamps to the
 * first or last drawn row.
 */
#include "editing/CellNavigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page drawn like the month page: eight cells per row, neighbouring cells
// sharing their border line, the computed columns between 5 and 6.
constexpr int kLeft = 100;
constexpr int kWidth = 40;   // t + 2X
constexpr int kHeight = 20;  // o
constexpr int kTop = 200;

// Fills only the listed rows, indexed [column][row], each kHeight below the previous one, so
// skipped row numbers keep value-initialized rectangles like hidden rows.
CellCoors DrawRows(const std::vector<int>& rows, bool amountHidden)
{
    CellCoors coors{};
    int y = kTop;
    const int computed = amountHidden ? 3 : 4;
    for (int row : rows) {
        auto& r = coors;
        for (int k = 0; k < 6; ++k) {
            // Right and bottom edges reach one past the next cell's left and top, so a shared
            // border line belongs to both neighbours; e.g. x = 140 is inside column 0 (100 to 141)
            // and column 1 (140 to 181).
            r[static_cast<std::size_t>(k)][static_cast<std::size_t>(row)] = {
                kLeft + k * kWidth, y, kLeft + (k + 1) * kWidth + 1, y + kHeight + 1};
        }
        // Column 6 starts after six cell widths plus the computed columns: with four of them, 100
        // + 10 * 40 = 500.
        const int ticket = kLeft + (6 + computed) * kWidth;
        r[6][static_cast<std::size_t>(row)] = {ticket, y, ticket + kWidth, y + kHeight + 1};
        r[7][static_cast<std::size_t>(row)] = {ticket + kWidth, y, ticket + 6 * kWidth, y + kHeight + 1};
        y += kHeight;
    }
    return coors;
}

TEST(CellNavigationTest, SharedBordersGoToTheUpperRowAndTheLeftColumn)
{
    const CellCoors coors = DrawRows({11, 13}, false);  // row 12 hidden
    struct Case {
        const char* name;
        int x, y;
        std::optional<PageCell> cell;
    };
    const std::vector<Case> cases = {
        {"inside", kLeft + 5, kTop + 5, PageCell{0, 11}},
        {"border between rows", kLeft + 5, kTop + kHeight + 1, PageCell{0, 11}},
        {"border between columns", kLeft + kWidth, kTop + 5, PageCell{0, 11}},
        {"one below the border", kLeft + 5, kTop + kHeight + 2, PageCell{0, 13}},
        {"date column", kLeft - 5, kTop + 5, std::nullopt},
        {"computed columns", kLeft + 7 * kWidth, kTop + 5, std::nullopt},
        {"below the table", kLeft + 5, kTop + 3 * kHeight, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With row 11 at y 200 to 221 and row 13 at 220 to 241, y = 221 lies in both and must give
        // row 11, while y = 222 gives row 13.
        EXPECT_EQ(HitTest(coors, 11, 20, c.x, c.y), c.cell);
    }
}

TEST(CellNavigationTest, RowsOutsideStartdayToMaxdayAreNotHit)
{
    const CellCoors coors = DrawRows({11, 13}, false);
    // First shown row 12 excludes the drawn row 11 under the point.
    EXPECT_EQ(HitTest(coors, 12, 20, kLeft + 5, kTop + 5), std::nullopt);
    // y = 225 lies only in row 13, which is past the last shown row 11.
    EXPECT_EQ(HitTest(coors, 1, 11, kLeft + 5, kTop + kHeight + 5), std::nullopt);
}

TEST(CellNavigationTest, NeighboursAreCountedNotMeasured)
{
    // Row 12 hidden; the computed columns between 5 and 6 are as wide as
    // they come, which a move must not care about.
    const CellCoors coors = DrawRows({11, 13, 14}, false);
    struct Case {
        const char* name;
        PageCell from;
        CellMove move;
        std::optional<PageCell> to;
    };
    const std::vector<Case> cases = {
        {"right over the computed columns", {5, 13}, CellMove::Right, PageCell{6, 13}},
        {"left over the computed columns", {6, 13}, CellMove::Left, PageCell{5, 13}},
        {"up over a hidden row", {3, 13}, CellMove::Up, PageCell{3, 11}},
        {"down over a hidden row", {7, 11}, CellMove::Down, PageCell{7, 13}},
        {"right of the remarks", {7, 13}, CellMove::Right, std::nullopt},
        {"left of column 0", {0, 13}, CellMove::Left, std::nullopt},
        {"above the first drawn row", {2, 11}, CellMove::Up, std::nullopt},
        {"below the last drawn row", {2, 14}, CellMove::Down, std::nullopt},
        {"from a row not drawn", {2, 12}, CellMove::Down, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NeighbourCell(coors, 11, 20, c.from, c.move), c.to);
    }
    // Rows outside firstRowShown..lastRowShown belong to other pages.
    EXPECT_EQ(NeighbourCell(coors, 12, 20, {2, 13}, CellMove::Up), std::nullopt);
    // Row 14 is drawn but lies past the last shown row 13.
    EXPECT_EQ(NeighbourCell(coors, 11, 13, {2, 13}, CellMove::Down), std::nullopt);
}

TEST(CellNavigationTest, CellAtHeightTakesTheRowThereOrTheNearestEnd)
{
    const CellCoors coors = DrawRows({11, 13, 14}, false);
    struct Case {
        const char* name;
        int y;
        std::optional<PageCell> cell;
    };
    const std::vector<Case> cases = {
        {"inside the second drawn row", kTop + kHeight + 5, PageCell{4, 13}},
        {"on the border of two rows", kTop + kHeight + 1, PageCell{4, 11}},
        {"above the table", kTop - 50, PageCell{4, 11}},
        {"below the last row", kTop + 30 * kHeight, PageCell{4, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellAtHeight(coors, 1, 310, 4, c.y), c.cell);
    }
    // With no drawn rows there is no nearest end to fall back to.
    EXPECT_EQ(CellAtHeight(CellCoors{}, 1, 310, 4, kTop), std::nullopt);
}

}  // namespace
