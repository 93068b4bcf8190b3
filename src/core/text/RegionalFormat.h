#pragma once

#include <string>

// The user's regional conventions for numbers, dates and times. The desktop
// program takes them from the system locale; everything else uses German().
struct RegionalFormat {
    char decimalSeparator = ',';
    // Short date pattern: d, dd, M, MM, yy, yyyy and literal characters.
    std::string shortDatePattern = "dd.MM.yyyy";
    char timeSeparator = ':';

    static RegionalFormat German() { return {}; }
    bool operator==(const RegionalFormat&) const = default;
};
