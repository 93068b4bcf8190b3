#pragma once

#include "store/TimeCell.h"
#include "store/TimeStore.h"

#include <array>

using TimeRow = std::array<TimeCell, kTimeColumns>;

// The day code a typed character sets in time column `column` (0..5), or
// kCodeTime when it sets none there. Letters count without regard to case,
// "ü" as "Ü": U, K and F work in every time column, Ü, A, Z, H and P only in
// column 5.
DayCode DayCodeForKey(char16_t key, int column);

// Writes a day code into a row. U, K and F fill all six cells; the other codes
// first empty every coded cell of the row, then go into cell 5. Times stay.
void ApplyDayCode(TimeRow& row, DayCode code);

// Empties time cell `column` (0..5); a U, K or F cell empties the whole row.
// Times stay in memory.
void ClearTimeCell(TimeRow& row, int column);
