#pragma once

#include "store/TimeStore.h"

#include <optional>

// The extra rows of a day: rows s+1..s+9 after the day's first row s, shown
// while the row-present flag of their cell 1 is set. `row` is any store row
// (0..309) of the day.

// Shows the first hidden extra row of the day. Returns false when all nine
// were shown already.
bool InsertExtraRow(TimeStore& store, int year, int month, int row);

// The last shown extra row of the day, or nullopt when only the first row is
// shown.
std::optional<int> LastShownExtraRow(const TimeStore& store, int year, int month, int row);

// `row` itself when it is shown (a day's first row always is), otherwise the
// last shown row of its day.
int ShownRowOfDay(const TimeStore& store, int year, int month, int row);

// A row is empty unless one of its time cells or texts is set; a stale time
// of a cleared cell does not count, an empty committed text does.
bool RowIsEmpty(const TimeStore& store, int year, int month, int row);
