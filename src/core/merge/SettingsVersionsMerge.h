#pragma once

#include "merge/MergeConflict.h"
#include "merge/SettingsMerge.h"
#include "settings/SettingsVersions.h"
#include "text/RegionalFormat.h"

#include <span>
#include <vector>

// The settings' versions of mine and theirs joined. Versions are matched by
// the month they start with; the versioned settings merge within each
// version, the document-wide ones once.
struct SettingsVersionsMerge {
    struct Version {
        SettingsMonth from;
        SettingsMerge merge;  // its versioned settings
    };
    // In order of their months; conflicts at mine's.
    std::vector<Version> versions;
    SettingsMerge documentWide;
    // Each a setting's name, with the version's month where a side has more
    // than one version.
    std::vector<MergeConflict> conflicts;

    // The conflict goes to `side`.
    void Choose(const MergeConflict& conflict, MergeSide side);
    // The versions as merged and chosen so far.
    SettingsVersions Merged() const;
};

// A version only one side added is taken. One a side removed goes, unless
// the other side changed it: a change is not dropped for a removal, and the
// version stays as changed. A version kept that only one side holds takes in
// what the other side changed in the version it has for those months.
// `bases`, newest first, as for MergeSettings.
SettingsVersionsMerge MergeSettingsVersions(std::span<const SettingsVersions* const> bases,
                                            const SettingsVersions& mine, const SettingsVersions& theirs,
                                            const RegionalFormat& format);
