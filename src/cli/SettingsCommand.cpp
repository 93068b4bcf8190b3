/*
 * Shows or changes a document's settings from the command line. With only FILE, it prints every
 * settings version with its from and until months and its versioned values, plus the document-wide
 * values, as JSON built by VersionsJson and ValueJson. With --from, --set and --preset, it picks
 * or adds the version from that month and parses each NAME=VALUE through SetValue. A value is
 * refused when Implausible objects to it. A holiday preset is applied last, and the whole document
 * is written to --out. ParseArgs decides which combinations of options are allowed before the
 * document is loaded.
 */
#include "cli/Command.h"

#include "cli/LoadDocument.h"
#include "cli/MonthRange.h"
#include "holidays/HolidayPresets.h"
#include "persistence/OptionsFile.h"
#include "settings/SettingDeclarations.h"
#include "text/Win1252.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "settings FILE [--from YYYY-MM [--set NAME=VALUE]... [--preset CODE] --out OUT | --set NAME=VALUE... --out OUT]";

// Four-digit year and two-digit month: year 2024, month 3 gives "2024-03".
std::string MonthText(const SettingsMonth& month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
    return text;
}

// A time of day as "HH:MM", to the minute.
std::string ClockText(double days)
{
    // Only the fraction of a day counts: 1.75 days gives 1080 minutes, which prints as "18:00".
    // Rounding can reach 1440, as for 0.99999, and the modulo folds that to "00:00".
    const double fraction = days - std::floor(days);
    const long minutes = std::lround(fraction * 1440) % 1440;
    char text[8];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes / 60, minutes % 60);
    return text;
}

const char* KindName(OwnHolidayKind kind)
{
    switch (kind) {
        case OwnHolidayKind::Fixed:
            return "fixed";
        case OwnHolidayKind::FromEaster:
            return "easter";
        case OwnHolidayKind::OneDate:
            return "date";
    }
    // Reached only for a value outside the three named kinds.
    return "";
}

Json OwnHolidayJson(const OwnHoliday& holiday)
{
    // Uses the same keys and kind names that OwnHolidayOf reads.
    return {{"name", Utf16ToUtf8(holiday.name)},
            {"kind", KindName(holiday.kind)},
            {"month", holiday.month},
            {"day", holiday.day},
            {"easterOffset", holiday.easterOffset},
            {"firstYear", holiday.firstYear},
            {"lastYear", holiday.lastYear},
            {"ticked", holiday.ticked}};
}

// Gives one JSON value per kind of setting. Times become "HH:MM" text, and texts and font names
// are converted from UTF-16 to UTF-8. Holiday ticks become an object keyed by the names in
// kHolidayList, and own holidays become an array of objects. A kind outside the switch gives null.
Json ValueJson(const SettingDeclaration& setting, const Settings& s)
{
    switch (setting.encoding) {
        case SettingEncoding::Number:
            return setting.In<double>(s);
        case SettingEncoding::Time:
            return ClockText(setting.In<double>(s));
        case SettingEncoding::WholeNumber:
            return setting.In<std::int32_t>(s);
        case SettingEncoding::Flag:
            return setting.In<bool>(s);
        case SettingEncoding::Colour:
            return setting.In<std::uint32_t>(s);
        case SettingEncoding::Text:
            return Utf16ToUtf8(setting.In<std::u16string>(s));
        case SettingEncoding::Font: {
            const FontSetting& font = setting.In<FontSetting>(s);
            return {{"name", Utf16ToUtf8(font.name)}, {"size", font.size}, {"style", font.style}};
        }
        case SettingEncoding::HolidayTicks: {
            Json ticks = Json::object();
            for (std::size_t i = 0; i < kHolidayList.size(); ++i)
                ticks[std::string(kHolidayList[i].name)] = setting.In<HolidayTicks>(s)[i];
            return ticks;
        }
        case SettingEncoding::OwnHolidays: {
            Json list = Json::array();
            for (const OwnHoliday& holiday : setting.In<OwnHolidays>(s))
                list.push_back(OwnHolidayJson(holiday));
            return list;
        }
    }
    return nullptr;
}

// Each version lists only the versioned settings. Settings that are not versioned appear once
// under "document", read from the newest version.
Json VersionsJson(const SettingsVersions& versions)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < versions.Count(); ++i) {
        Json version{{"from", MonthText(versions[i].from)}, {"until", MonthText(versions.Until(i))}};
        for (const SettingDeclaration& setting : SettingDeclarations())
            if (setting.versioned)
                version[std::string(setting.name)] = ValueJson(setting, versions[i].settings);
        list.push_back(std::move(version));
    }
    Json document = Json::object();
    for (const SettingDeclaration& setting : SettingDeclarations())
        if (!setting.versioned)
            document[std::string(setting.name)] = ValueJson(setting, versions.Newest());
    return {{"versions", std::move(list)}, {"document", std::move(document)}};
}

std::optional<OwnHoliday> OwnHolidayOf(const Json& json)
{
    // A name string is the only required field, and every other field falls back to a default:
    // fixed kind, 1 January, Easter offset 0, years 2000 to 2100. The last year of a one-date
    // holiday defaults to its first, so {"name":"X","kind":"date","firstYear":2025} covers 2025
    // only.
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string())
        return std::nullopt;
    OwnHoliday holiday;
    holiday.name = Utf8ToUtf16(json["name"].get<std::string>());
    const std::string kind = json.value("kind", std::string("fixed"));
    if (kind == "easter")
        holiday.kind = OwnHolidayKind::FromEaster;
    else if (kind == "date")
        holiday.kind = OwnHolidayKind::OneDate;
    else if (kind != "fixed")
        return std::nullopt;
    // json.value throws a type error when a field has the wrong type, such as "month":"May"; the
    // handler in SetValue turns that into a refused value.
    holiday.month = json.value("month", 1);
    holiday.day = json.value("day", 1);
    holiday.easterOffset = json.value("easterOffset", 0);
    holiday.firstYear = json.value("firstYear", 2000);
    holiday.lastYear = json.value("lastYear", holiday.kind == OwnHolidayKind::OneDate ? holiday.firstYear : 2100);
    holiday.ticked = json.value("ticked", true);
    // If IsValidOwnHoliday refuses the holiday, the whole entry fails.
    if (!IsValidOwnHoliday(holiday))
        return std::nullopt;
    return holiday;
}

std::optional<double> ClockOf(const std::string& text)
{
    int hours = 0;
    int minutes = 0;
    char end = 0;
    // Exactly two numbers must be read, and a trailing character makes sscanf return 3. So "7:05"
    // gives 425 / 1440 of a day, while "07:05x" and "24:00" are refused.
    if (std::sscanf(text.c_str(), "%d:%d%c", &hours, &minutes, &end) != 2 || hours < 0 || hours > 23 || minutes < 0 ||
        minutes > 59)
        return std::nullopt;
    return (hours * 60 + minutes) / 1440.0;
}

// Sets the declared setting to `text`; false when it is no value of its kind.
// A value that is JSON is taken as JSON, any other as a plain text.
bool SetValue(const SettingDeclaration& setting, const std::string& text, Settings& s)
{
    // Parsed without exceptions. Text that is not JSON becomes a JSON string, so NAME=08:30
    // arrives as the string "08:30" while NAME=true arrives as a boolean.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        json = text;
    try {
        switch (setting.encoding) {
            case SettingEncoding::Number:
                // Numbers that are not finite are refused.
                if (!json.is_number() || !std::isfinite(json.get<double>()))
                    return false;
                setting.Of<double>(s) = json.get<double>();
                return true;
            case SettingEncoding::Time: {
                const std::optional<double> time = json.is_string() ? ClockOf(json.get<std::string>()) : std::nullopt;
                if (time)
                    setting.Of<double>(s) = *time;
                return time.has_value();
            }
            case SettingEncoding::WholeNumber:
                // The JSON must be an integer: 3 passes, but 3.0 does not.
                if (!json.is_number_integer())
                    return false;
                setting.Of<std::int32_t>(s) = json.get<std::int32_t>();
                return true;
            case SettingEncoding::Flag:
                if (!json.is_boolean())
                    return false;
                setting.Of<bool>(s) = json.get<bool>();
                return true;
            case SettingEncoding::Colour:
                // Negative numbers are refused, because -1 parses as a signed integer rather than
                // an unsigned one.
                if (!json.is_number_unsigned())
                    return false;
                setting.Of<std::uint32_t>(s) = json.get<std::uint32_t>();
                return true;
            case SettingEncoding::Text:
                // A text is taken as typed, whatever JSON it looks like.
                setting.Of<std::u16string>(s) = Utf8ToUtf16(text);
                return true;
            // Every font value is refused, so fonts cannot be set this way.
            case SettingEncoding::Font:
                return false;
            case SettingEncoding::HolidayTicks: {
                if (!json.is_object())
                    return false;
                // Starts from the current ticks, so only the named holidays change. An unknown
                // name or a non-boolean value refuses the whole object before anything is stored.
                HolidayTicks ticks = setting.In<HolidayTicks>(s);
                for (const auto& [name, ticked] : json.items()) {
                    std::size_t position = 0;
                    while (position < kHolidayList.size() && kHolidayList[position].name != name)
                        ++position;
                    if (position == kHolidayList.size() || !ticked.is_boolean())
                        return false;
                    ticks[position] = ticked.get<bool>();
                }
                setting.Of<HolidayTicks>(s) = ticks;
                return true;
            }
            case SettingEncoding::OwnHolidays: {
                if (!json.is_array())
                    return false;
                // Replaces the whole list: an empty array clears it, and one bad entry refuses all
                // of them.
                OwnHolidays list;
                for (const Json& entry : json) {
                    const std::optional<OwnHoliday> holiday = OwnHolidayOf(entry);
                    if (!holiday)
                        return false;
                    list.push_back(*holiday);
                }
                setting.Of<OwnHolidays>(s) = std::move(list);
                return true;
            }
        }
    } catch (const Json::exception&) {
        return false;  // a number out of its type's range
    }
    // Reached only for a kind outside the switch.
    return false;
}

// Why a value set is no sensible one for its setting, or "" when it is.
std::string Implausible(const SettingDeclaration& setting, const Settings& s)
{
    // The checks run in order, so a negative factor gets the factor message rather than the
    // general one. Any Number setting whose name ends in "actor" must lie between 0 and 100, so
    // 150 is refused.
    const std::string_view name = setting.name;
    if (setting.encoding == SettingEncoding::Number) {
        const double value = setting.In<double>(s);
        if (name.ends_with("actor") && (value < 0 || value > 100))
            return "ein Faktor liegt zwischen 0 und 100";
        if (value < 0)
            return "der Wert darf nicht negativ sein";
        if (name == "vacationDaysPerYear" && value > 366)
            return "ein Jahr hat höchstens 366 Urlaubstage";
    }
    if (setting.encoding == SettingEncoding::WholeNumber && setting.In<std::int32_t>(s) < 0)
        return "der Wert darf nicht negativ sein";
    return {};
}

struct SettingsArgs {
    std::string file;
    std::optional<SettingsMonth> from;
    // The settings to set, with their raw values in command-line order. They are applied in that
    // order, so a later --set of the same name wins.
    std::vector<std::pair<const SettingDeclaration*, std::string>> values;
    const HolidayPreset* preset = nullptr;
    std::string out;
};

std::optional<SettingsArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    SettingsArgs parsed;
    // Prints the message and returns nullopt, which converts to the function's empty optional.
    const auto fail = [&err](const std::string& text) {
        err << "rerareraveded-cli settings: " << text << "\n";
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--from" && hasValue) {
            // Parsed as a month range, of which only the year and first month are kept.
            const std::optional<MonthRange> month = ParseMonthRange("--month", args[++i]);
            if (!month)
                return fail("'" + args[i] + "' ist kein Monat JJJJ-MM von 2000-01 bis 2100-12");
            parsed.from = SettingsMonth{month->year, month->firstMonth};
        } else if (arg == "--set" && hasValue) {
            const std::string& assignment = args[++i];
            // Split at the first '=', so the value may contain more of them: "name=a=b" sets name
            // to "a=b". A missing '=' or an unknown name is refused.
            const std::size_t equals = assignment.find('=');
            const SettingDeclaration* setting =
                equals == std::string::npos ? nullptr : FindSettingDeclaration(assignment.substr(0, equals));
            if (setting == nullptr)
                return fail("'" + assignment +
                            "' nennt keine Einstellung (NAME=WERT, die Namen zeigt 'settings FILE')");
            parsed.values.emplace_back(setting, assignment.substr(equals + 1));
        } else if (arg == "--preset" && hasValue) {
            parsed.preset = FindHolidayPreset(args[++i]);
            if (parsed.preset == nullptr)
                return fail("unbekanntes Land '" + args[i] + "'");
        } else if (arg == "--out" && hasValue) {
            parsed.out = args[++i];
        } else if (parsed.file.empty() && !arg.starts_with("--")) {
            parsed.file = arg;
        } else {
            return fail("unerwartetes Argument '" + arg + "'");
        }
    }
    // A setting of the whole document has no month it is valid from.
    for (const auto& entry : parsed.values)
        if (!entry.first->versioned && parsed.from)
            return fail(std::string(entry.first->name) +
                        " gilt für das ganze Dokument, nicht ab einem Monat: ohne --from setzen");
    // monthly is true when something needs a month, either a preset or a versioned setting. The
    // check below demands --from exactly when monthly is true or no --set was given, and demands
    // --out whenever anything changes. So a document-wide --set without --from passes, a versioned
    // one without --from fails, and --out alone fails.
    const bool monthly =
        parsed.preset != nullptr || std::any_of(parsed.values.begin(), parsed.values.end(),
                                                [](const auto& entry) { return entry.first->versioned; });
    const bool changes = parsed.from || !parsed.values.empty() || parsed.preset != nullptr || !parsed.out.empty();
    if (parsed.file.empty() ||
        (changes && ((monthly || parsed.values.empty()) != parsed.from.has_value() || parsed.out.empty()))) {
        err << "Aufruf: rerareraveded-cli " << kUsage << "\n";
        return std::nullopt;
    }
    return parsed;
}

// Without --from, prints the versions of the settings; with it, writes OUT
// with the version from that month changed (made first as a copy of the one
// valid then). A setting that is not versioned changes for every version.
int RunSettings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<SettingsArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    Document document;
    if (!LoadDocumentForCli(parsed->file, document, err))
        return 1;
    // After ParseArgs, this branch means no change was asked for, since --preset or --out without
    // --set or --from is refused there.
    if (!parsed->from && parsed->values.empty()) {
        out << VersionsJson(document.settings).dump(2) << "\n";
        return 0;
    }
    // Document-wide settings change in every version alike.
    const std::size_t index = parsed->from ? document.settings.AddFrom(*parsed->from) : 0;
    for (const auto& entry : parsed->values) {
        // Named, not bound: clang 14 cannot capture a structured binding in a lambda.
        const auto& setting = entry.first;
        const auto& value = entry.second;
        bool set = false;
        std::string implausible;
        // Each value is set and checked inside the edit. A refused or implausible value returns 2
        // before anything is saved, so OUT is not written.
        document.settings.Edit(index, [&](Settings& s) {
            set = SetValue(*setting, value, s);
            implausible = set ? Implausible(*setting, s) : "";
        });
        if (!set || !implausible.empty()) {
            err << "rerareraveded-cli settings: '" << value << "' ist kein Wert für " << setting->name
                << (implausible.empty() ? "" : ": " + implausible) << "\n";
            return 2;
        }
    }
    // Applied after every --set, so the preset has the last word on holiday ticks and own
    // holidays.
    if (parsed->preset != nullptr)
        document.settings.Edit(
            index, [&](Settings& s) { ApplyHolidayPreset(*parsed->preset, s.holidayTicks, s.ownHolidays); });
    // The result goes to --out, which may be a different file from FILE.
    const WriteResult written = SaveDocumentFile(parsed->out, document);
    if (!written.ok) {
        err << "rerareraveded-cli: " << written.message << "\n";
        return 1;
    }
    return 0;
}

const CliCommandRegistrar kSettings{{"settings", kUsage, RunSettings}};

}  // namespace
