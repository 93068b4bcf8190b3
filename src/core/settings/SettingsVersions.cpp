/*
 * Keeps a document's settings as versions sorted by start month and finds the version valid in a
 * month by binary search over those starts. Months are clamped to 1..12 and to the sheet's span
 * before any lookup. A new version copies the one valid at its start. Edit and Assign copy the
 * non-versioned settings from one version into all the others, so those stay equal everywhere.
 */
#include "settings/SettingsVersions.h"

#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <utility>

namespace {

SettingsMonth Clamp(SettingsMonth month)
{
    month.month = std::clamp(month.month, 1, 12);
    return std::clamp(month, kFirstSettingsMonth, kLastSettingsMonth);
}

SettingsMonth MonthBefore(SettingsMonth month)
{
    return month.month == 1 ? SettingsMonth{month.year - 1, 12} : SettingsMonth{month.year, month.month - 1};
}

}  // namespace

SettingsVersions::SettingsVersions() : SettingsVersions(Settings{}) {}

SettingsVersions::SettingsVersions(Settings settings) : m_versions{{kFirstSettingsMonth, std::move(settings)}} {}

std::size_t SettingsVersions::IndexFor(int year, int month) const
{
    const SettingsMonth wanted = Clamp({year, month});
    // The first version starting after the month, then the one before it.
    const auto after = std::upper_bound(m_versions.begin() + 1, m_versions.end(), wanted,
                                        [](const SettingsMonth& m, const Version& v) { return m < v.from; });
    // The search starts at index 1 because version 0 begins at the earliest month, so `after` is
    // at least 1 and the subtraction cannot underflow. For example, with versions from 2000-01 and
    // 2010-05, asking for 2010-04 gives `after` = 1 and the answer 0.
    return static_cast<std::size_t>(after - m_versions.begin()) - 1;
}

SettingsMonth SettingsVersions::Until(std::size_t index) const
{
    return index + 1 < m_versions.size() ? MonthBefore(m_versions[index + 1].from) : kLastSettingsMonth;
}

std::size_t SettingsVersions::AddFrom(SettingsMonth from)
{
    from = Clamp(from);
    const std::size_t valid = IndexFor(from.year, from.month);
    if (m_versions[valid].from == from)
        return valid;
    // Inserting right after the version valid at `from` keeps the list sorted.
    m_versions.insert(m_versions.begin() + static_cast<std::ptrdiff_t>(valid) + 1,
                      Version{from, m_versions[valid].settings});
    return valid + 1;
}

bool SettingsVersions::Remove(std::size_t index)
{
    if (m_versions.size() < 2 || index >= m_versions.size())
        return false;
    // The next version takes over the first one's months, so version 0 still starts at
    // kFirstSettingsMonth after the erase.
    if (index == 0)
        m_versions[1].from = kFirstSettingsMonth;
    m_versions.erase(m_versions.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool SettingsVersions::Assign(std::vector<Version> versions)
{
    if (versions.empty() || versions.front().from != kFirstSettingsMonth)
        return false;
    for (std::size_t i = 1; i < versions.size(); ++i) {
        const SettingsMonth& from = versions[i].from;
        if (from.month < 1 || from.month > 12 || from <= versions[i - 1].from || from > kLastSettingsMonth)
            return false;
    }
    m_versions = std::move(versions);
    ShareDocumentSettings(m_versions.size() - 1);
    return true;
}

void SettingsVersions::ShareDocumentSettings(std::size_t from)
{
    for (std::size_t i = 0; i < m_versions.size(); ++i) {
        if (i == from)
            continue;
        for (const SettingDeclaration& setting : SettingDeclarations())
            if (!setting.versioned)
                setting.Copy(m_versions[from].settings, m_versions[i].settings);
    }
}
