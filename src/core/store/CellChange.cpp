#include "store/CellChange.h"

#include "store/TimeStore.h"

#include <cstring>

CellValue ReadCell(const TimeStore& store, const CellAddress& at)
{
    CellValue value;
    if (at.column < kTimeColumns) {
        value.time = store.Data(at.year, at.month, at.row, at.column);
    } else if (at.column == kTicketColumn || at.column == kRemarkColumn) {
        const TextCell& entry = at.column == kTicketColumn ? store.Ticket(at.year, at.month, at.row)
                                                           : store.Remark(at.year, at.month, at.row);
        value.isSet = entry.isSet;
        value.text = entry.Text();
    } else {
        value.hours = store.CarryOverHours(at.year, at.month);
    }
    return value;
}

void WriteCell(TimeStore& store, const CellAddress& at, const CellValue& value)
{
    if (at.column < kTimeColumns) {
        store.MutableData(at.year, at.month, at.row, at.column) = value.time;
    } else if (at.column == kTicketColumn || at.column == kRemarkColumn) {
        TextCell& entry = at.column == kTicketColumn ? store.MutableTicket(at.year, at.month, at.row)
                                                     : store.MutableRemark(at.year, at.month, at.row);
        entry.SetText(value.text);
        entry.isSet = value.isSet;
    } else {
        store.SetCarryOverHours(at.year, at.month, value.hours);
    }
}

bool SameCellValue(const CellAddress& at, const CellValue& a, const CellValue& b)
{
    if (at.column < kTimeColumns) {
        return std::memcmp(&a.time.time, &b.time.time, sizeof a.time.time) == 0 && a.time.rowShown == b.time.rowShown &&
               a.time.isSet == b.time.isSet && a.time.code == b.time.code;
    }
    if (at.column == kTicketColumn || at.column == kRemarkColumn) {
        // An empty entry keeps its old bytes; they come back with isSet.
        return a.isSet == b.isSet && a.text == b.text;
    }
    return std::memcmp(&a.hours, &b.hours, sizeof a.hours) == 0;
}
