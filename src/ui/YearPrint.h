#pragma once

class QPagedPaintDevice;
class TimeSheetApp;

// Prints the year overview of the picker's year on one sheet of a paged
// device, a printer or a PDF, at the device's resolution. False when the
// device could not be painted on (the printing system has told the user).
bool PrintYearPage(QPagedPaintDevice& device, const TimeSheetApp& app);
