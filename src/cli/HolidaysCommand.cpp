#include "cli/Command.h"
#include "cli/LoadDocument.h"

#include "holidays/HolidayList.h"
#include "holidays/HolidayPresets.h"
#include "holidays/IsFeiertag.h"
#include "settings/TSettings.h"
#include "text/TextFormats.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <ostream>

namespace {

// The Easter formula holds for Gregorian years; four digits keep the dates ISO.
constexpr int kFirstYear = 1583;
constexpr int kLastYear = 9999;

struct HolidaysArgs {
    int year = 0;
    std::string file;                       // empty: the default ticks
    const HolidayPreset* preset = nullptr;  // its ticks win over the file's
};

std::string PresetCodes()
{
    std::string codes;
    for (const HolidayPreset& preset : HolidayPresets())
        codes += (codes.empty() ? "" : " ") + std::string(preset.code);
    return codes;
}

std::optional<int> ParseYear(const std::string& text)
{
    int year = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), year);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || year < kFirstYear || year > kLastYear)
        return std::nullopt;
    return year;
}

std::optional<HolidaysArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    std::vector<std::string> positional;
    HolidaysArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--preset") {
            positional.push_back(args[i]);
            continue;
        }
        const std::string code = i + 1 < args.size() ? args[++i] : "";
        parsed.preset = FindHolidayPreset(code);
        if (parsed.preset == nullptr) {
            err << "rerareraveded-cli holidays: unknown preset '" << code << "'; the codes are " << PresetCodes()
                << "\n";
            return std::nullopt;
        }
    }
    if (positional.empty() || positional.size() > 2) {
        err << "rerareraveded-cli holidays: expected the year and optionally a FILE whose ticks count\n";
        return std::nullopt;
    }
    const std::optional<int> year = ParseYear(positional[0]);
    if (!year) {
        err << "rerareraveded-cli holidays: '" << positional[0] << "' is no year from " << kFirstYear << " to "
            << kLastYear << "\n";
        return std::nullopt;
    }
    parsed.year = *year;
    if (positional.size() == 2)
        parsed.file = positional[1];
    return parsed;
}

int RunHolidays(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<HolidaysArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    std::array<bool, kHolidayCount> ticks = DefaultHolidayTicks();
    if (!parsed->file.empty()) {
        Document doc;
        if (!LoadDocumentForCli(parsed->file, doc, err))
            return 1;
        ticks = doc.settings.holidayTicks;
    }
    if (parsed->preset != nullptr)
        ticks = parsed->preset->ticks;

    RegionalFormat iso;
    iso.shortDatePattern = "yyyy-MM-dd";
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (int p = 0; p < kHolidayCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        nlohmann::ordered_json dates = nlohmann::ordered_json::array();
        for (const HolidayDate& date : HolidayEntryDates(p, parsed->year))
            dates.push_back(FormatShortDate(date.year, date.month, date.day, iso));
        entries.push_back({{"position", p},
                           {"name", std::string(kHolidayList[i].name)},
                           {"ticked", ticks[i]},
                           {"dates", std::move(dates)}});
    }
    const nlohmann::ordered_json result = {{"year", parsed->year}, {"entries", std::move(entries)}};
    out << result.dump(2) << "\n";
    return 0;
}

const CliCommandRegistrar kHolidays{{"holidays", "holidays YEAR [FILE] [--preset CODE]", RunHolidays}};

}  // namespace
