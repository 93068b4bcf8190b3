#pragma once

#include "text/RegionalFormat.h"

class QLocale;

// Decimal separator, short date and time separator of a locale; German
// conventions for the C/POSIX locale.
RegionalFormat RegionalFormatOf(const QLocale& locale);
RegionalFormat SystemRegionalFormat();
