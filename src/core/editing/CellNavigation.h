#pragma once

#include "sheet/CellCoors.h"

#include <optional>

// A cell of the drawn page: column 0..7 and row 1..310 as in cellcoors.
struct PageCell {
    int column = 0;
    int row = 1;
    bool operator==(const PageCell&) const = default;
};

enum class CellMove { Right, Left, Up, Down };

// The first cell containing (x, y), rows firstRowShown..lastRowShown top down and
// columns left to right, so on a shared border the upper row and the left
// column win. Rows not drawn (all rectangles zero) are skipped.
std::optional<PageCell> HitTest(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, int x, int y);

// Where a keyboard move from `from` lands: the next column of the same row,
// or the same column of the nearest drawn row above or below within
// firstRowShown..lastRowShown. Cells are counted, never measured, so the
// widths of the columns and rows play no part. nullopt at the page's edge or
// when `from` is not drawn.
std::optional<PageCell> NeighbourCell(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, PageCell from,
                                      CellMove move);

// The cell of `column` in the drawn row at page height y: the row holding y
// (the upper one on a shared border), else the first drawn row when y lies
// above them all, else the last. nullopt when no row is drawn.
std::optional<PageCell> CellAtHeight(const CellCoors& cellcoors, int firstRowShown, int lastRowShown, int column,
                                     int y);
