#include "sheet/LawCheckChoice.h"

#include "holidays/HolidayPresets.h"
#include "holidays/StatutoryHolidays.h"

#include <algorithm>
#include <memory>

namespace {

// The statutory holidays under `law` for settings with these holiday ticks.
struct Statutory {
    std::string land;
    std::array<bool, kHolidayCount> ticks{};
    std::vector<OwnHoliday> own;
};

Statutory StatutoryOf(const LawCheckChoice& choice, WorkingTimeLaw law, const Settings& settings)
{
    Statutory statutory;
    const auto take = [&statutory](const HolidayPreset& preset) {
        statutory.land = preset.code;
        statutory.ticks = preset.ticks;
        statutory.own = preset.StatutoryOwnHolidays();
    };
    if (law == WorkingTimeLaw::Austria) {
        take(*FindHolidayPreset("AT"));
    } else if (law == WorkingTimeLaw::Germany) {
        const HolidayPreset* ticked = LandOfTicks(settings.holidayTicks, settings.ownHolidays);
        const std::string land =
            choice.land ? *choice.land : std::string(ticked != nullptr && ticked->code != "AT" ? ticked->code : "");
        const HolidayPreset* preset = land == "AT" ? nullptr : FindHolidayPreset(land);
        if (preset != nullptr) {
            take(*preset);
        } else {
            statutory.ticks = NationwideHolidayTicks();
            statutory.own = NationwideOwnHolidays();
        }
    }
    return statutory;
}

// What the check reads of one version.
struct VersionRules {
    SettingsMonth from;
    LawMonthSettings sheet;
    Statutory holidays;
};

}  // namespace

ResolvedLawCheck ResolveLawCheck(const LawCheckChoice& choice, const SettingsVersions& document, int year, int month)
{
    ResolvedLawCheck resolved;
    const Settings& shown = document.For(year, month);
    const HolidayPreset* ticked = LandOfTicks(shown.holidayTicks, shown.ownHolidays);
    const bool tickedAustria = ticked != nullptr && ticked->code == "AT";
    resolved.law = choice.law.value_or(tickedAustria ? WorkingTimeLaw::Austria : WorkingTimeLaw::Germany);
    Statutory statutory = StatutoryOf(choice, resolved.law, shown);
    resolved.land = std::move(statutory.land);
    resolved.holidays = statutory.ticks;
    resolved.ownHolidays = std::move(statutory.own);

    auto versions = std::make_shared<std::vector<VersionRules>>();
    for (const SettingsVersions::Version& version : document.All())
        versions->push_back(
            {version.from, LawMonthSettingsOf(version.settings), StatutoryOf(choice, resolved.law, version.settings)});
    resolved.settings.monthSettings = [versions](int y, int m) {
        const auto after = std::upper_bound(versions->begin() + 1, versions->end(), SettingsMonth{y, m},
                                            [](const SettingsMonth& at, const VersionRules& v) { return at < v.from; });
        const VersionRules& valid = *(after - 1);
        LawMonthSettings sheet = valid.sheet;
        sheet.holidayDays = HolidayDays(valid.holidays.ticks, valid.holidays.own, y, m);
        return sheet;
    };
    resolved.settings.flatBreakCountsAsTaken = choice.flatBreakCountsAsTaken;
    resolved.settings.ruleEnabled = choice.ruleEnabled;
    return resolved;
}

std::string LawCheckCaption(const ResolvedLawCheck& resolved)
{
    if (resolved.law == WorkingTimeLaw::Austria)
        return "AZG und ARG, Österreich";
    if (resolved.law != WorkingTimeLaw::Germany)
        return {};
    const HolidayPreset* land = FindHolidayPreset(resolved.land);
    return land != nullptr && !resolved.land.empty() ? "ArbZG, " + std::string(land->name)
                                                     : "ArbZG, nur bundesweite Feiertage";
}
