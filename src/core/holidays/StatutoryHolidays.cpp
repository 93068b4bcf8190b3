/*
 * Compares a holiday setup, made of the list's ticks plus the own holidays, with the Land presets.
 * HasStatutoryDaysOf and PresetOfTicks ask for an exact match, while LandOfTicks picks the preset
 * the setup covers with the fewest extra days. The Nationwide functions give the days that every
 * German preset shares. A day counts as kept when a preset's ticked own day has the same rule, or
 * when a ticked fixed list entry falls on its month and day; converted preset days and shared
 * results are built once in function-local statics.
 */
#include "holidays/StatutoryHolidays.h"

#include <algorithm>

namespace {

bool HasTicked(const std::vector<OwnHoliday>& own, const OwnHoliday& day)
{
    return std::any_of(own.begin(), own.end(),
                       [&](const OwnHoliday& holiday) { return holiday.ticked && holiday.SameDay(day); });
}

// A ticked entry of the list that yields the own day's date every year it
// is kept.
bool ListKeeps(const std::array<bool, kHolidayCount>& ticks, const OwnHoliday& day)
{
    // Easter-based days move from year to year, so no fixed list entry holds them every year.
    if (day.kind == OwnHolidayKind::FromEaster)
        return false;
    for (std::size_t p = 0; p < kHolidayList.size(); ++p) {
        const HolidayRule& rule = kHolidayList[p].rule;
        if (ticks[p] && rule.kind == HolidayRuleKind::Fixed && rule.month == day.month && rule.day == day.day)
            return true;
    }
    return false;
}

// The own days of each preset as OwnHoliday, in preset order: the law check
// asks on every keystroke, and the presets never change.
const std::vector<OwnHoliday>& OwnDaysOf(const HolidayPreset& preset)
{
    static const std::vector<std::vector<OwnHoliday>> kConverted = [] {
        std::vector<std::vector<OwnHoliday>> all;
        for (const HolidayPreset& p : HolidayPresets()) {
            std::vector<OwnHoliday>& days = all.emplace_back();
            for (const PresetHoliday& day : p.own)
                days.push_back(day.ToOwnHoliday());
        }
        return all;
    }();
    // Indexes the cache by the preset's offset within HolidayPresets(), so preset must be an
    // element of that span, not a copy.
    return kConverted[static_cast<std::size_t>(&preset - HolidayPresets().data())];
}

bool PresetKeeps(const HolidayPreset& preset, const OwnHoliday& day)
{
    const std::vector<OwnHoliday>& own = OwnDaysOf(preset);
    return std::any_of(own.begin(), own.end(), [&](const OwnHoliday& p) { return p.ticked && p.SameDay(day); }) ||
           ListKeeps(preset.ticks, day);
}

}  // namespace

bool HasStatutoryDaysOf(const HolidayPreset& preset, const std::array<bool, kHolidayCount>& ticks,
                        const std::vector<OwnHoliday>& own)
{
    // The list ticks must match entry for entry; then each ticked own day of any preset must be
    // ticked in own exactly when this preset ticks it. User days that no preset adds are not
    // looked at.
    if (preset.ticks != ticks)
        return false;
    for (const HolidayPreset& other : HolidayPresets())
        for (const PresetHoliday& day : other.own) {
            if (!day.ticked)
                continue;
            const OwnHoliday holiday = day.ToOwnHoliday();
            const bool presetTicks = std::any_of(preset.own.begin(), preset.own.end(), [&](const PresetHoliday& p) {
                return p.ticked && p.ToOwnHoliday().SameDay(holiday);
            });
            if (HasTicked(own, holiday) != presetTicks)
                return false;
        }
    return true;
}

const HolidayPreset* PresetOfTicks(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own)
{
    // The first match in preset order wins. Bremen, Hamburg, Niedersachsen and Schleswig-Holstein
    // share their ticks and own days, so a setup matching any of them yields Bremen.
    for (const HolidayPreset& preset : HolidayPresets())
        if (HasStatutoryDaysOf(preset, ticks, own))
            return &preset;
    return nullptr;
}

const HolidayPreset* LandOfTicks(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own)
{
    const HolidayPreset* best = nullptr;
    int fewestOver = 0;
    for (const HolidayPreset& preset : HolidayPresets()) {
        // A preset qualifies only when every entry it ticks is ticked and each of its ticked
        // recurring own days is ticked in own or held by the list; its one-off days are not
        // required.
        bool kept = true;
        for (std::size_t p = 0; p < ticks.size(); ++p)
            kept = kept && (!preset.ticks[p] || ticks[p]);
        for (const OwnHoliday& holiday : OwnDaysOf(preset))
            if (holiday.ticked && holiday.kind != OwnHolidayKind::OneDate)
                kept = kept && (HasTicked(own, holiday) || ListKeeps(ticks, holiday));
        if (!kept)
            continue;
        // A ticked entry that only stands in for one of the preset's own days
        // is none over.
        int over = 0;
        for (std::size_t p = 0; p < ticks.size(); ++p) {
            if (!ticks[p] || preset.ticks[p])
                continue;
            const HolidayRule& rule = kHolidayList[p].rule;
            const bool standsIn = std::any_of(preset.own.begin(), preset.own.end(), [&](const PresetHoliday& day) {
                return day.ticked && day.kind == OwnHolidayKind::Fixed && rule.kind == HolidayRuleKind::Fixed &&
                       rule.month == day.month && rule.day == day.day;
            });
            over += standsIn ? 0 : 1;
        }
        // Ticked own days that the preset neither adds nor covers by its list also count as over.
        for (const OwnHoliday& holiday : own)
            over += holiday.ticked && !PresetKeeps(preset, holiday) ? 1 : 0;
        // The strict less-than keeps the earlier preset on a tie; nullptr comes back only when no
        // preset qualifies.
        if (best == nullptr || over < fewestOver) {
            best = &preset;
            fewestOver = over;
        }
    }
    return best;
}

std::vector<OwnHoliday> NationwideOwnHolidays()
{
    // Asked on every check, like the ticks; the presets never change.
    static const std::vector<OwnHoliday> kShared = [] {
        std::vector<OwnHoliday> shared;
        for (const HolidayPreset& preset : HolidayPresets())
            for (const PresetHoliday& day : preset.own) {
                const OwnHoliday holiday = day.ToOwnHoliday();
                // Skips unticked days and rules already collected, so a day added by several
                // presets appears once.
                if (!day.ticked ||
                    std::any_of(shared.begin(), shared.end(), [&](const OwnHoliday& h) { return h.SameDay(holiday); }))
                    continue;
                const bool everywhere =
                    std::all_of(HolidayPresets().begin(), HolidayPresets().end(),
                                [&](const HolidayPreset& p) { return p.code == "AT" || PresetKeeps(p, holiday); });
                if (everywhere)
                    shared.push_back(holiday);
            }
        return shared;
    }();
    return kShared;
}

std::array<bool, kHolidayCount> NationwideHolidayTicks()
{
    // Every repaint's law check asks; the presets never change.
    static const std::array<bool, kHolidayCount> kShared = [] {
        std::array<bool, kHolidayCount> shared{};
        // Starts all true and ANDs in each German preset, leaving only the entries that every one
        // of them ticks.
        shared.fill(true);
        for (const HolidayPreset& preset : HolidayPresets()) {
            if (preset.code == "AT")
                continue;
            for (std::size_t i = 0; i < shared.size(); ++i)
                shared[i] = shared[i] && preset.ticks[i];
        }
        return shared;
    }();
    return kShared;
}
