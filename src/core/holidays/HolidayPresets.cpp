#include "holidays/HolidayPresets.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace {

// List positions of the entries a law can name.
enum Position : int {
    kNeujahr = 0,
    kHeiligeDreiKoenige = 1,
    kKarfreitag = 4,
    kOstersonntag = 6,
    kOstermontag = 7,
    kMaifeiertag = 8,
    kChristiHimmelfahrt = 10,
    kPfingstsonntag = 11,
    kPfingstmontag = 12,
    kFronleichnam = 13,
    kMariaHimmelfahrt = 14,
    kDeutscheEinheit = 15,
    kReformationstag = 16,
    kAllerheiligen = 17,
    kBussUndBettag = 19,
    kWeihnachten = 24,  // both days
    kStaatsfeiertag = 27,
    kNationalfeiertag = 28,
    kMariaeEmpfaengnis = 29,
};

constexpr std::array<bool, kHolidayCount> Ticks(std::initializer_list<int> positions)
{
    std::array<bool, kHolidayCount> ticks{};
    for (int p : positions)
        ticks[static_cast<std::size_t>(p)] = true;
    return ticks;
}

// The nine days every German Land keeps, plus those of one Land.
constexpr std::array<bool, kHolidayCount> German(std::initializer_list<int> more)
{
    std::array<bool, kHolidayCount> ticks =
        Ticks({kNeujahr, kKarfreitag, kOstermontag, kMaifeiertag, kChristiHimmelfahrt, kPfingstmontag, kDeutscheEinheit,
               kWeihnachten});
    for (int p : more)
        ticks[static_cast<std::size_t>(p)] = true;
    return ticks;
}

// As the laws stand from 2023 on. Ostersonntag and Pfingstsonntag are ticked
// only where a law names them; elsewhere they stay Sundays. A day kept only
// in some communities is ticked when most of the Land keeps it.
const std::array<HolidayPreset, 17> kPresets{{
    // Gesetz über die Sonntage und Feiertage (Feiertagsgesetz - FTG), § 1
    {"BW", "Baden-Württemberg", German({kHeiligeDreiKoenige, kFronleichnam, kAllerheiligen}), "", ""},
    // Gesetz über den Schutz der Sonn- und Feiertage (Feiertagsgesetz - FTG),
    // Art. 1: Mariä Himmelfahrt in the communities with a mainly Catholic
    // population, about 1,700 of 2,056, where most Bavarians live; the
    // Friedensfest in the city of Augsburg only.
    {"BY", "Bayern", German({kHeiligeDreiKoenige, kFronleichnam, kMariaHimmelfahrt, kAllerheiligen}),
     "Augsburger Friedensfest (8. August, nur in Augsburg)",
     "Maria Himmelfahrt nur in überwiegend katholischen Gemeinden (angekreuzt)"},
    // Gesetz über die Sonn- und Feiertage (Berlin), § 1; the Tag der Befreiung
    // once each for its 75th and 80th anniversary.
    {"BE", "Berlin", German({}),
     "Internationaler Frauentag (8. März)\neinmalig: Tag der Befreiung (8. Mai 2020 und 8. Mai 2025)", ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz - FTG), § 2
    {"BB", "Brandenburg", German({kOstersonntag, kPfingstsonntag, kReformationstag}), "", ""},
    // Gesetz über die Sonn- und Feiertage (Bremen), § 1
    {"HB", "Bremen", German({kReformationstag}), "", ""},
    // Gesetz über Sonntage, Feiertage, Gedenktage und Trauertage
    // (Feiertagsgesetz, Hamburg), § 1
    {"HH", "Hamburg", German({kReformationstag}), "", ""},
    // Hessisches Feiertagsgesetz (HFeiertagsG), § 1
    {"HE", "Hessen", German({kFronleichnam}), "", ""},
    // Gesetz über Sonn- und Feiertage (Feiertagsgesetz Mecklenburg-Vorpommern
    // - FTG M-V), § 2; the Frauentag since 2023
    {"MV", "Mecklenburg-Vorpommern", German({kReformationstag}), "Internationaler Frauentag (8. März)", ""},
    // Niedersächsisches Gesetz über die Feiertage (NFeiertagsG), § 2
    {"NI", "Niedersachsen", German({kReformationstag}), "", ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz NW), § 2
    {"NW", "Nordrhein-Westfalen", German({kFronleichnam, kAllerheiligen}), "", ""},
    // Landesgesetz über den Schutz der Sonn- und Feiertage
    // (Feiertagsgesetz - LFtG), § 2
    {"RP", "Rheinland-Pfalz", German({kFronleichnam, kAllerheiligen}), "", ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz - SFG), § 2
    {"SL", "Saarland", German({kFronleichnam, kMariaHimmelfahrt, kAllerheiligen}), "", ""},
    // Gesetz über Sonn- und Feiertage im Freistaat Sachsen (SächsSFG), § 1:
    // Fronleichnam only in a few communities of the Landkreis Bautzen.
    {"SN", "Sachsen", German({kReformationstag, kBussUndBettag}), "",
     "Fronleichnam nur in einigen Gemeinden (nicht angekreuzt)"},
    // Gesetz über die Sonn- und Feiertage (FeiertG LSA), § 2
    {"ST", "Sachsen-Anhalt", German({kHeiligeDreiKoenige, kReformationstag}), "", ""},
    // Gesetz über Sonn- und Feiertage (SFTG, Schleswig-Holstein), § 2
    {"SH", "Schleswig-Holstein", German({kReformationstag}), "", ""},
    // Thüringer Feiertagsgesetz (ThürFtG), § 2: the Weltkindertag since 2019;
    // Fronleichnam only in the Eichsfeld and a few other communities.
    {"TH", "Thüringen", German({kReformationstag}), "Weltkindertag (20. September)",
     "Fronleichnam nur in einigen Gemeinden (nicht angekreuzt)"},
    // Arbeitsruhegesetz (ARG), § 7 Abs. 2, and Feiertagsruhegesetz 1957, § 1;
    // Karfreitag is no public holiday since 2019.
    {"AT", "Österreich",
     Ticks({kNeujahr, kHeiligeDreiKoenige, kOstermontag, kStaatsfeiertag, kChristiHimmelfahrt, kPfingstmontag,
            kFronleichnam, kMariaHimmelfahrt, kNationalfeiertag, kAllerheiligen, kMariaeEmpfaengnis, kWeihnachten}),
     "", ""},
}};

}  // namespace

std::span<const HolidayPreset> HolidayPresets()
{
    return kPresets;
}

const HolidayPreset* FindHolidayPreset(std::string_view code)
{
    const auto same = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; };
    for (const HolidayPreset& preset : kPresets)
        if (std::equal(code.begin(), code.end(), preset.code.begin(), preset.code.end(), same))
            return &preset;
    return nullptr;
}
