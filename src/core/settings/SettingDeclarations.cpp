#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

template <typename T, SettingEncoding kEncoding>
SettingDeclaration Declare(std::string_view name, SettingsSection section, T& (*of)(TSettings&),
                           const T& (*in)(const TSettings&), T initial)
{
    return {name, section, kEncoding, SettingField<T>{of, in, std::move(initial)}};
}

constexpr auto Number = &Declare<double, SettingEncoding::Number>;
constexpr auto Time = &Declare<double, SettingEncoding::Time>;
constexpr auto WholeNumber = &Declare<std::int32_t, SettingEncoding::WholeNumber>;
constexpr auto Flag = &Declare<bool, SettingEncoding::Flag>;
constexpr auto Colour = &Declare<std::uint32_t, SettingEncoding::Colour>;
constexpr auto Text = &Declare<std::u16string, SettingEncoding::Text>;
constexpr auto Font = &Declare<FontSetting, SettingEncoding::Font>;
constexpr auto Ticks = &Declare<HolidayTicks, SettingEncoding::HolidayTicks>;

// The two accessors of a field of TSettings.
// clang-format off
#define FIELD(path)                           \
    [](TSettings& s) -> auto& { return s.path; }, \
    [](const TSettings& s) -> const auto& { return s.path; }
// clang-format on

using enum SettingsSection;

std::vector<SettingDeclaration> Declarations()
{
    return {
        Font("fonts.table", TableFont, FIELD(fonts.table), {u"Tahoma", 8}),
        Font("fonts.title", TitleFont, FIELD(fonts.title), {u"Arial Black", 12}),

        Number("pay.sickDayHours", PayAndMargins, FIELD(pay.sickDayHours), 5),
        Number("pay.vacationDayHours", PayAndMargins, FIELD(pay.vacationDayHours), 5),
        Number("pay.freeDayHours", PayAndMargins, FIELD(pay.freeDayHours), 5),
        Number("pay.hourlyWage", PayAndMargins, FIELD(pay.hourlyWage), 10),
        Number("pay.holidayFactor", PayAndMargins, FIELD(pay.holidayFactor), 1.5),
        Number("pay.sundayFactor", PayAndMargins, FIELD(pay.sundayFactor), 1.5),
        Number("pay.saturdayFactor", PayAndMargins, FIELD(pay.saturdayFactor), 1),
        Number("pay.shift1Factor", PayAndMargins, FIELD(pay.shift1Factor), 1),
        Number("pay.shift2Factor", PayAndMargins, FIELD(pay.shift2Factor), 1),
        Number("pay.shift3Factor", PayAndMargins, FIELD(pay.shift3Factor), 1),
        Number("layout.marginMm", PayAndMargins, FIELD(layout.marginMm), 15),
        Number("layout.cellMarginMm", PayAndMargins, FIELD(layout.cellMarginMm), 1),

        Text("currency", Currency, FIELD(currency), u"\u20AC"),
        Text("name", Name, FIELD(name), u"Ihr Name"),

        Colour("colours.weekday", Colours, FIELD(colours.weekday), 0x00FFFFFFu),
        Colour("colours.weekend", Colours, FIELD(colours.weekend), 0x00C4FFC4u),
        Colour("colours.holiday", Colours, FIELD(colours.holiday), 0x00C4C4FFu),
        Colour("colours.titleRow", Colours, FIELD(colours.titleRow), 0x0000FFFFu),

        Time("breaks.monday", MondayBreakAndOvertime, FIELD(breaks[0]), 0),
        Flag("overtime.daily.enabled", MondayBreakAndOvertime, FIELD(overtime.daily.enabled), false),
        Flag("overtime.holiday.enabled", MondayBreakAndOvertime, FIELD(overtime.holiday.enabled), false),
        Flag("overtime.monthly.enabled", MondayBreakAndOvertime, FIELD(overtime.monthly.enabled), false),
        Number("overtime.daily.thresholdHours", MondayBreakAndOvertime, FIELD(overtime.daily.thresholdHours), 8),
        Number("overtime.holiday.thresholdHours", MondayBreakAndOvertime, FIELD(overtime.holiday.thresholdHours), 8),
        Number("overtime.monthly.thresholdHours", MondayBreakAndOvertime, FIELD(overtime.monthly.thresholdHours), 160),
        Number("overtime.daily.factor", MondayBreakAndOvertime, FIELD(overtime.daily.factor), 1.2),
        Number("overtime.holiday.factor", MondayBreakAndOvertime, FIELD(overtime.holiday.factor), 1.2),
        Number("overtime.monthly.amountPerHour", MondayBreakAndOvertime, FIELD(overtime.monthly.amountPerHour), 5),

        Flag("layout.hideCurrency", CurrencyColumn, FIELD(layout.hideCurrency), false),

        Time("breaks.tuesday", OtherBreaks, FIELD(breaks[1]), 0),
        Time("breaks.wednesday", OtherBreaks, FIELD(breaks[2]), 0),
        Time("breaks.thursday", OtherBreaks, FIELD(breaks[3]), 0),
        Time("breaks.friday", OtherBreaks, FIELD(breaks[4]), 0),
        Time("breaks.saturday", OtherBreaks, FIELD(breaks[5]), 0),
        Time("breaks.sunday", OtherBreaks, FIELD(breaks[6]), 0),

        Text("layout.headerLine", HeaderLine, FIELD(layout.headerLine), u""),
        Font("fonts.header", HeaderFont, FIELD(fonts.header), {u"Arial Narrow", 8}),
        Flag("layout.sumAsHoursMinutes", SumFormat, FIELD(layout.sumAsHoursMinutes), true),

        Flag("showDayCounts", DayCounts, FIELD(showDayCounts), true),
        Flag("overtime.deductShortfall", DeductShortfall, FIELD(overtime.deductShortfall), false),
        Number("vacationDaysPerYear", VacationDays, FIELD(vacationDaysPerYear), 30),

        Flag("overtime.saturday.enabled", WeekendOvertime, FIELD(overtime.saturday.enabled), false),
        Flag("overtime.sunday.enabled", WeekendOvertime, FIELD(overtime.sunday.enabled), false),
        Number("overtime.saturday.thresholdHours", WeekendOvertime, FIELD(overtime.saturday.thresholdHours), 8),
        Number("overtime.sunday.thresholdHours", WeekendOvertime, FIELD(overtime.sunday.thresholdHours), 8),
        Number("overtime.saturday.factor", WeekendOvertime, FIELD(overtime.saturday.factor), 1.2),
        Number("overtime.sunday.factor", WeekendOvertime, FIELD(overtime.sunday.factor), 1.2),

        Flag("timeCompensation", TimeCompensation, FIELD(timeCompensation), false),
        Ticks("holidayTicks", HolidayTicks, FIELD(holidayTicks), DefaultHolidayTicks()),

        Flag("night.enabled", NightHours, FIELD(night.enabled), false),
        Time("night.start", NightHours, FIELD(night.start), HoursOfDay(20)),
        Time("night.end", NightHours, FIELD(night.end), HoursOfDay(6)),
        Number("night.factor", NightHours, FIELD(night.factor), 1.2),

        Flag("marks.blue.enabled", DayMarks, FIELD(marks.blue.enabled), false),
        Flag("marks.green.enabled", DayMarks, FIELD(marks.green.enabled), false),
        WholeNumber("marks.blue.hours", DayMarks, FIELD(marks.blue.hours), 8),
        WholeNumber("marks.green.hours", DayMarks, FIELD(marks.green.hours), 14),

        Flag("night.notOnHolidays", NightOnHolidays, FIELD(night.notOnHolidays), false),
    };
}

#undef FIELD

}  // namespace

void SettingDeclaration::Reset(TSettings& settings) const
{
    std::visit([&settings](const auto& f) { f.of(settings) = f.initial; }, field);
}

std::span<const SettingDeclaration> SettingDeclarations()
{
    static const std::vector<SettingDeclaration> kDeclarations = Declarations();
    return kDeclarations;
}

const SettingDeclaration* FindSettingDeclaration(std::string_view name)
{
    const auto declarations = SettingDeclarations();
    const auto found = std::find_if(declarations.begin(), declarations.end(),
                                    [name](const SettingDeclaration& d) { return d.name == name; });
    return found == declarations.end() ? nullptr : &*found;
}

TSettings::TSettings()
{
    for (const SettingDeclaration& declaration : SettingDeclarations())
        declaration.Reset(*this);
}
