#pragma once

#include <array>
#include <span>
#include <string_view>

enum class WorkingTimeLaw { None, Germany, Austria };

// Every rule of both working-time laws; a day's findings are listed in this order.
enum class LawRule : int {
    DeOverlap,
    DeMax10,
    DeYouth8,
    DeAvg8,
    DePause,
    DeBlock6,
    DeRest11,
    DeSunday,
    DeHoliday,
    DeSundays15,
    DeSubstitute,
    AtOverlap,
    AtMax12,
    AtWeek60,
    AtAvg48,
    AtPause,
    AtRest11,
    AtSunday,
    AtHoliday,
    AtWeekend36,
};
constexpr int kLawRuleCount = static_cast<int>(LawRule::AtWeekend36) + 1;

struct LawRuleInfo {
    LawRule rule;
    WorkingTimeLaw law;
    std::string_view id;         // "DE-4-pause", as findings and the command line name it
    std::string_view paragraph;  // "§ 4 ArbZG"
    std::string_view title;      // what the settings tick says, UTF-8
    bool onByDefault;            // off: a rule only some users are bound by
};

// All rules in LawRule order.
std::span<const LawRuleInfo> LawRules();
const LawRuleInfo& InfoOf(LawRule rule);
// The rule with this id ("DE-4-pause"), or nullptr.
const LawRuleInfo* FindLawRule(std::string_view id);

// Which rules a user who changed nothing has on.
std::array<bool, kLawRuleCount> DefaultRuleSwitches();
