/*
 * Runs the `holidays` sub-command: it prints the holidays of one year as JSON. Each entry gives
 * the position, name, ISO dates and whether the day is ticked. The settings versions come from an
 * optional time-sheet file, or are default-constructed when none is given, and a --preset Land is
 * applied over every version. The built-in holidays come first, at their list positions. The own
 * holidays of the versions valid that year follow, numbered on from kHolidayCount. Each entry's
 * tick is read from the version of the month its first date falls in.
 */
#include "cli/Command.h"
#include "cli/LoadDocument.h"
#include "cli/MonthRange.h"

#include "holidays/HolidayList.h"
#include "holidays/HolidayPresets.h"
#include "holidays/IsFeiertag.h"
#include "settings/SettingsVersions.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>

namespace {

// The Easter formula holds for Gregorian years; four digits keep the dates ISO.
constexpr int kFirstHolidayYear = 1583;
// The upper bound keeps the year to four digits in ParseWholeNumber and in the printed dates.
constexpr int kLastHolidayYear = 9999;

struct HolidaysArgs {
    int year = 0;
    std::string file;                       // empty: the default ticks
    const HolidayPreset* preset = nullptr;  // its ticks win over the file's
};

// The preset codes separated by single spaces, in HolidayPresets order, for the error message.
std::string PresetCodes()
{
    std::string codes;
    for (const HolidayPreset& preset : HolidayPresets())
        codes += (codes.empty() ? "" : " ") + std::string(preset.code);
    return codes;
}

std::optional<HolidaysArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    std::vector<std::string> positional;
    HolidaysArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --preset may stand anywhere among the arguments. A later one replaces an earlier one,
        // and every other argument counts as positional.
        if (args[i] != "--preset") {
            positional.push_back(args[i]);
            continue;
        }
        const std::string code = i + 1 < args.size() ? args[++i] : "";
        parsed.preset = FindHolidayPreset(code);
        if (parsed.preset == nullptr) {
            err << "rerareraveded-cli holidays: unbekanntes Land '" << code << "'; die Kürzel sind " << PresetCodes()
                << "\n";
            return std::nullopt;
        }
    }
    // Expects the year first, then at most one file.
    if (positional.empty() || positional.size() > 2) {
        err << "rerareraveded-cli holidays: erwartet werden das Jahr und wahlweise eine Datei, deren Häkchen "
               "gelten\n";
        return std::nullopt;
    }
    if (!ParseWholeNumber(positional[0], kFirstHolidayYear, kLastHolidayYear, parsed.year)) {
        err << "rerareraveded-cli holidays: '" << positional[0] << "' ist kein Jahr JJJJ von " << kFirstHolidayYear
            << " bis " << kLastHolidayYear << "\n";
        return std::nullopt;
    }
    if (positional.size() == 2)
        parsed.file = positional[1];
    return parsed;
}

// The own holidays of the versions valid in `year`, each once, in the order
// they first come.
std::vector<OwnHoliday> OwnHolidaysOfYear(const SettingsVersions& versions, int year)
{
    std::vector<OwnHoliday> own;
    // Every version from the one for January through the one for December of `year` is visited.
    // This assumes IndexFor never gives December a smaller index than January.
    const std::size_t first = versions.IndexFor(year, 1);
    const std::size_t last = versions.IndexFor(year, 12);
    for (std::size_t v = first; v <= last; ++v)
        for (const OwnHoliday& holiday : versions[v].settings.ownHolidays)
            if (std::none_of(own.begin(), own.end(), [&](const OwnHoliday& o) { return o.SameDay(holiday); }))
                own.push_back(holiday);
    return own;
}

int RunHolidays(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<HolidaysArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    SettingsVersions versions;
    if (!parsed->file.empty()) {
        Document doc;
        if (!LoadDocumentForCli(parsed->file, doc, err))
            return 1;
        // A loaded file replaces the default-constructed versions.
        versions = std::move(doc.settings);
    }
    if (parsed->preset != nullptr)
        versions.EditAll([&](Settings& s) { ApplyHolidayPreset(*parsed->preset, s.holidayTicks, s.ownHolidays); });

    // A day counts as ticked when the version of its month ticks it; a year
    // beyond the time sheet's takes the nearest month's.
    const int year = parsed->year;
    // Picks the version of the month of the entry's first date. An entry with no date falls back
    // to January.
    const auto versionOf = [&](const std::vector<HolidayDate>& dates) -> const Settings& {
        return versions.For(year, dates.empty() ? 1 : dates.front().month);
    };
    RegionalFormat iso;
    // The pattern makes FormatShortDate produce ISO dates such as "2024-12-25".
    iso.shortDatePattern = "yyyy-MM-dd";
    const auto isoDates = [&iso](const std::vector<HolidayDate>& dates) {
        nlohmann::ordered_json texts = nlohmann::ordered_json::array();
        for (const HolidayDate& date : dates)
            texts.push_back(FormatShortDate(date.year, date.month, date.day, iso));
        return texts;
    };
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (int p = 0; p < kHolidayCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // An entry may have several dates in a year, or none, depending on HolidayEntryDates.
        const std::vector<HolidayDate> dates = HolidayEntryDates(p, year);
        entries.push_back({{"position", p},
                           {"name", std::string(kHolidayList[i].name)},
                           {"ticked", versionOf(dates).holidayTicks[i]},
                           {"dates", isoDates(dates)}});
    }
    // Own holidays are numbered on from kHolidayCount, directly after the built-in positions.
    int position = kHolidayCount;
    for (const OwnHoliday& holiday : OwnHolidaysOfYear(versions, year)) {
        std::vector<HolidayDate> dates;
        // An own holiday with no date in this year gets an empty "dates" array, and its tick is
        // read from January's version.
        if (const std::optional<HolidayDate> date = OwnHolidayDate(holiday, year))
            dates.push_back(*date);
        const std::vector<OwnHoliday>& valid = versionOf(dates).ownHolidays;
        // Ticked only if the version for its date holds a ticked own holiday on the same day. One
        // that comes only from another version counts as not ticked.
        const bool ticked = std::any_of(valid.begin(), valid.end(),
                                        [&](const OwnHoliday& o) { return o.ticked && o.SameDay(holiday); });
        entries.push_back({{"position", position++},
                           {"name", Utf16ToUtf8(holiday.name)},
                           {"ticked", ticked},
                           {"dates", isoDates(dates)},
                           {"own", true}});
    }
    const nlohmann::ordered_json result = {{"year", parsed->year}, {"entries", std::move(entries)}};
    out << result.dump(2) << "\n";
    return 0;
}

const CliCommandRegistrar kHolidays{{"holidays", "holidays YEAR [FILE] [--preset CODE]", RunHolidays}};

}  // namespace
