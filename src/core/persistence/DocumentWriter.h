#pragma once

#include "settings/TSettings.h"

class ByteSink;
class TimeStore;

// Writes the current layout, every section, to `sink`. Returns false as
// soon as the sink refuses bytes (its Error says why); what was written by
// then is incomplete. Texts of the store go out as UTF-16; times of the time
// pickers as their time of day; flags as 0 or 1.
bool WriteDocument(ByteSink& sink, const TSettings& settings, const TimeStore& store, const PrinterCodes& printer);
