#include "holidays/StatutoryHolidays.h"

#include <algorithm>

namespace {

bool HasTicked(const std::vector<OwnHoliday>& own, const OwnHoliday& day)
{
    return std::any_of(own.begin(), own.end(),
                       [&](const OwnHoliday& holiday) { return holiday.ticked && holiday.SameDay(day); });
}

}  // namespace

bool HasStatutoryDaysOf(const HolidayPreset& preset, const std::array<bool, kHolidayCount>& ticks,
                        const std::vector<OwnHoliday>& own)
{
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
    for (const HolidayPreset& preset : HolidayPresets())
        if (HasStatutoryDaysOf(preset, ticks, own))
            return &preset;
    return nullptr;
}

std::array<bool, kHolidayCount> NationwideHolidayTicks()
{
    // Every repaint's law check asks; the presets never change.
    static const std::array<bool, kHolidayCount> kShared = [] {
        std::array<bool, kHolidayCount> shared{};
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
