#include "editing/CellNavigation.h"

#include <algorithm>

namespace {

constexpr int kLastBisColumn = 5;
constexpr int kTicketColumn = 6;

bool RowDrawn(const CellCoors& cellcoors, int row)
{
    return std::any_of(cellcoors.begin(), cellcoors.end(),
                       [row](const auto& column) { return !column[static_cast<std::size_t>(row)].IsZero(); });
}

constexpr int kLastRow = 310;

}  // namespace

std::optional<PageCell> HitTest(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, int x, int y)
{
    const int first = std::max(firstRowShown, 1);
    const int last = std::min(lastRowShown, kLastRow);
    for (int row = first; row <= last; ++row) {
        if (!RowDrawn(cellcoors, row)) {
            continue;
        }
        for (int column = 0; column < static_cast<int>(cellcoors.size()); ++column) {
            if (cellcoors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].Contains(x, y)) {
                return PageCell{column, row};
            }
        }
    }
    return std::nullopt;
}

int JumpDistance(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, bool amountHidden)
{
    const std::size_t lastSkipped = amountHidden ? 2 : 3;
    const int first = std::max(firstRowShown, 1);
    const int last = std::min(lastRowShown, kLastRow);
    for (int row = first; row <= last; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (!cellcoors[0][r].IsZero()) {
            return cellcoors[lastSkipped][r].Right - cellcoors[0][r].Left;
        }
    }
    return 0;
}

PagePoint ProbePoint(const CellRect& from, int column, CellMove move, int jump)
{
    switch (move) {
    case CellMove::Right:
        return {from.Right + 6 + (column == kLastBisColumn ? jump : 0), from.Top + 5};
    case CellMove::Left:
        return {from.Left - 5 - (column == kTicketColumn ? jump : 0), from.Top + 5};
    case CellMove::Up:
        return {from.Left + 5, from.Top - 5};
    case CellMove::Down:
        return {from.Left + 5, from.Bottom + 6};
    }
    return {from.Left, from.Top};
}
