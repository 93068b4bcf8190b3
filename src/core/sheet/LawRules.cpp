#include "sheet/LawRules.h"

namespace {

using enum LawRule;
constexpr WorkingTimeLaw kDe = WorkingTimeLaw::Germany;
constexpr WorkingTimeLaw kAt = WorkingTimeLaw::Austria;

constexpr std::array<LawRuleInfo, kLawRuleCount> kRules{{
    {DeOverlap, kDe, "DE-overlap", "Eingabe", "Hinweis auf Zeiten, die sich überschneiden", true},
    {DeMax10, kDe, "DE-3-max10", "§ 3 ArbZG", "Höchstens 10 Stunden am Tag", true},
    // Only those under 18 are bound by it.
    {DeYouth8, kDe, "DE-JArbSchG-8", "§ 8 JArbSchG", "Jugendliche: höchstens 8 Stunden am Tag", false},
    {DeAvg8, kDe, "DE-3-avg8", "§ 3 ArbZG", "Im Schnitt höchstens 8 Stunden je Werktag (24 Wochen)", true},
    {DePause, kDe, "DE-4-pause", "§ 4 ArbZG",
     "30 Minuten Pause bei mehr als 6 Stunden, 45 Minuten bei mehr als 9 Stunden", true},
    {DeBlock6, kDe, "DE-4-block6", "§ 4 ArbZG", "Höchstens 6 Stunden am Stück ohne Pause", true},
    {DeRest11, kDe, "DE-5-rest11", "§ 5 ArbZG", "11 Stunden Ruhezeit zwischen zwei Arbeitstagen", true},
    {DeSunday, kDe, "DE-9-sunday", "§ 9 ArbZG", "Keine Arbeit an Sonntagen (0 bis 24 Uhr)", true},
    {DeHoliday, kDe, "DE-9-holiday", "§ 9 ArbZG", "Keine Arbeit an Feiertagen (0 bis 24 Uhr)", true},
    {DeSundays15, kDe, "DE-11-sundays15", "§ 11 ArbZG", "Mindestens 15 freie Sonntage im Jahr", true},
    {DeSubstitute, kDe, "DE-11-substitute", "§ 11 ArbZG",
     "Ersatzruhetag binnen 2 Wochen nach Sonntagsarbeit, binnen 8 Wochen nach Feiertagsarbeit", true},
    {AtOverlap, kAt, "AT-overlap", "Eingabe", "Hinweis auf Zeiten, die sich überschneiden", true},
    {AtMax12, kAt, "AT-9-max12", "§ 9 AZG", "Höchstens 12 Stunden am Tag", true},
    {AtWeek60, kAt, "AT-9-week60", "§ 9 AZG", "Höchstens 60 Stunden in der Woche", true},
    {AtAvg48, kAt, "AT-9-avg48", "§ 9 AZG", "Im Schnitt höchstens 48 Stunden je Woche (17 Wochen)", true},
    {AtPause, kAt, "AT-11-pause", "§ 11 AZG",
     "30 Minuten Pause bei mehr als 6 Stunden (oder 2 × 15 oder 3 × 10 Minuten)", true},
    {AtRest11, kAt, "AT-12-rest11", "§ 12 AZG", "11 Stunden Ruhezeit zwischen zwei Arbeitstagen", true},
    {AtSunday, kAt, "AT-ARG-sunday", "§ 3 ARG", "Keine Arbeit an Sonntagen (0 bis 24 Uhr)", true},
    {AtHoliday, kAt, "AT-ARG-holiday", "§ 7 ARG", "Keine Arbeit an Feiertagen (0 bis 24 Uhr)", true},
    // A collective agreement may let shift workers start it later: they
    // switch the rule off.
    {AtWeekend36, kAt, "AT-ARG-weekend36", "§ 3 ARG",
     "36 Stunden Wochenendruhe mit dem Sonntag, ab spätestens Samstag 13 Uhr", true},
}};

// The rule of a row is the rule of that number, so that InfoOf can index.
constexpr bool RowsInRuleOrder()
{
    for (std::size_t i = 0; i < kRules.size(); ++i)
        if (static_cast<std::size_t>(kRules[i].rule) != i)
            return false;
    return true;
}
static_assert(RowsInRuleOrder(), "row i of the rule table must be rule i");

}  // namespace

std::span<const LawRuleInfo> LawRules()
{
    return kRules;
}

const LawRuleInfo& InfoOf(LawRule rule)
{
    return kRules[static_cast<std::size_t>(rule)];
}

const LawRuleInfo* FindLawRule(std::string_view id)
{
    for (const LawRuleInfo& info : kRules)
        if (info.id == id)
            return &info;
    return nullptr;
}

std::array<bool, kLawRuleCount> DefaultRuleSwitches()
{
    std::array<bool, kLawRuleCount> on{};
    for (const LawRuleInfo& info : kRules)
        on[static_cast<std::size_t>(info.rule)] = info.onByDefault;
    return on;
}
