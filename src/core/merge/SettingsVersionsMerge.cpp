#include "merge/SettingsVersionsMerge.h"

#include "merge/detail/Settle.h"
#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <optional>

namespace {

const SettingsVersions::Version* Find(const SettingsVersions& versions, SettingsMonth from)
{
    for (const SettingsVersions::Version& version : versions.All())
        if (version.from == from)
            return &version;
    return nullptr;
}

bool SameVersioned(const Settings& a, const Settings& b)
{
    for (const SettingDeclaration& declaration : SettingDeclarations())
        if (declaration.versioned && !declaration.Same(a, b))
            return false;
    return true;
}

// What a base held for the version from `from`: that version, or where it
// lacks one, the version valid then, which a new version starts as a copy of.
const Settings& BaseOf(const SettingsVersions& base, SettingsMonth from)
{
    const SettingsVersions::Version* version = Find(base, from);
    return version ? version->settings : base.For(from.year, from.month);
}

class VersionsMerger {
public:
    VersionsMerger(std::span<const SettingsVersions* const> bases, const SettingsVersions& mine,
                   const SettingsVersions& theirs, const RegionalFormat& format)
        : m_bases(bases), m_mine(mine), m_theirs(theirs), m_format(format)
    {
    }

    SettingsVersionsMerge Run()
    {
        std::vector<const Settings*> newestBases;
        for (const SettingsVersions* base : m_bases)
            newestBases.push_back(&base->Newest());
        m_result.documentWide =
            MergeSettings(newestBases, m_mine.Newest(), m_theirs.Newest(), m_format, SettingsScope::DocumentWide);
        m_result.conflicts = m_result.documentWide.conflicts;

        const bool severalVersions =
            m_mine.Count() > 1 || m_theirs.Count() > 1 ||
            std::any_of(m_bases.begin(), m_bases.end(), [](const SettingsVersions* base) { return base->Count() > 1; });
        for (const SettingsMonth from : Months()) {
            const SettingsVersions::Version* mine = Find(m_mine, from);
            const SettingsVersions::Version* theirs = Find(m_theirs, from);
            std::optional<SettingsMerge> merge;
            if (mine && theirs)
                merge = MergeVersion(from, mine->settings, theirs->settings);
            else if (mine && Kept(from, *mine, MergeSide::Mine))
                merge = MergeWithEnclosing(from, mine->settings, MergeSide::Mine);
            else if (theirs && Kept(from, *theirs, MergeSide::Theirs))
                merge = MergeWithEnclosing(from, theirs->settings, MergeSide::Theirs);
            if (!merge)
                continue;
            for (MergeConflict conflict : merge->conflicts) {
                if (severalVersions)
                    conflict.version = from;
                m_result.conflicts.push_back(std::move(conflict));
            }
            m_result.versions.push_back({from, std::move(*merge)});
        }
        return std::move(m_result);
    }

private:
    // Every month a version starts with on any side, in order.
    std::vector<SettingsMonth> Months() const
    {
        std::vector<SettingsMonth> months;
        const auto add = [&](const SettingsVersions& versions) {
            for (const SettingsVersions::Version& version : versions.All())
                months.push_back(version.from);
        };
        for (const SettingsVersions* base : m_bases)
            add(*base);
        add(m_mine);
        add(m_theirs);
        std::sort(months.begin(), months.end());
        months.erase(std::unique(months.begin(), months.end()), months.end());
        return months;
    }

    SettingsMerge MergeVersion(SettingsMonth from, const Settings& mine, const Settings& theirs) const
    {
        std::vector<const Settings*> bases;
        for (const SettingsVersions* base : m_bases)
            bases.push_back(&BaseOf(*base, from));
        return MergeSettings(bases, mine, theirs, m_format, SettingsScope::Versioned);
    }

    // A version only `side` holds, kept: the other side's months from
    // `from` on belong to its version before, whose changes since the bases
    // are carried in (a wage changed on one machine reaches the months the
    // other split off), as that version's base saw them.
    SettingsMerge MergeWithEnclosing(SettingsMonth from, const Settings& held, MergeSide side) const
    {
        const SettingsVersions& other = side == MergeSide::Mine ? m_theirs : m_mine;
        const SettingsVersions::Version& enclosing = other[other.IndexFor(from.year, from.month)];
        std::vector<const Settings*> bases;
        for (const SettingsVersions* base : m_bases)
            bases.push_back(&BaseOf(*base, enclosing.from));
        return side == MergeSide::Mine
                   ? MergeSettings(bases, held, enclosing.settings, m_format, SettingsScope::Versioned)
                   : MergeSettings(bases, enclosing.settings, held, m_format, SettingsScope::Versioned);
    }

    // A version only `side` holds: kept when that side added it, when the
    // bases disagree, and when the other side removed it but this one
    // changed it since.
    bool Kept(SettingsMonth from, const SettingsVersions::Version& version, MergeSide side) const
    {
        const std::optional<MergeSide> presence = detail::Settle(
            m_bases.size(), [&](std::size_t i) { return Find(*m_bases[i], from) != nullptr; }, side == MergeSide::Mine,
            side == MergeSide::Theirs, [](bool a, bool b) { return a == b; });
        if (presence != (side == MergeSide::Mine ? MergeSide::Theirs : MergeSide::Mine))
            return true;
        // Every base held it: the other side removed it.
        return std::any_of(m_bases.begin(), m_bases.end(), [&](const SettingsVersions* base) {
            return !SameVersioned(Find(*base, from)->settings, version.settings);
        });
    }

    std::span<const SettingsVersions* const> m_bases;
    const SettingsVersions& m_mine;
    const SettingsVersions& m_theirs;
    const RegionalFormat& m_format;
    SettingsVersionsMerge m_result;
};

}  // namespace

SettingsVersionsMerge MergeSettingsVersions(std::span<const SettingsVersions* const> bases,
                                            const SettingsVersions& mine, const SettingsVersions& theirs,
                                            const RegionalFormat& format)
{
    return VersionsMerger(bases, mine, theirs, format).Run();
}

void SettingsVersionsMerge::Choose(const MergeConflict& conflict, MergeSide side)
{
    const SettingDeclaration* declaration = FindSettingDeclaration(conflict.field);
    if (!declaration)
        return;
    if (!declaration->versioned) {
        documentWide.Choose(conflict.field, side);
        return;
    }
    // Without a month every side has one version: the first.
    const SettingsMonth from = conflict.version.value_or(kFirstSettingsMonth);
    for (Version& version : versions)
        if (version.from == from)
            version.merge.Choose(conflict.field, side);
}

SettingsVersions SettingsVersionsMerge::Merged() const
{
    std::vector<SettingsVersions::Version> merged;
    for (const Version& version : versions) {
        Settings settings = version.merge.settings;
        for (const SettingDeclaration& declaration : SettingDeclarations())
            if (!declaration.versioned)
                declaration.Copy(documentWide.settings, settings);
        merged.push_back({version.from, std::move(settings)});
    }
    SettingsVersions result;
    // Every side starts with the first month, so the list is valid.
    result.Assign(std::move(merged));
    return result;
}
