/*
 * Turns stored cells into display text: a time cell by its code as a formatted time of day or the
 * code's text, and a set text cell converted from Windows-1252 to UTF-8.
 */
#include "sheet/CellTexts.h"

#include "text/CalendarNames.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <array>
#include <string_view>

std::string TimeCellText(const TimeCell& cell, const RegionalFormat& format)
{
    if (cell.isSet == 0)
        return "";
    if (cell.code == kCodeTime)
        return FormatTimeOfDay(cell.time, format);
    if (cell.code > 0 && cell.code < static_cast<int>(kDayCodeTexts.size()))
        return std::string(kDayCodeTexts[static_cast<std::size_t>(cell.code)]);
    return "";
}

std::string StoredText(const TextCell& cell)
{
    return cell.isSet != 0 ? Win1252ToUtf8(cell.Text()) : "";
}
