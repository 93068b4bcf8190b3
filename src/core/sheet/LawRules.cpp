#include "sheet/LawRules.h"

#include <array>

namespace {

using enum LawRule;
constexpr WorkingTimeLaw kDe = WorkingTimeLaw::Germany;
constexpr WorkingTimeLaw kAt = WorkingTimeLaw::Austria;

constexpr std::array<LawRuleInfo, kLawRuleCount> kRules{{
    {DeMax10, kDe, "DE-3-max10", "§ 3 ArbZG", "Höchstens 10 Stunden am Tag"},
    {DeAvg8, kDe, "DE-3-avg8", "§ 3 ArbZG", "Im Schnitt höchstens 8 Stunden je Werktag (24 Wochen)"},
    {DePause, kDe, "DE-4-pause", "§ 4 ArbZG", "30 Minuten Pause ab 6 Stunden, 45 Minuten ab 9 Stunden"},
    {DeBlock6, kDe, "DE-4-block6", "§ 4 ArbZG", "Höchstens 6 Stunden am Stück ohne Pause"},
    {DeRest11, kDe, "DE-5-rest11", "§ 5 ArbZG", "11 Stunden Ruhezeit zwischen zwei Arbeitstagen"},
    {DeSunday, kDe, "DE-9-sunday", "§ 9 ArbZG", "Keine Arbeit an Sonntagen"},
    {DeHoliday, kDe, "DE-9-holiday", "§ 9 ArbZG", "Keine Arbeit an Feiertagen"},
    {DeSundays15, kDe, "DE-11-sundays15", "§ 11 ArbZG", "Mindestens 15 freie Sonntage im Jahr"},
    {AtMax12, kAt, "AT-9-max12", "§ 9 AZG", "Höchstens 12 Stunden am Tag"},
    {AtWeek60, kAt, "AT-9-week60", "§ 9 AZG", "Höchstens 60 Stunden in der Woche"},
    {AtAvg48, kAt, "AT-9-avg48", "§ 9 AZG", "Im Schnitt höchstens 48 Stunden je Woche (17 Wochen)"},
    {AtPause, kAt, "AT-11-pause", "§ 11 AZG", "30 Minuten Pause ab 6 Stunden"},
    {AtRest11, kAt, "AT-12-rest11", "§ 12 AZG", "11 Stunden Ruhezeit zwischen zwei Arbeitstagen"},
    {AtSunday, kAt, "AT-ARG-sunday", "§ 3 ARG", "Keine Arbeit an Sonntagen"},
    {AtHoliday, kAt, "AT-ARG-holiday", "§ 7 ARG", "Keine Arbeit an Feiertagen"},
}};

}  // namespace

std::span<const LawRuleInfo> LawRules()
{
    return kRules;
}

const LawRuleInfo& InfoOf(LawRule rule)
{
    return kRules[static_cast<std::size_t>(rule)];
}
