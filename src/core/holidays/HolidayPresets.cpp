#include "holidays/HolidayPresets.h"

#include "text/Win1252.h"

#include <algorithm>
#include <cctype>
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

using enum OwnHolidayKind;

constexpr int kOpenEnd = 2100;  // the last year of the time sheet

// 31 October 2017, the 500th anniversary of the Reformation, was a holiday
// once in every Land that does not keep the Reformationstag anyway: each of
// them enacted it by an amendment of its own Feiertagsgesetz.
constexpr PresetHoliday kReformation2017{"Reformationstag", OneDate, 10, 31, 2017, 2017, true};
// Bremen, Hamburg, Niedersachsen and Schleswig-Holstein keep the
// Reformationstag since 2018, by amendments of their Feiertagsgesetze of 2018.
constexpr PresetHoliday kReformationSince2018{"Reformationstag", Fixed, 10, 31, 2018, kOpenEnd, true};

constexpr std::array kOnly2017{kReformation2017};
constexpr std::array kNorthernDays{kReformation2017, kReformationSince2018};

// Gesetz über die Sonn- und Feiertage (Berlin), § 1: the Frauentag since
// 2019; the Tag der Befreiung once each for its 75th (2020) and 80th (2025)
// anniversary.
constexpr std::array kBerlinDays{
    PresetHoliday{"Internationaler Frauentag", Fixed, 3, 8, 2019, kOpenEnd, true},
    PresetHoliday{"Tag der Befreiung", OneDate, 5, 8, 2020, 2020, true},
    PresetHoliday{"Tag der Befreiung", OneDate, 5, 8, 2025, 2025, true},
    kReformation2017,
};
// FTG M-V, § 2: the Frauentag since 2023.
constexpr std::array kMecklenburgDays{
    PresetHoliday{"Internationaler Frauentag", Fixed, 3, 8, 2023, kOpenEnd, true},
};
// ThürFtG, § 2: the Weltkindertag since 2019.
constexpr std::array kThueringenDays{
    PresetHoliday{"Weltkindertag", Fixed, 9, 20, 2019, kOpenEnd, true},
};
// Bayern's FTG, Art. 1: the Friedensfest in the city of Augsburg only.
constexpr std::array kBayernDays{
    PresetHoliday{"Augsburger Friedensfest", Fixed, 8, 8, 2000, kOpenEnd, false},
    kReformation2017,
};

// As the laws stand from 2023 on; a day a law added or dropped within
// 2000..2100 is an own holiday with its years. Buß- und Bettag has been
// Sachsen's alone since 1995. Ostersonntag and Pfingstsonntag are ticked
// only where a law names them; elsewhere they stay Sundays. A day kept only
// in some communities is ticked when most of the Land keeps it.
const std::array<HolidayPreset, 17> kPresets{{
    // Gesetz über die Sonntage und Feiertage (Feiertagsgesetz - FTG), § 1
    {"BW", "Baden-Württemberg", German({"Heilige drei Könige", "Fronleichnam", "Allerheiligen"}), kOnly2017, ""},
    // Gesetz über den Schutz der Sonn- und Feiertage (Feiertagsgesetz - FTG),
    // Art. 1: Mariä Himmelfahrt in the communities with a mainly Catholic
    // population, about 1,700 of 2,056, where most Bavarians live.
    {"BY", "Bayern", German({"Heilige drei Könige", "Fronleichnam", "Maria Himmelfahrt", "Allerheiligen"}), kBayernDays,
     "Maria Himmelfahrt nur in überwiegend katholischen Gemeinden (angekreuzt)\n"
     "Augsburger Friedensfest nur in Augsburg (nicht angekreuzt)"},
    {"BE", "Berlin", German({}), kBerlinDays, ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz - FTG), § 2
    {"BB", "Brandenburg", German({"Ostersonntag", "Pfingstsonntag", "Reformationstag"}), {}, ""},
    // Gesetz über die Sonn- und Feiertage (Bremen), § 1
    {"HB", "Bremen", German({}), kNorthernDays, ""},
    // Gesetz über Sonntage, Feiertage, Gedenktage und Trauertage
    // (Feiertagsgesetz, Hamburg), § 1
    {"HH", "Hamburg", German({}), kNorthernDays, ""},
    // Hessisches Feiertagsgesetz (HFeiertagsG), § 1
    {"HE", "Hessen", German({"Fronleichnam"}), kOnly2017, ""},
    // Gesetz über Sonn- und Feiertage (Feiertagsgesetz Mecklenburg-Vorpommern
    // - FTG M-V), § 2
    {"MV", "Mecklenburg-Vorpommern", German({"Reformationstag"}), kMecklenburgDays, ""},
    // Niedersächsisches Gesetz über die Feiertage (NFeiertagsG), § 2
    {"NI", "Niedersachsen", German({}), kNorthernDays, ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz NW), § 2
    {"NW", "Nordrhein-Westfalen", German({"Fronleichnam", "Allerheiligen"}), kOnly2017, ""},
    // Landesgesetz über den Schutz der Sonn- und Feiertage
    // (Feiertagsgesetz - LFtG), § 2
    {"RP", "Rheinland-Pfalz", German({"Fronleichnam", "Allerheiligen"}), kOnly2017, ""},
    // Gesetz über die Sonn- und Feiertage (Feiertagsgesetz - SFG), § 2
    {"SL", "Saarland", German({"Fronleichnam", "Maria Himmelfahrt", "Allerheiligen"}), kOnly2017, ""},
    // Gesetz über Sonn- und Feiertage im Freistaat Sachsen (SächsSFG), § 1:
    // Fronleichnam only in a few communities of the Landkreis Bautzen.
    {"SN",
     "Sachsen",
     German({"Reformationstag", "Buß- u. Bettag"}),
     {},
     "Fronleichnam nur in einigen Gemeinden (nicht angekreuzt)"},
    // Gesetz über die Sonn- und Feiertage (FeiertG LSA), § 2
    {"ST", "Sachsen-Anhalt", German({"Heilige drei Könige", "Reformationstag"}), {}, ""},
    // Gesetz über Sonn- und Feiertage (SFTG, Schleswig-Holstein), § 2
    {"SH", "Schleswig-Holstein", German({}), kNorthernDays, ""},
    // Thüringer Feiertagsgesetz (ThürFtG), § 2: Fronleichnam only in the
    // Eichsfeld and a few other communities.
    {"TH", "Thüringen", German({"Reformationstag"}), kThueringenDays,
     "Fronleichnam nur in einigen Gemeinden (nicht angekreuzt)"},
    // Arbeitsruhegesetz (ARG), § 7 Abs. 2, and Feiertagsruhegesetz 1957, § 1;
    // Karfreitag is no public holiday since 2019.
    {"AT",
     "Österreich",
     Ticks({"Neujahr", "Heilige drei Könige", "Ostermontag", "Staatsfeiertag Österreich", "Christi Himmelfahrt",
            "Pfingstmontag", "Fronleichnam", "Maria Himmelfahrt", "Nationalfeiertag Österreich", "Allerheiligen",
            "Mariä Empfängnis", "Weihnachten"}),
     {},
     ""},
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

OwnHoliday PresetHoliday::ToOwnHoliday() const
{
    return {Utf8ToUtf16(name), kind, month, day, 0, firstYear, lastYear, ticked};
}

std::vector<OwnHoliday> HolidayPreset::StatutoryOwnHolidays() const
{
    std::vector<OwnHoliday> statutory;
    for (const PresetHoliday& day : own)
        if (day.ticked)
            statutory.push_back(day.ToOwnHoliday());
    return statutory;
}

bool IsPresetHoliday(const OwnHoliday& holiday)
{
    for (const HolidayPreset& preset : kPresets)
        for (const PresetHoliday& day : preset.own)
            if (day.ToOwnHoliday().SameDay(holiday))
                return true;
    return false;
}

void ApplyHolidayPreset(const HolidayPreset& preset, std::array<bool, kHolidayCount>& ticks,
                        std::vector<OwnHoliday>& own)
{
    ticks = preset.ticks;
    // The Land's days first, then the user's own.
    std::vector<OwnHoliday> days;
    for (const PresetHoliday& day : preset.own)
        days.push_back(day.ToOwnHoliday());
    for (OwnHoliday& holiday : own)
        if (!IsPresetHoliday(holiday))
            days.push_back(std::move(holiday));
    own = std::move(days);
}
