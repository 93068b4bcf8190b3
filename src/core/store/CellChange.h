#pragma once

#include "store/TimeCell.h"

#include <cstdint>
#include <string>

class TimeStore;

// Column of a cell address that names the month's carry-over (row 0).
constexpr int kCarryOverColumn = 8;

// One cell of the store: columns 0..5 are time cells, 6 "Ticket", 7
// "Bemerkungen", kCarryOverColumn the month's carry-over.
struct CellAddress {
    int year = 0;
    int month = 0;
    int row = 0;  // 0..309
    int column = 0;
    bool operator==(const CellAddress&) const = default;
};

// What a cell holds; only the part for its column means something.
struct CellValue {
    TimeCell time;           // columns 0..5, rowShown included
    std::uint8_t isSet = 0;  // columns 6 and 7
    std::string text;        // columns 6 and 7, Windows-1252
    double hours = 0;        // kCarryOverColumn
};

// A cell written during one user action, as it was before and after.
struct CellChange {
    CellAddress at;
    CellValue before;
    CellValue after;
};

CellValue ReadCell(const TimeStore& store, const CellAddress& at);
void WriteCell(TimeStore& store, const CellAddress& at, const CellValue& value);
// Equal as stored: times and hours bitwise, texts only with their isSet.
bool SameCellValue(const CellAddress& at, const CellValue& a, const CellValue& b);
