/*
 * Finds cells of the drawn page from cellcoors, where a zero rectangle means a cell is not drawn.
 * HitTest maps a point to a cell, NeighbourCell follows a keyboard move, and CellAtHeight picks
 * the row for a height in one column. All three clamp the row range to 1..310 and scan rows from
 * the top down.
 */
#include "editing/CellNavigation.h"

#include <algorithm>
#include <cstddef>

namespace {

// Row 0 of cellcoors is never searched; rows run 1..310.
constexpr int kLastRow = 310;
constexpr int kColumns = 8;

const CellRect& Rect(const CellCoors& cellcoors, int column, int row)
{
    return cellcoors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

// A row counts as drawn if any of its columns has a nonzero rectangle.
bool RowDrawn(const CellCoors& cellcoors, int row)
{
    return std::any_of(cellcoors.begin(), cellcoors.end(),
                       [row](const auto& column) { return !column[static_cast<std::size_t>(row)].IsZero(); });
}

}  // namespace

std::optional<PageCell> HitTest(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, int x, int y)
{
    const int first = std::max(firstRowShown, 1);
    const int last = std::min(lastRowShown, kLastRow);
    for (int row = first; row <= last; ++row) {
        if (!RowDrawn(cellcoors, row)) {
            continue;
        }
        for (int column = 0; column < kColumns; ++column) {
            if (Rect(cellcoors, column, row).Contains(x, y)) {
                return PageCell{column, row};
            }
        }
    }
    return std::nullopt;
}

std::optional<PageCell> NeighbourCell(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, PageCell from,
                                      CellMove move)
{
    const int first = std::max(firstRowShown, 1);
    const int last = std::min(lastRowShown, kLastRow);
    // A start outside the clamped range, or not drawn, has no neighbour.
    if (from.column < 0 || from.column >= kColumns || from.row < first || from.row > last ||
        Rect(cellcoors, from.column, from.row).IsZero()) {
        return std::nullopt;
    }
    const auto drawnCell = [&](int column, int row) -> std::optional<PageCell> {
        if (Rect(cellcoors, column, row).IsZero()) {
            return std::nullopt;
        }
        return PageCell{column, row};
    };
    switch (move) {
        case CellMove::Right:
            // Left and right do not skip over an undrawn cell; they give nullopt.
            return from.column + 1 < kColumns ? drawnCell(from.column + 1, from.row) : std::nullopt;
        case CellMove::Left:
            return from.column > 0 ? drawnCell(from.column - 1, from.row) : std::nullopt;
        case CellMove::Up:
            // The nearest drawn row decides. If this column is not drawn there, the result is
            // nullopt and the search does not go further.
            for (int row = from.row - 1; row >= first; --row) {
                if (RowDrawn(cellcoors, row)) {
                    return drawnCell(from.column, row);
                }
            }
            return std::nullopt;
        case CellMove::Down:
            for (int row = from.row + 1; row <= last; ++row) {
                if (RowDrawn(cellcoors, row)) {
                    return drawnCell(from.column, row);
                }
            }
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<PageCell> CellAtHeight(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, int column, int y)
{
    const int first = std::max(firstRowShown, 1);
    const int last = std::min(lastRowShown, kLastRow);
    std::optional<PageCell> found;
    for (int row = first; row <= last; ++row) {
        const CellRect& rect = Rect(cellcoors, column, row);
        if (rect.IsZero()) {
            continue;
        }
        // Rows go down the page: the first drawn row below y is too late.
        if (rect.Top > y) {
            // A y in the gap between two rows gives the upper row; a y above every row gives the
            // first drawn row.
            return found ? found : PageCell{column, row};
        }
        found = PageCell{column, row};
        if (y <= rect.Bottom) {
            return found;
        }
    }
    // A y below every row gives the last drawn row; no drawn row gives nullopt.
    return found;
}
