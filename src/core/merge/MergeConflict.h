#pragma once

#include "settings/SettingsVersions.h"
#include "store/CellChange.h"

#include <cstdint>
#include <optional>
#include <string>

// The two versions a merge joins: mine (the program's) and theirs (the file
// another machine wrote).
enum class MergeSide : std::uint8_t { Mine, Theirs };

// A value both sides changed, each differently.
struct MergeConflict {
    // The cell, or the month's carry-over (column kCarryOverColumn); none for
    // a setting.
    std::optional<CellAddress> at;
    // "von1", "bis1", "von2", "bis2", "von3", "bis3", "ticket", "remark",
    // "carry_over", or the setting's name ("pay.hourlyWage").
    std::string field;
    // A versioned setting's version, by the month it starts with; set where
    // a side has more than one version.
    std::optional<SettingsMonth> version;
    // As the page shows them (UTF-8); no base when the merge had none.
    std::optional<std::string> base;
    std::string mine;
    std::string theirs;
    // A cell's value on each side, as the merge writes it.
    CellValue mineValue;
    CellValue theirsValue;
};
