#pragma once

#include "merge/MergeConflict.h"
#include "settings/SettingDeclarations.h"
#include "settings/Settings.h"
#include "text/RegionalFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SettingsMerge {
    // Every setting only one side changed takes that side's value; a
    // conflict keeps mine's.
    Settings settings;
    // The same with every conflict at theirs' value.
    Settings theirsChosen;
    // By setting name; `at` stays empty.
    std::vector<MergeConflict> conflicts;

    // The conflict of setting `name` goes to `side`.
    void Choose(std::string_view name, MergeSide side);
};

// Which settings a merge takes in.
enum class SettingsScope : std::uint8_t { All, Versioned, DocumentWide };

// Merges the settings setting by setting, the holiday ticks tick by tick
// (ticks left in conflict are one conflict "holidayTicks"). `bases`, newest
// first, are earlier versions both sides came from; none: every difference
// is a conflict.
SettingsMerge MergeSettings(std::span<const Settings* const> bases, const Settings& mine, const Settings& theirs,
                            const RegionalFormat& format, SettingsScope scope = SettingsScope::All);

// A setting's value as a short text: numbers and times in `format`, flags
// "ja" or "nein", colours "#RRGGBB", fonts with their size and style, own
// holidays by name and rule.
std::string SettingText(const SettingDeclaration& declaration, const Settings& settings, const RegionalFormat& format);
