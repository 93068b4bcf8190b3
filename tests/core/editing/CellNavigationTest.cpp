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

CellCoors DrawRows(const std::vector<int>& rows, bool amountHidden)
{
    CellCoors coors{};
    int y = kTop;
    const int computed = amountHidden ? 3 : 4;
    for (int row : rows) {
        auto& r = coors;
        for (int k = 0; k < 6; ++k) {
            r[static_cast<std::size_t>(k)][static_cast<std::size_t>(row)] = {
                kLeft + k * kWidth, y, kLeft + (k + 1) * kWidth + 1, y + kHeight + 1};
        }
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
        EXPECT_EQ(HitTest(coors, 11, 20, c.x, c.y), c.cell);
    }
}

TEST(CellNavigationTest, RowsOutsideStartdayToMaxdayAreNotHit)
{
    const CellCoors coors = DrawRows({11, 13}, false);
    EXPECT_EQ(HitTest(coors, 12, 20, kLeft + 5, kTop + 5), std::nullopt);
    EXPECT_EQ(HitTest(coors, 1, 11, kLeft + 5, kTop + kHeight + 5), std::nullopt);
}

TEST(CellNavigationTest, JumpCarriesBetweenLastBisAndTicket)
{
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "amount hidden" : "amount shown");
        // The first drawn row of a later page, not row 1.
        const CellCoors coors = DrawRows({151, 152}, hidden);
        const int jump = JumpDistance(coors, 150, 200, hidden);
        EXPECT_EQ(jump, (hidden ? 3 : 4) * kWidth + 1);

        const CellRect bis = coors[5][151];
        const PagePoint right = ProbePoint(bis, 5, CellMove::Right, jump);
        EXPECT_EQ(HitTest(coors, 150, 200, right.x, right.y), (PageCell{6, 151}));

        const CellRect ticket = coors[6][151];
        const PagePoint left = ProbePoint(ticket, 6, CellMove::Left, jump);
        EXPECT_EQ(HitTest(coors, 150, 200, left.x, left.y), (PageCell{5, 151}));
    }
}

TEST(CellNavigationTest, ProbesStepToTheNeighbours)
{
    const CellCoors coors = DrawRows({1, 2, 3}, false);
    const CellRect from = coors[2][2];
    struct Case {
        const char* name;
        CellMove move;
        PageCell expected;
    };
    const std::vector<Case> cases = {
        {"right", CellMove::Right, {3, 2}},
        {"left", CellMove::Left, {1, 2}},
        {"up", CellMove::Up, {2, 1}},
        {"down", CellMove::Down, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PagePoint p = ProbePoint(from, 2, c.move, 999);
        EXPECT_EQ(HitTest(coors, 1, 30, p.x, p.y), c.expected);
    }
}

TEST(CellNavigationTest, NoDrawnRowNoJump)
{
    EXPECT_EQ(JumpDistance(CellCoors{}, 1, 310, false), 0);
}

}  // namespace
