#pragma once

#include "settings/TSettings.h"
#include "store/TimeStore.h"

#include <optional>

// Everything a file of the format holds: the settings, the whole store and
// the printer's paper and orientation codes (absent when the file lacks them).
struct Document {
    TSettings settings;
    TimeStore store;
    std::optional<PrinterCodes> printer;
};
