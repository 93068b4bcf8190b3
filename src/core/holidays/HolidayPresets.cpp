#include "holidays/HolidayPresets.h"

#include <initializer_list>

namespace {

using Names = std::initializer_list<std::string_view>;

consteval std::array<bool, kHolidayCount> Ticks(Names entries)
{
    std::array<bool, kHolidayCount> ticks{};
    for (std::string_view entry : entries)
        ticks[HolidayPosition(entry)] = true;
    return ticks;
}

// The nine days every German Land keeps, plus those of one Land.
consteval std::array<bool, kHolidayCount> German(Names more)
{
    std::array<bool, kHolidayCount> ticks =
        Ticks({"Neujahr", "Karfreitag", "Ostermontag", "Maifeiertag", "Christi Himmelfahrt", "Pfingstmontag",
               "Tag der Deutschen Einheit", "Weihnachten"});
    for (std::string_view entry : more)
        ticks[HolidayPosition(entry)] = true;
    return ticks;
}

// As the laws stand from 2023 on. Ostersonntag and Pfingstsonntag are ticked
// only where a law names them; elsewhere they stay Sundays. A day kept only
// in some communities is ticked when most of the Land keeps it.
const std::array<HolidayPreset, 17> kPresets{{
    // Gesetz über die Sonntage und Feiertage (Feiertagsgesetz - FTG), § 1
    {"BW", "Baden-Württemberg", German({"Heilige drei Könige", "Fronleichnam", "Allerheiligen"}), "", ""},
    // Gesetz über den Schutz der Sonn- und Feiertage (Feiertagsgesetz - FTG),
    // Art. 1: Mariä Himmelfahrt in the communities with a mainly Catholic
    // population, about 1,700 of 2,056, where most Bavarians live; the
    // Friedensfest in the city of Augsburg only.
    {"BY", "Bayern", German({"Heilige drei Könige", "Fronleichnam", "Maria Himmelfahrt", "Allerheiligen"}),
     "Augsburger Friedensfest (nur in Augsburg)",
     "Maria Himmelfahrt nur in überwiegend katholischen Gemeinden (angekreuzt)"},
    // Gesetz über die Sonn- und Feiertage (Berlin), § 1
    {"BE", "Berlin", German({}), "Internationaler Frauentag (8. März)", ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz - FTG), § 2
    {"BB", "Brandenburg", German({"Ostersonntag", "Pfingstsonntag", "Reformationstag"}), "", ""},
    // Gesetz über die Sonn- und Feiertage (Bremen), § 1
    {"HB", "Bremen", German({"Reformationstag"}), "", ""},
    // Gesetz über Sonntage, Feiertage, Gedenktage und Trauertage
    // (Feiertagsgesetz, Hamburg), § 1
    {"HH", "Hamburg", German({"Reformationstag"}), "", ""},
    // Hessisches Feiertagsgesetz (HFeiertagsG), § 1
    {"HE", "Hessen", German({"Fronleichnam"}), "", ""},
    // Gesetz über Sonn- und Feiertage (Feiertagsgesetz Mecklenburg-Vorpommern
    // - FTG M-V), § 2; the Frauentag since 2023
    {"MV", "Mecklenburg-Vorpommern", German({"Reformationstag"}), "Internationaler Frauentag (8. März)", ""},
    // Niedersächsisches Gesetz über die Feiertage (NFeiertagsG), § 2
    {"NI", "Niedersachsen", German({"Reformationstag"}), "", ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz NW), § 2
    {"NW", "Nordrhein-Westfalen", German({"Fronleichnam", "Allerheiligen"}), "", ""},
    // Landesgesetz über den Schutz der Sonn- und Feiertage
    // (Feiertagsgesetz - LFtG), § 2
    {"RP", "Rheinland-Pfalz", German({"Fronleichnam", "Allerheiligen"}), "", ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz - SFG), § 2
    {"SL", "Saarland", German({"Fronleichnam", "Maria Himmelfahrt", "Allerheiligen"}), "", ""},
    // Gesetz über Sonn- und Feiertage im Freistaat Sachsen (SächsSFG), § 1:
    // Fronleichnam only in a few communities of the Landkreis Bautzen.
    {"SN", "Sachsen", German({"Reformationstag", "Buß- u. Bettag"}), "",
     "Fronleichnam nur in einigen Gemeinden (nicht angekreuzt)"},
    // Gesetz über die Sonn- und Feiertage (FeiertG LSA), § 2
    {"ST", "Sachsen-Anhalt", German({"Heilige drei Könige", "Reformationstag"}), "", ""},
    // Gesetz über Sonn- und Feiertage (SFTG, Schleswig-Holstein), § 2
    {"SH", "Schleswig-Holstein", German({"Reformationstag"}), "", ""},
    // Thüringer Feiertagsgesetz (ThürFtG), § 2: the Weltkindertag since 2019;
    // Fronleichnam only in the Eichsfeld and a few other communities.
    {"TH", "Thüringen", German({"Reformationstag"}), "Weltkindertag (20. September)",
     "Fronleichnam nur in einigen Gemeinden (nicht angekreuzt)"},
    // Arbeitsruhegesetz (ARG), § 7 Abs. 2, and Feiertagsruhegesetz 1957, § 1;
    // Karfreitag is no public holiday since 2019.
    {"AT", "Österreich",
     Ticks({"Neujahr", "Heilige drei Könige", "Ostermontag", "Staatsfeiertag Österreich", "Christi Himmelfahrt",
            "Pfingstmontag", "Fronleichnam", "Maria Himmelfahrt", "Nationalfeiertag Österreich", "Allerheiligen",
            "Mariä Empfängnis", "Weihnachten"}),
     "", ""},
}};

}  // namespace

std::span<const HolidayPreset> HolidayPresets()
{
    return kPresets;
}

const HolidayPreset* FindHolidayPreset(std::string_view code)
{
    for (const HolidayPreset& preset : kPresets)
        if (preset.code == code)
            return &preset;
    return nullptr;
}
