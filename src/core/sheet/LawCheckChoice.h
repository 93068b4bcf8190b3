#pragma once

#include "settings/SettingsVersions.h"
#include "sheet/CheckWorkingTimeLaw.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The user's settings of the working-time law check, kept per user and not in
// the document, so that they follow the user from document to document.
struct LawCheckChoice {
    // Unset: Austria's law when the document's holiday ticks keep Austria's
    // holidays best (LandOfTicks), Germany's otherwise.
    std::optional<WorkingTimeLaw> law;
    // The German Land whose holidays count (a preset code); "" the nine
    // nationwide days; unset: the Land whose holidays the document keeps.
    std::optional<std::string> land;
    bool flatBreakCountsAsTaken = true;
    std::array<bool, kLawRuleCount> ruleEnabled = DefaultRuleSwitches();
    bool printMarks = false;  // the marks go on paper too
    bool operator==(const LawCheckChoice&) const = default;
};

// What a choice means for a document.
struct ResolvedLawCheck {
    WorkingTimeLaw law = WorkingTimeLaw::None;
    std::string land;  // the preset code the holidays come from; "" the nationwide days
    std::array<bool, kHolidayCount> holidays{};
    std::vector<OwnHoliday> ownHolidays;  // the Land's days that the list has no entry for
    // Every month with the settings valid in it and the holidays of its Land.
    LawCheckSettings settings;
};

// The law, Land and statutory holidays of `choice` for a document with these
// settings, as the version valid in (year, month) gives them; an unknown Land
// code counts as "". The months checked follow their own versions' Land
// unless `choice` names one; the law stays this month's.
ResolvedLawCheck ResolveLawCheck(const LawCheckChoice& choice, const SettingsVersions& document, int year, int month);

// What the status line and the list of findings name: "ArbZG, Bayern",
// "ArbZG, nur bundesweite Feiertage", "AZG und ARG, Österreich"; "" without
// a check. UTF-8.
std::string LawCheckCaption(const ResolvedLawCheck& resolved);
