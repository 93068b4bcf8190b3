#include "sheet/PrintSheets.h"

#include "sheet/MeasuringCanvas.h"

#include <algorithm>

int PrintSheets(PageCanvas& canvas, const DrawSheet& draw, const std::function<void()>& newSheet, int onlySheet)
{
    if (onlySheet > 0) {
        draw(canvas, onlySheet);
        return 1;
    }
    // The count of the screen page may differ: its rows break at other pixels.
    MeasuringCanvas measuring(canvas);
    const int sheets = std::max(1, draw(measuring, 1));
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        if (sheet > 1)
            newSheet();
        draw(canvas, sheet);
    }
    return sheets;
}
