#pragma once

#include "settings/SettingsVersions.h"
#include "store/TimeStore.h"

#include <optional>

// Everything a file of the format holds: the settings in their versions, the
// whole store and the printer's paper and orientation codes (absent when the
// file lacks them).
struct Document {
    SettingsVersions settings;
    TimeStore store;
    std::optional<PrinterCodes> printer;
};
