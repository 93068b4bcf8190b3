#pragma once

#include "settings/Settings.h"

#include <cassert>
#include <compare>
#include <cstddef>
#include <span>
#include <vector>

// The first day of a month.
struct SettingsMonth {
    int year = 2000;
    int month = 1;
    auto operator<=>(const SettingsMonth&) const = default;
};

// The months of the time sheet: the first version starts with the first.
constexpr SettingsMonth kFirstSettingsMonth{2000, 1};
constexpr SettingsMonth kLastSettingsMonth{2100, 12};

// The settings of a document as versions, each valid from the first day of a
// month until the next one starts. The versioned settings (see
// SettingDeclaration::versioned) may differ between versions; the others hold
// for the whole document and are the same in every version. There is always
// at least one version, and the first starts with kFirstSettingsMonth.
class SettingsVersions {
public:
    struct Version {
        SettingsMonth from;
        Settings settings;
        bool operator==(const Version&) const = default;
    };

    // One version of start values.
    SettingsVersions();
    // One version, valid for every month.
    explicit SettingsVersions(Settings settings);

    std::size_t Count() const { return m_versions.size(); }
    std::span<const Version> All() const { return m_versions; }
    const Version& operator[](std::size_t index) const { return m_versions[index]; }

    // The version valid in (year, month); a month before the first or after
    // the last of the time sheet counts as that month.
    std::size_t IndexFor(int year, int month) const;
    const Settings& For(int year, int month) const { return m_versions[IndexFor(year, month)].settings; }
    // The newest version: what the file's sections hold.
    const Settings& Newest() const { return m_versions.back().settings; }
    // The last month of version `index`.
    SettingsMonth Until(std::size_t index) const;

    // Changes version `index`; the settings that hold for the whole document
    // then go from it to every other version.
    template <typename Change>
    void Edit(std::size_t index, Change&& change)
    {
        change(m_versions[index].settings);
        ShareDocumentSettings(index);
    }
    // The settings of a document with just one version, to change in place.
    Settings& Single()
    {
        assert(m_versions.size() == 1);
        return m_versions.front().settings;
    }
    // Changes every version.
    template <typename Change>
    void EditAll(Change&& change)
    {
        for (Version& version : m_versions)
            change(version.settings);
    }

    // A version from `from` on, a copy of the one valid then, or the one that
    // already starts then; answers its index. A month outside the time sheet
    // counts as its nearest one.
    std::size_t AddFrom(SettingsMonth from);
    // Removes version `index`: its months go to the version before, those of
    // the first to the one after it. The only version stays; false then.
    bool Remove(std::size_t index);

    // Puts `versions` in place when they are a valid list: at least one, the
    // first from kFirstSettingsMonth, each later one starting after the one
    // before and no later than kLastSettingsMonth. The document-wide settings
    // of the last go to every version. False, and nothing changes, otherwise.
    bool Assign(std::vector<Version> versions);

    bool operator==(const SettingsVersions&) const = default;

private:
    void ShareDocumentSettings(std::size_t from);

    std::vector<Version> m_versions;
};
