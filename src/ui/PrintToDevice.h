#pragma once

#include "sheet/PrintSheets.h"

class QPagedPaintDevice;

// Prints the sheets of a layout on a printer or a PDF writer, laid out at
// `pixelsPerInch` (the device's resolution): as many sheets as that layout
// has, or with `onlySheet` > 0 just that one. Returns the number of sheets
// printed, 0 when the device could not be painted on.
int PrintToDevice(QPagedPaintDevice& device, int pixelsPerInch, const DrawSheet& draw, int onlySheet = 0);
