/*
 * Holds the one table of setting declarations and the generic operations on a declared field. Each
 * declaration pairs a dotted name, a file section, an encoding and the versioned flag with two
 * accessors into Settings and a start value. These are stored in a variant keyed by the field's
 * C++ type. Reset, AtStart, Copy and Same use std::visit, so one lambda serves every field type.
 * The table is built on first use and handed out as a span, which the Settings constructor and the
 * name lookup both walk.
 */
#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Whether a setting is kept per version or for the whole document.
constexpr bool kVersioned = true;
constexpr bool kShared = false;

// Builds one declaration from the two accessors that FIELD yields and a start value. T and
// kEncoding are fixed by the aliases below. A captureless lambda converts only to a function
// pointer with exactly its own return type, so passing a field whose type differs from T fails to
// compile.
template <typename T, SettingEncoding kEncoding>
SettingDeclaration Declare(std::string_view name, SettingsSection section, bool versioned, T& (*of)(Settings&),
                           const T& (*in)(const Settings&), T initial)
{
    // The variant alternative is chosen by SettingField<T>, so Of<T> and In<T> must name this same
    // T; std::get throws std::bad_variant_access otherwise.
    return {name, section, kEncoding, versioned, SettingField<T>{of, in, std::move(initial)}};
}

// Each alias is a pointer to one instantiation, so a table line reads like a typed call. Time
// stores a double just as Number does and differs only in its encoding.
constexpr auto Number = &Declare<double, SettingEncoding::Number>;
constexpr auto Time = &Declare<double, SettingEncoding::Time>;
constexpr auto WholeNumber = &Declare<std::int32_t, SettingEncoding::WholeNumber>;
constexpr auto Flag = &Declare<bool, SettingEncoding::Flag>;
constexpr auto Colour = &Declare<std::uint32_t, SettingEncoding::Colour>;
constexpr auto Text = &Declare<std::u16string, SettingEncoding::Text>;
constexpr auto Font = &Declare<FontSetting, SettingEncoding::Font>;
constexpr auto Ticks = &Declare<HolidayTicks, SettingEncoding::HolidayTicks>;
constexpr auto Own = &Declare<OwnHolidays, SettingEncoding::OwnHolidays>;

// The two accessors of a field of Settings.
// clang-format off
#define FIELD(path)                           \
    [](Settings& s) -> auto& { return s.path; }, \
    [](const Settings& s) -> const auto& { return s.path; }
// clang-format on

using enum SettingsSection;

// Called only through SettingDeclarations, which keeps the result. The vector's order is the order
// in which the Settings constructor, ShareDocumentSettings and FindSettingDeclaration see the
// settings.
std::vector<SettingDeclaration> Declarations()
{
    // Each FIELD(path) expands to two lambdas returning s.path, filling both the `of` and the `in`
    // parameter; a path may index an array, as breaks[0] does. The last argument is the value
    // Reset assigns. With RERA_TEST_SETTINGS defined, the test build's declarations are appended
    // after these.
    return {
        Font("fonts.table", TableFont, kShared, FIELD(fonts.table), {u"Tahoma", 8}),
        Font("fonts.title", TitleFont, kShared, FIELD(fonts.title), {u"Arial Black", 12}),

        Number("pay.sickDayHours", PayAndMargins, kVersioned, FIELD(pay.sickDayHours), 5),
        Number("pay.vacationDayHours", PayAndMargins, kVersioned, FIELD(pay.vacationDayHours), 5),
        Number("pay.freeDayHours", PayAndMargins, kVersioned, FIELD(pay.freeDayHours), 5),
        Number("pay.hourlyWage", PayAndMargins, kVersioned, FIELD(pay.hourlyWage), 10),
        Number("pay.holidayFactor", PayAndMargins, kVersioned, FIELD(pay.holidayFactor), 1.5),
        Number("pay.sundayFactor", PayAndMargins, kVersioned, FIELD(pay.sundayFactor), 1.5),
        Number("pay.saturdayFactor", PayAndMargins, kVersioned, FIELD(pay.saturdayFactor), 1),
        Number("pay.shift1Factor", PayAndMargins, kVersioned, FIELD(pay.shift1Factor), 1),
        Number("pay.shift2Factor", PayAndMargins, kVersioned, FIELD(pay.shift2Factor), 1),
        Number("pay.shift3Factor", PayAndMargins, kVersioned, FIELD(pay.shift3Factor), 1),
        Number("layout.marginMm", PayAndMargins, kShared, FIELD(layout.marginMm), 15),
        Number("layout.cellMarginMm", PayAndMargins, kShared, FIELD(layout.cellMarginMm), 1),

        Text("currency", Currency, kShared, FIELD(currency), u"\u20AC"),
        Text("name", Name, kShared, FIELD(name), u"Ihr Name"),

        Colour("colours.weekday", Colours, kShared, FIELD(colours.weekday), 0x00FFFFFFu),
        Colour("colours.weekend", Colours, kShared, FIELD(colours.weekend), 0x00C4FFC4u),
        Colour("colours.holiday", Colours, kShared, FIELD(colours.holiday), 0x00C4C4FFu),
        Colour("colours.titleRow", Colours, kShared, FIELD(colours.titleRow), 0x0000FFFFu),

        Time("breaks.monday", MondayBreakAndOvertime, kVersioned, FIELD(breaks[0]), 0),
        Flag("overtime.daily.enabled", MondayBreakAndOvertime, kVersioned, FIELD(overtime.daily.enabled), false),
        Flag("overtime.holiday.enabled", MondayBreakAndOvertime, kVersioned, FIELD(overtime.holiday.enabled), false),
        Flag("overtime.monthly.enabled", MondayBreakAndOvertime, kVersioned, FIELD(overtime.monthly.enabled), false),
        Number("overtime.daily.thresholdHours", MondayBreakAndOvertime, kVersioned,
               FIELD(overtime.daily.thresholdHours), 8),
        Number("overtime.holiday.thresholdHours", MondayBreakAndOvertime, kVersioned,
               FIELD(overtime.holiday.thresholdHours), 8),
        Number("overtime.monthly.thresholdHours", MondayBreakAndOvertime, kVersioned,
               FIELD(overtime.monthly.thresholdHours), 160),
        Number("overtime.daily.factor", MondayBreakAndOvertime, kVersioned, FIELD(overtime.daily.factor), 1.2),
        Number("overtime.holiday.factor", MondayBreakAndOvertime, kVersioned, FIELD(overtime.holiday.factor), 1.2),
        Number("overtime.monthly.amountPerHour", MondayBreakAndOvertime, kVersioned,
               FIELD(overtime.monthly.amountPerHour), 5),

        Flag("layout.hideCurrency", CurrencyColumn, kShared, FIELD(layout.hideCurrency), false),

        Time("breaks.tuesday", OtherBreaks, kVersioned, FIELD(breaks[1]), 0),
        Time("breaks.wednesday", OtherBreaks, kVersioned, FIELD(breaks[2]), 0),
        Time("breaks.thursday", OtherBreaks, kVersioned, FIELD(breaks[3]), 0),
        Time("breaks.friday", OtherBreaks, kVersioned, FIELD(breaks[4]), 0),
        Time("breaks.saturday", OtherBreaks, kVersioned, FIELD(breaks[5]), 0),
        Time("breaks.sunday", OtherBreaks, kVersioned, FIELD(breaks[6]), 0),

        Text("layout.headerLine", HeaderLine, kShared, FIELD(layout.headerLine), u""),
        Font("fonts.header", HeaderFont, kShared, FIELD(fonts.header), {u"Arial Narrow", 8}),
        Flag("layout.sumAsHoursMinutes", SumFormat, kShared, FIELD(layout.sumAsHoursMinutes), true),

        Flag("showDayCounts", DayCounts, kShared, FIELD(showDayCounts), true),
        Flag("overtime.deductShortfall", DeductShortfall, kVersioned, FIELD(overtime.deductShortfall), false),
        Number("vacationDaysPerYear", VacationDays, kVersioned, FIELD(vacationDaysPerYear), 30),

        Flag("overtime.saturday.enabled", WeekendOvertime, kVersioned, FIELD(overtime.saturday.enabled), false),
        Flag("overtime.sunday.enabled", WeekendOvertime, kVersioned, FIELD(overtime.sunday.enabled), false),
        Number("overtime.saturday.thresholdHours", WeekendOvertime, kVersioned, FIELD(overtime.saturday.thresholdHours),
               8),
        Number("overtime.sunday.thresholdHours", WeekendOvertime, kVersioned, FIELD(overtime.sunday.thresholdHours), 8),
        Number("overtime.saturday.factor", WeekendOvertime, kVersioned, FIELD(overtime.saturday.factor), 1.2),
        Number("overtime.sunday.factor", WeekendOvertime, kVersioned, FIELD(overtime.sunday.factor), 1.2),

        Flag("timeCompensation", TimeCompensation, kVersioned, FIELD(timeCompensation), false),
        Ticks("holidayTicks", HolidayTicks, kVersioned, FIELD(holidayTicks), DefaultHolidayTicks()),
        Own("ownHolidays", ExtensionBlock, kVersioned, FIELD(ownHolidays), {}),

        Flag("night.enabled", NightHours, kVersioned, FIELD(night.enabled), false),
        Time("night.start", NightHours, kVersioned, FIELD(night.start), HoursOfDay(20)),
        Time("night.end", NightHours, kVersioned, FIELD(night.end), HoursOfDay(6)),
        Number("night.factor", NightHours, kVersioned, FIELD(night.factor), 1.2),

        Flag("marks.blue.enabled", DayMarks, kShared, FIELD(marks.blue.enabled), false),
        Flag("marks.green.enabled", DayMarks, kShared, FIELD(marks.green.enabled), false),
        WholeNumber("marks.blue.hours", DayMarks, kShared, FIELD(marks.blue.hours), 8),
        WholeNumber("marks.green.hours", DayMarks, kShared, FIELD(marks.green.hours), 14),
        Flag("marks.systemColours", ExtensionBlock, kShared, FIELD(marks.systemColours), false),

        Flag("night.notOnHolidays", NightOnHolidays, kVersioned, FIELD(night.notOnHolidays), false),

        WholeNumber("timeClock.roundMinutes", ExtensionBlock, kShared, FIELD(timeClock.roundMinutes), 1),
        Flag("timeClock.stayInTray", ExtensionBlock, kShared, FIELD(timeClock.stayInTray), false),
        Flag("timeClock.reminders", ExtensionBlock, kShared, FIELD(timeClock.reminders), true),
#ifdef RERA_TEST_SETTINGS
        RERA_TEST_SETTING_DECLARATIONS
#endif
    };
}

#undef FIELD

}  // namespace

void SettingDeclaration::Reset(Settings& settings) const
{
    // std::visit dispatches on whichever SettingField<T> is held, and the field receives a copy of
    // `initial`.
    std::visit([&settings](const auto& f) { f.of(settings) = f.initial; }, field);
}

bool SettingDeclaration::AtStart(const Settings& settings) const
{
    // Uses the field type's own operator==, so a HolidayTicks array matches only when every tick
    // matches.
    return std::visit([&settings](const auto& f) { return f.in(settings) == f.initial; }, field);
}

void SettingDeclaration::Copy(const Settings& from, Settings& to) const
{
    // Reads through `in` on `from` and writes through `of` on `to`; ShareDocumentSettings spreads
    // the non-versioned fields with this.
    std::visit([&](const auto& f) { f.of(to) = f.in(from); }, field);
}

bool SettingDeclaration::Same(const Settings& a, const Settings& b) const
{
    // The same comparison as AtStart, but between two Settings instead of against the start value.
    return std::visit([&](const auto& f) { return f.in(a) == f.in(b); }, field);
}

std::span<const SettingDeclaration> SettingDeclarations()
{
    // A function-local static is built on the first call, initialised once even when first calls
    // race, and lives until the program ends. The span and any pointer from FindSettingDeclaration
    // therefore stay valid.
    static const std::vector<SettingDeclaration> kDeclarations = Declarations();
    return kDeclarations;
}

const SettingDeclaration* FindSettingDeclaration(std::string_view name)
{
    const auto declarations = SettingDeclarations();
    // A linear search on the exact name, returning the first match.
    const auto found = std::find_if(declarations.begin(), declarations.end(),
                                    [name](const SettingDeclaration& d) { return d.name == name; });
    return found == declarations.end() ? nullptr : &*found;
}

// Members first get their in-class zero or empty values; each declaration's Reset then overwrites
// its field. A member with no declaration keeps its zero.
Settings::Settings()
{
    for (const SettingDeclaration& declaration : SettingDeclarations())
        declaration.Reset(*this);
}
