#include "holidays/HolidayList.h"

const std::array<std::string_view, kHolidayCount>& HolidayNames()
{
    static constexpr std::array<std::string_view, kHolidayCount> kNames{
        "Neujahr",
        "Heilige drei Könige",
        "Valentinstag",
        "Aschermittwoch",
        "Karfreitag",
        "Karsamstag",
        "Ostersonntag",
        "Ostermontag",
        "Maifeiertag",
        "Muttertag",
        "Christi Himmelfahrt",
        "Pfingstsonntag",
        "Pfingstmontag",
        "Fronleichnam",
        "Maria Himmelfahrt",
        "Tag der Deutschen Einheit",
        "Reformationstag",
        "Allerheiligen",
        "Allerseelen",
        "Buß- u. Bettag",
        "Totensonntag",
        "Nikolaus",
        "Advent",
        "Heilig Abend",
        "Weihnachten",
        "Fasching",
        "Silvester",
        "Staatsfeiertag Österreich",
        "Nationalfeiertag Österreich",
        "Mariä Empfängnis",
    };
    return kNames;
}

std::array<std::string, kHolidayCount> DefaultHolidayTexts()
{
    std::array<std::string, kHolidayCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = HolidayNames()[i];
    return texts;
}
