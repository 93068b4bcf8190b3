/*
 * Turns typed keys into day codes and writes or clears them in a row of six time cells. U, K and F
 * are whole-row codes, covering every cell; the other codes live only in the last cell. Clearing a
 * cell that holds a whole-row code empties the entire row.
 */
#include "editing/DayCodes.h"

#include <cassert>

namespace {

// Relies on the codes from kCodeVacation to kCodeDayOff being consecutive values.
bool IsWholeRowCode(std::int32_t code)
{
    return code >= kCodeVacation && code <= kCodeDayOff;
}

char16_t UpperCase(char16_t c)
{
    // ASCII a..z and ü move up by 0x20 to their capitals; ü (0xFC) becomes Ü (0xDC).
    if ((c >= u'a' && c <= u'z') || c == u'\u00FC') {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}

}  // namespace

DayCode DayCodeForKey(char16_t key, int column)
{
    assert(column >= 0 && column < kTimeColumns);
    switch (UpperCase(key)) {
        case u'U':
            return kCodeVacation;
        case u'K':
            return kCodeSick;
        case u'F':
            return kCodeDayOff;
        default:
            break;
    }
    // Every other letter sets a code only in the last time column.
    if (column != kTimeColumns - 1) {
        return kCodeTime;
    }
    switch (UpperCase(key)) {
        case u'\u00DC':
            return kCodeNoOvertimeDeduction;
        case u'A':
            return kCodeOvertimeTimeOff;
        case u'Z':
            return kCodeDeductionAsOvertime;
        case u'H':
            return kCodeHalfVacation;
        case u'P':
            return kCodeNoBreak;
        default:
            return kCodeTime;
    }
}

void ApplyDayCode(TimeRow& row, DayCode code)
{
    assert(code != kCodeTime);
    if (IsWholeRowCode(code)) {
        for (TimeCell& cell : row) {
            cell.isSet = 1;
            cell.code = code;
        }
        return;
    }
    // Emptying coded cells first turns a U, K or F row back into a plain row before the new code
    // goes into the last cell.
    for (TimeCell& cell : row) {
        if (cell.code != kCodeTime) {
            cell.code = kCodeTime;
            cell.isSet = 0;
        }
    }
    row[kTimeColumns - 1].isSet = 1;
    row[kTimeColumns - 1].code = code;
}

void ClearTimeCell(TimeRow& row, int column)
{
    assert(column >= 0 && column < kTimeColumns);
    TimeCell& current = row[static_cast<std::size_t>(column)];
    // A cell holding a U, K or F code empties the whole row, since the code filled every cell.
    if (current.isSet == 1 && IsWholeRowCode(current.code)) {
        for (TimeCell& cell : row) {
            cell.isSet = 0;
            cell.code = kCodeTime;
        }
        return;
    }
    current.isSet = 0;
    current.code = kCodeTime;
}
