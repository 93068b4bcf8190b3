#include "editing/ExtraRows.h"

#include <cassert>

namespace {

int FirstRowOfDay(int row)
{
    assert(row >= 0 && row < kRowCount);
    return row / kRowsPerDay * kRowsPerDay;
}

}  // namespace

bool InsertExtraRow(TimeStore& store, int year, int month, int row)
{
    const int first = FirstRowOfDay(row);
    for (int i = 1; i < kRowsPerDay; ++i) {
        if (store.Data(year, month, first + i, 1).rowShown != 1) {
            store.MutableData(year, month, first + i, 1).rowShown = 1;
            return true;
        }
    }
    return false;
}

std::optional<int> LastShownExtraRow(const TimeStore& store, int year, int month, int row)
{
    const int first = FirstRowOfDay(row);
    for (int i = kRowsPerDay - 1; i >= 1; --i) {
        if (store.Data(year, month, first + i, 1).rowShown == 1) {
            return first + i;
        }
    }
    return std::nullopt;
}

int ShownRowOfDay(const TimeStore& store, int year, int month, int row)
{
    if (IsRowShown(store.Month(year, month), row)) {
        return row;
    }
    return LastShownExtraRow(store, year, month, row).value_or(FirstRowOfDay(row));
}

bool RowIsEmpty(const TimeStore& store, int year, int month, int row)
{
    for (int column = 0; column < kTimeColumns; ++column) {
        if (store.Data(year, month, row, column).isSet == 1) {
            return false;
        }
    }
    return store.Remark(year, month, row).isSet == 0 && store.Ticket(year, month, row).isSet == 0;
}
