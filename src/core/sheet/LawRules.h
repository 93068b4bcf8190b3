#pragma once

#include <span>
#include <string_view>

enum class WorkingTimeLaw { None, Germany, Austria };

// Every rule of both working-time laws; a day's findings are listed in this order.
enum class LawRule : int {
    DeMax10,
    DeAvg8,
    DePause,
    DeBlock6,
    DeRest11,
    DeSunday,
    DeHoliday,
    DeSundays15,
    AtMax12,
    AtWeek60,
    AtAvg48,
    AtPause,
    AtRest11,
    AtSunday,
    AtHoliday,
};
constexpr int kLawRuleCount = 15;

struct LawRuleInfo {
    LawRule rule;
    WorkingTimeLaw law;
    std::string_view id;         // "DE-4-pause", as findings and the command line name it
    std::string_view paragraph;  // "§ 4 ArbZG"
    std::string_view title;      // what the settings tick says, UTF-8
};

// All rules in LawRule order.
std::span<const LawRuleInfo> LawRules();
const LawRuleInfo& InfoOf(LawRule rule);
