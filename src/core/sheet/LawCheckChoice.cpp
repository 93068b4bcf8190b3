#include "sheet/LawCheckChoice.h"

#include "holidays/HolidayPresets.h"
#include "holidays/StatutoryHolidays.h"

ResolvedLawCheck ResolveLawCheck(const LawCheckChoice& choice, const TSettings& document)
{
    ResolvedLawCheck resolved;
    const HolidayPreset* ticked = PresetOfTicks(document.holidayTicks);
    const bool tickedAustria = ticked != nullptr && ticked->code == "AT";
    resolved.law = choice.law.value_or(tickedAustria ? WorkingTimeLaw::Austria : WorkingTimeLaw::Germany);
    if (resolved.law == WorkingTimeLaw::Austria) {
        resolved.land = "AT";
        resolved.holidays = FindHolidayPreset("AT")->ticks;
    } else if (resolved.law == WorkingTimeLaw::Germany) {
        const std::string land =
            choice.land ? *choice.land : std::string(ticked != nullptr && !tickedAustria ? ticked->code : "");
        const HolidayPreset* preset = land == "AT" ? nullptr : FindHolidayPreset(land);
        resolved.land = preset != nullptr ? land : "";
        resolved.holidays = preset != nullptr ? preset->ticks : NationwideHolidayTicks();
    }
    const LawMonthSettings sheet = LawMonthSettingsOf(document);
    resolved.settings.monthSettings = [sheet](int, int) { return sheet; };
    resolved.settings.flatBreakCountsAsTaken = choice.flatBreakCountsAsTaken;
    resolved.settings.ruleEnabled = choice.ruleEnabled;
    return resolved;
}
