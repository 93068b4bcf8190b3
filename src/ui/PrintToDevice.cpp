#include "ui/PrintToDevice.h"

#include "ui/QtPageCanvas.h"

#include <QPagedPaintDevice>
#include <QPainter>

int PrintToDevice(QPagedPaintDevice& device, int pixelsPerInch, const DrawSheet& draw, int onlySheet)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    int sheets = 0;
    {
        QtPageCanvas canvas(painter, pixelsPerInch);
        sheets = PrintSheets(
            canvas, draw, [&device] { device.newPage(); }, onlySheet);
    }
    return painter.end() ? sheets : 0;
}
