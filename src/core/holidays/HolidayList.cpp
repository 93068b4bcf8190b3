#include "holidays/HolidayList.h"

std::array<std::string, kHolidayCount> DefaultHolidayTexts()
{
    std::array<std::string, kHolidayCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = kHolidayList[i].name;
    return texts;
}
