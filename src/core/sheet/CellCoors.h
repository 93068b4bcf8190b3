#pragma once

#include <array>
#include <cstdint>

// A cell rectangle in pixels of the page drawn; all four edges belong to the
// cell. The zero rectangle means "no cell".
struct CellRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool Contains(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
    bool operator==(const CellRect&) const = default;
};

// cellcoors[column 0..7][row 1..310]; index 0 of a column is unused so that
// rows keep their 1-based numbers.
using CellCoors = std::array<std::array<CellRect, 311>, 8>;
