#pragma once

#include "settings/SettingsVersions.h"
#include "store/TimeStore.h"

#include <cstddef>
#include <optional>
#include <vector>

// What a file holds after its sections that this program does not read: a
// block of a later format version, whole, or records of types it does not
// know in a block of its own version. Written back unchanged while the
// settings it came with are unchanged.
struct KeptExtension {
    std::vector<std::byte> block;
    std::vector<std::byte> records;
    bool Empty() const { return block.empty() && records.empty(); }
    bool operator==(const KeptExtension&) const = default;
};

// Everything a file of the format holds: the settings in their versions, the
// whole store and the printer's paper and orientation codes (absent when the
// file lacks them).
struct Document {
    SettingsVersions settings;
    TimeStore store;
    std::optional<PrinterCodes> printer;
};
