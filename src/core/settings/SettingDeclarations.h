#pragma once

#include "settings/Settings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The sections of the file that hold settings, named for what they hold;
// docs/file-format.md gives their order in both layouts.
enum class SettingsSection : std::uint8_t {
    TableFont,
    TitleFont,
    PayAndMargins,
    Currency,
    Name,
    Colours,
    FirstHolidayTicks,  // the first entries of HolidayTicks once more; no setting of its own
    MondayBreakAndOvertime,
    CurrencyColumn,
    OtherBreaks,  // Tuesday to Sunday
    HeaderLine,
    HeaderFont,
    SumFormat,
    DayCounts,
    DeductShortfall,
    VacationDays,
    WeekendOvertime,
    TimeCompensation,
    HolidayTicks,
    NightHours,
    DayMarks,
    NightOnHolidays,
    // No section: only the extension block after the last one keeps it.
    // The sections are closed, so every new setting lives here.
    ExtensionBlock,
};

// How a setting's value lies in the file.
enum class SettingEncoding : std::uint8_t {
    Number,        // float64
    Time,          // float64, a fraction of a day: only its time of day is kept
    WholeNumber,   // int32
    Flag,          // one byte, 0 or 1
    Colour,        // int32, 0x00BBGGRR or a system colour 0xFF0000nn
    Text,          // wide string: int32 count, then UTF-16LE units
    Font,          // font record
    HolidayTicks,  // one flag per list entry, as many as the section holds
    OwnHolidays,   // int32 count, then one record per own holiday
};

// One field of Settings, reached through its group (member pointers cannot
// chain), with its start value.
template <typename T>
struct SettingField {
    T& (*of)(Settings&);
    const T& (*in)(const Settings&);
    T initial;
};

using HolidayTicks = std::array<bool, kHolidayCount>;
using OwnHolidays = std::vector<OwnHoliday>;

// A setting, declared once: the reader, the writer and Settings' start
// values walk these; the settings pages add a label and a control.
// Where it lives in the file follows from `section` and `versioned`: a
// section of its own (the newest version there, the older ones in the
// extension block), or only the extension block, per version or once for
// the whole document.
struct SettingDeclaration {
    // Stable and dotted ("pay.hourlyWage"): how tools and other documents
    // name the setting. A name is never given to another setting.
    std::string_view name;
    SettingsSection section;
    SettingEncoding encoding;
    // Whether it steers the computation and so is kept per version, valid
    // from a month on; the others (layout, colours, fonts, texts) hold for
    // the whole document.
    bool versioned;
    std::variant<SettingField<double>, SettingField<bool>, SettingField<std::int32_t>, SettingField<std::uint32_t>,
                 SettingField<std::u16string>, SettingField<FontSetting>, SettingField<HolidayTicks>,
                 SettingField<OwnHolidays>>
        field;

    // The field in `settings`; T is the type of the encoding (double for a
    // number or a time, bool, std::int32_t, std::uint32_t for a colour,
    // std::u16string, FontSetting, HolidayTicks, OwnHolidays).
    template <typename T>
    T& Of(Settings& settings) const
    {
        return std::get<SettingField<T>>(field).of(settings);
    }
    template <typename T>
    const T& In(const Settings& settings) const
    {
        return std::get<SettingField<T>>(field).in(settings);
    }

    // Whether only the extension block keeps it.
    bool InBlock() const { return section == SettingsSection::ExtensionBlock; }

    // Gives the field its start value.
    void Reset(Settings& settings) const;
    // Whether the field holds its start value.
    bool AtStart(const Settings& settings) const;
    // Gives `to`'s field the value of `from`'s.
    void Copy(const Settings& from, Settings& to) const;
    // Whether the field holds the same value in both.
    bool Same(const Settings& a, const Settings& b) const;
};

// Every setting once, in file order: by section, and within a section in the
// order of its fields.
std::span<const SettingDeclaration> SettingDeclarations();

// The declaration named `name`, or nullptr.
const SettingDeclaration* FindSettingDeclaration(std::string_view name);
