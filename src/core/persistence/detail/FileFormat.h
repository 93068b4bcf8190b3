#pragma once

#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The layouts of the file, as docs/file-format.md describes them.
namespace detail {

// The first float64 of a file: this layout, or two older ones we refuse.
// A file of the old layout starts with a time instead (a value below 1).
constexpr double kCurrentMarker = 6543247.0;
constexpr double kRefusedMarkerA = 6543245.0;
constexpr double kRefusedMarkerB = 6543246.0;

// The ticks the file keeps, of the first entries of the holiday list: the
// first tick section holds 27, the full one 30, however long the list grows.
constexpr std::size_t kFirstTickSectionEntries = 27;
constexpr std::size_t kTickSectionEntries = 30;
static_assert(kHolidayCount >= static_cast<int>(kTickSectionEntries));

// Old layout: one row per day, 31 day slots per month.
constexpr int kOldDays = 31;
constexpr std::size_t kOldCellBytes = 16;   // time, isSet, 3 unused, code
constexpr std::size_t kOldTextBytes = 257;  // isSet, length, 255 characters

enum class Part : std::uint8_t {
    Marker,
    Settings,  // the settings of one SettingsSection
    TimeBlock,
    RemarkBlock,
    TicketBlock,
    PaperSize,
    Orientation,
    CarryOver,
    OldTimeBlock,
    OldRemarkBlock,
};

// When the reader reads a part.
enum class Presence : std::uint8_t {
    Always,
    IfMore,            // only when the file goes on where the part begins
    WithTheOneBefore,  // exactly when the part before it was read
};

struct LayoutPart {
    Part part = Part::Marker;
    Presence presence = Presence::Always;
    const char* title = "";  // German: names the part in the message about a damaged file
    SettingsSection section = {};
};

constexpr LayoutPart SettingsPart(SettingsSection section, Presence presence, const char* title)
{
    return {Part::Settings, presence, title, section};
}

// Sections 2 to 8 of both layouts.
inline constexpr std::array kLeadingSettings{
    SettingsPart(SettingsSection::TableFont, Presence::Always, "Schriftart Tabelle"),
    SettingsPart(SettingsSection::TitleFont, Presence::Always, "Schriftart Überschrift"),
    SettingsPart(SettingsSection::PayAndMargins, Presence::Always, "Einstellungen"),
    SettingsPart(SettingsSection::Currency, Presence::Always, "Währung"),
    SettingsPart(SettingsSection::Name, Presence::Always, "Name"),
    SettingsPart(SettingsSection::Colours, Presence::Always, "Farben"),
    SettingsPart(SettingsSection::FirstHolidayTicks, Presence::Always, "Feiertage"),
};

// From the day counts to the end, the same in both layouts.
inline constexpr std::array kTrailingParts{
    SettingsPart(SettingsSection::DayCounts, Presence::IfMore, "Zeige Urlaubstage"),
    SettingsPart(SettingsSection::DeductShortfall, Presence::IfMore, "Überstunden abziehen"),
    SettingsPart(SettingsSection::VacationDays, Presence::IfMore, "Jahresurlaub"),
    SettingsPart(SettingsSection::WeekendOvertime, Presence::IfMore, "Samstag und Sonntag"),
    LayoutPart{Part::PaperSize, Presence::IfMore, "Drucker"},
    LayoutPart{Part::Orientation, Presence::IfMore, "Drucker"},
    SettingsPart(SettingsSection::TimeCompensation, Presence::IfMore, "Zeitausgleich"),
    SettingsPart(SettingsSection::HolidayTicks, Presence::IfMore, "Feiertage"),
    LayoutPart{Part::CarryOver, Presence::IfMore, "Übertrag"},
    SettingsPart(SettingsSection::NightHours, Presence::IfMore, "Nachtstunden"),
    SettingsPart(SettingsSection::DayMarks, Presence::IfMore, "Markierungen"),
    SettingsPart(SettingsSection::NightOnHolidays, Presence::IfMore, "Nachtzuschlag"),
};

// Sections the old layout has between others.
inline constexpr LayoutPart kMondayBreakAndOvertime =
    SettingsPart(SettingsSection::MondayBreakAndOvertime, Presence::IfMore, "Pause Montag und Überstunden");
inline constexpr LayoutPart kCurrencyColumn =
    SettingsPart(SettingsSection::CurrencyColumn, Presence::IfMore, "EUR Spalte");
inline constexpr LayoutPart kOtherBreaks = SettingsPart(SettingsSection::OtherBreaks, Presence::IfMore, "Pausen");

template <std::size_t... N>
constexpr auto Join(const std::array<LayoutPart, N>&... pieces)
{
    std::array<LayoutPart, (N + ...)> whole{};
    auto at = whole.begin();
    ((at = std::copy(pieces.begin(), pieces.end(), at)), ...);
    return whole;
}

// What the writer writes, and the reader reads behind the marker.
inline constexpr auto kCurrentLayout =
    Join(std::array{LayoutPart{Part::Marker, Presence::Always, "Kennung"}}, kLeadingSettings,
         std::array{
             kMondayBreakAndOvertime,
             kCurrencyColumn,
             kOtherBreaks,
             SettingsPart(SettingsSection::HeaderLine, Presence::IfMore, "Kopfzeile"),
             SettingsPart(SettingsSection::HeaderFont, Presence::WithTheOneBefore, "Schriftart Kopfzeile"),
             SettingsPart(SettingsSection::SumFormat, Presence::IfMore, "Summenformat"),
             LayoutPart{Part::TimeBlock, Presence::Always, "Zeiten"},
             LayoutPart{Part::RemarkBlock, Presence::Always, "Bemerkungen"},
             LayoutPart{Part::TicketBlock, Presence::Always, "Tickets"},
         },
         kTrailingParts);

// A file without a marker: one row per day, no tickets, no header line.
inline constexpr auto kOldLayout =
    Join(std::array{LayoutPart{Part::OldTimeBlock, Presence::Always, "Zeiten im alten Format"}}, kLeadingSettings,
         std::array{
             kMondayBreakAndOvertime,
             LayoutPart{Part::OldRemarkBlock, Presence::WithTheOneBefore, "Bemerkungen im alten Format"},
             kCurrencyColumn,
             kOtherBreaks,
         },
         kTrailingParts);

// Whether `section` holds the setting: the first tick section holds the
// first entries of the full one's ticks once more.
inline bool SectionHolds(SettingsSection section, const SettingDeclaration& setting)
{
    return setting.section == section ||
           (section == SettingsSection::FirstHolidayTicks && setting.section == SettingsSection::HolidayTicks);
}

// How many ticks a tick section holds.
constexpr std::size_t TickSectionEntries(SettingsSection section)
{
    return section == SettingsSection::FirstHolidayTicks ? kFirstTickSectionEntries : kTickSectionEntries;
}

}  // namespace detail
