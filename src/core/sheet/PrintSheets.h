#pragma once

#include <functional>

class PageCanvas;

// Draws sheet `sheet` (1-based) of a layout on `canvas` and answers how many
// sheets that layout has at the canvas's resolution.
using DrawSheet = std::function<int(PageCanvas& canvas, int sheet)>;

// Prints a layout on a paged canvas: a first pass that only measures counts
// the sheets at the canvas's own resolution, then sheets 1..n are drawn, with
// `newSheet` called before every sheet but the first. With `onlySheet` > 0
// just that sheet is drawn. Returns the number of sheets drawn.
int PrintSheets(PageCanvas& canvas, const DrawSheet& draw, const std::function<void()>& newSheet, int onlySheet = 0);
