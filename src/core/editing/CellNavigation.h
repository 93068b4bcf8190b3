#pragma once

#include "sheet/CellCoors.h"

#include <optional>

// A cell of the drawn page: column 0..7 and row 1..310 as in cellcoors.
struct PageCell {
    int column = 0;
    int row = 1;
    bool operator==(const PageCell&) const = default;
};

struct PagePoint {
    int x = 0;
    int y = 0;
    bool operator==(const PagePoint&) const = default;
};

enum class CellMove { Right, Left, Up, Down };

// The first cell containing (x, y), rows firstRowShown..lastRowShown top down and
// columns left to right, so on a shared border the upper row and the left
// column win. Rows not drawn (all rectangles zero) are skipped.
std::optional<PageCell> HitTest(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, int x, int y);

// The step over the computed columns between the last "Bis" and the
// "Ticket" column, in page pixels: from the left edge of column 0 to the right
// edge of column 3 (column 2 with the amount column hidden), taken from any
// drawn row of the page. 0 when no row is drawn.
int JumpDistance(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, bool amountHidden);

// Where a keyboard move from the editor rectangle `from` (the rectangle of
// the current cell at its selection, in column `column`) looks for a cell.
PagePoint ProbePoint(const CellRect& from, int column, CellMove move, int jump);
