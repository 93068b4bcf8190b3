#pragma once

#include "settings/SettingsVersions.h"
#include "store/TimeStore.h"

#include <string>

// The shown rows of the months `firstMonth` to `lastMonth` (1..12) of `year`
// (2000..2100) as a CSV file for a German spreadsheet: UTF-8 with BOM, ";",
// CRLF, one header line, then one line per shown row in page order with the
// texts the page draws (German dates and decimal commas), tickets and remarks
// as stored.
std::string MonthsCsv(const TimeStore& store, const SettingsVersions& settings, int year, int firstMonth,
                      int lastMonth);
