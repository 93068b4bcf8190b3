#include "holidays/StatutoryHolidays.h"

const HolidayPreset* PresetOfTicks(const std::array<bool, kHolidayCount>& ticks)
{
    for (const HolidayPreset& preset : HolidayPresets())
        if (preset.ticks == ticks)
            return &preset;
    return nullptr;
}

std::array<bool, kHolidayCount> NationwideHolidayTicks()
{
    std::array<bool, kHolidayCount> shared{};
    shared.fill(true);
    for (const HolidayPreset& preset : HolidayPresets()) {
        if (preset.code == "AT")
            continue;
        for (std::size_t i = 0; i < shared.size(); ++i)
            shared[i] = shared[i] && preset.ticks[i];
    }
    return shared;
}
