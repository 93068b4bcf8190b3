#pragma once

#include "settings/TSettings.h"
#include "sheet/CheckWorkingTimeLaw.h"

#include <array>
#include <optional>
#include <string>

// The user's settings of the working-time law check, kept per user and not in
// the document, so that they follow the user from document to document.
struct LawCheckChoice {
    // Unset: Austria's law when the document's holiday ticks are Austria's,
    // Germany's otherwise.
    std::optional<WorkingTimeLaw> law;
    // The German Land whose holidays count (a preset code); "" the nine
    // nationwide days; unset: the Land whose ticks the document has.
    std::optional<std::string> land;
    bool flatBreakCountsAsTaken = true;
    std::array<bool, kLawRuleCount> ruleEnabled = LawCheckSettings::AllRules();
    bool printMarks = false;  // the marks go on paper too
    bool operator==(const LawCheckChoice&) const = default;
};

// What a choice means for a document.
struct ResolvedLawCheck {
    WorkingTimeLaw law = WorkingTimeLaw::None;
    std::string land;  // the preset code the holidays come from; "" the nationwide days
    std::array<bool, kHolidayCount> holidays{};
    LawCheckSettings settings;
};

// The law, Land and statutory holidays of `choice` for a document with these
// settings; an unknown Land code counts as "".
ResolvedLawCheck ResolveLawCheck(const LawCheckChoice& choice, const TSettings& document);
