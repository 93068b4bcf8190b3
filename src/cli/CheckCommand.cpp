/*
 * Runs the `check` sub-command: it reads the arguments, loads the time sheet, runs the
 * working-time law check over one month or one year, and prints the result as one JSON object on
 * `out`. ParseArgs turns the arguments into CheckArgs. RunCheck then builds a LawCheckChoice from
 * the law, the Land, and the rules enabled by --rules and --skip. ResolveLawCheck settles that
 * choice against the document's settings, and the findings of CheckWorkingTimeLaw become JSON
 * through FindingJson and IsoDate. Exit status is 2 for bad arguments or rule ids, 1 for a file
 * that cannot be loaded, and 0 otherwise.
 */
#include "cli/Command.h"

#include "cli/LoadDocument.h"
#include "cli/MonthRange.h"
#include "holidays/HolidayPresets.h"
#include "sheet/LawCheckChoice.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <ostream>

namespace {

using Json = nlohmann::ordered_json;

// Parsed options of `check`. An option that was not given stays empty, and RunCheck copies `law`
// and `land` unchanged into the LawCheckChoice.
struct CheckArgs {
    std::string file;
    MonthRange range;
    std::optional<WorkingTimeLaw> law;
    // Holds "" for the argument "DE", and otherwise a preset code such as "BY" or "AT".
    std::optional<std::string> land;
    std::optional<std::string> rules;  // "DE-3-max10,DE-4-pause": only these
    std::optional<std::string> skip;   // these not
};

// The rule ids of a comma-separated list; false with a message for one not known.
bool ReadRuleList(const std::string& list, const char* option, std::array<bool, kLawRuleCount>& rules,
                  std::ostream& err)
{
    // Only sets entries to true and never clears one, so the caller chooses the starting array. A
    // repeated id is harmless.
    std::size_t from = 0;
    // The `<=` lets the piece after the last comma be read. For "DE-3-max10,DE-4-pause" the ids
    // are "DE-3-max10", then "DE-4-pause", and then `from` passes the size and the loop ends.
    while (from <= list.size()) {
        // When there is no further comma, find returns npos, which is clamped to the end of the
        // list. An empty list or a trailing comma gives an empty id, which is looked up like any
        // other.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string id = list.substr(from, comma - from);
        const LawRuleInfo* info = FindLawRule(id);
        if (info == nullptr) {
            err << "rerareraveded-cli check: " << option << ": '" << id << "' ist keine Regel (etwa DE-3-max10)\n";
            return false;
        }
        rules[static_cast<std::size_t>(info->rule)] = true;
        from = comma + 1;
    }
    return true;
}

std::optional<CheckArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    CheckArgs parsed;
    bool haveRange = false;
    // Each option is taken once. A repeat, or an option with no value after it, drops through to
    // the error branch as an unexpected argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((arg == "--month" || arg == "--year") && hasValue && !haveRange) {
            // ReadMonthRange moves `i` onto the value, so the loop's ++i steps past it.
            if (!ReadMonthRange(args, i, "check", err, parsed.range))
                return std::nullopt;
            haveRange = true;
        } else if (arg == "--law" && hasValue && !parsed.law) {
            const std::string& value = args[++i];
            if (value != "DE" && value != "AT") {
                err << "rerareraveded-cli check: '" << value << "' ist kein Gesetz (DE oder AT)\n";
                return std::nullopt;
            }
            // The check above has already narrowed `value` to "DE" or "AT".
            parsed.law = value == "AT" ? WorkingTimeLaw::Austria : WorkingTimeLaw::Germany;
        } else if (arg == "--land" && hasValue && !parsed.land) {
            const std::string& value = args[++i];
            // "DE": the nine days every Land keeps.
            if (value != "DE" && FindHolidayPreset(value) == nullptr) {
                err << "rerareraveded-cli check: '" << value << "' ist kein Land (DE, BW, BY, ... oder AT)\n";
                return std::nullopt;
            }
            // The empty string stands for the nationwide German days. It is translated back to
            // "DE" for messages and output.
            parsed.land = value == "DE" ? "" : value;
        } else if (arg == "--rules" && hasValue && !parsed.rules) {
            parsed.rules = args[++i];
        } else if (arg == "--skip" && hasValue && !parsed.skip) {
            parsed.skip = args[++i];
        } else if (parsed.file.empty() && !arg.starts_with("--")) {
            parsed.file = arg;
        } else {
            err << "rerareraveded-cli check: unerwartetes Argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
    if (parsed.file.empty() || !haveRange) {
        err << "Aufruf: rerareraveded-cli check FILE (--month YYYY-MM | --year YYYY) [--law DE|AT] [--land CODE] "
               "[--rules ID,...] [--skip ID,...]\n";
        return std::nullopt;
    }
    // A Land names its law; Austria has no Länder holidays of its own here.
    if (parsed.land == "AT" && parsed.law == WorkingTimeLaw::Germany) {
        err << "rerareraveded-cli check: --land AT gehört zu --law AT\n";
        return std::nullopt;
    }
    if (parsed.land && parsed.land != "AT" && parsed.law == WorkingTimeLaw::Austria) {
        err << "rerareraveded-cli check: --land " << (parsed.land->empty() ? "DE" : *parsed.land)
            << " gehört zu --law DE\n";
        return std::nullopt;
    }
    // Without --law, the Land decides the law: "AT" means Austria, and any other Land means
    // Germany.
    if (parsed.land && !parsed.law)
        parsed.law = parsed.land == "AT" ? WorkingTimeLaw::Austria : WorkingTimeLaw::Germany;
    return parsed;
}

// The modulo keeps each field within its printed width, so the text fits the 16-byte buffer. For
// example, year 2024, month 3, day 5 becomes "2024-03-05".
std::string IsoDate(HolidayDate date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

Json FindingJson(const LawFinding& finding)
{
    const LawRuleInfo& info = InfoOf(finding.rule);
    Json json{{"date", IsoDate(finding.date)},
              {"rule", info.id},
              {"paragraph", info.paragraph},
              {"text", LawFindingText(finding)}};
    const LawFigures& f = finding.figures;
    // Adds a key only when the figure is present, so each finding carries just the figures its
    // rule filled in.
    const auto figure = [&json](const char* name, const std::optional<int>& value) {
        if (value)
            json[name] = *value;
    };
    // What was recorded first, then what the law asks.
    figure("worked_minutes", f.workedMinutes);
    figure("break_minutes", f.breakMinutes);
    figure("rest_minutes", f.restMinutes);
    figure("average_minutes", f.averageMinutes);
    figure("weeks", f.weeks);
    figure("free_sundays", f.freeSundays);
    figure("required_minutes", f.requiredMinutes);
    figure("limit_minutes", f.limitMinutes);
    figure("required_free_sundays", f.requiredFreeSundays);
    return json;
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Exit codes: 2 means the arguments are wrong, 1 means the document could not be loaded.
    const std::optional<CheckArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    Document document;
    if (!LoadDocumentForCli(parsed->file, document, err))
        return 1;
    LawCheckChoice choice;
    choice.law = parsed->law;
    choice.land = parsed->land;
    // --rules starts from all rules off and switches on only the listed ones. Without it,
    // ruleEnabled keeps the value LawCheckChoice starts with.
    if (parsed->rules) {
        choice.ruleEnabled = {};
        if (!ReadRuleList(*parsed->rules, "--rules", choice.ruleEnabled, err))
            return 2;
    }
    // --skip is applied after --rules, so a rule named in both ends up disabled.
    if (parsed->skip) {
        std::array<bool, kLawRuleCount> skipped{};
        if (!ReadRuleList(*parsed->skip, "--skip", skipped, err))
            return 2;
        for (std::size_t r = 0; r < skipped.size(); ++r)
            choice.ruleEnabled[r] = choice.ruleEnabled[r] && !skipped[r];
    }
    const HolidayDate first = parsed->range.First();
    const HolidayDate last = parsed->range.Last();
    // Resolved with the settings of the range's last month. For --year 2024 that is December 2024,
    // for --month 2024-03 it is March.
    const ResolvedLawCheck resolved = ResolveLawCheck(choice, document.settings, last.year, last.month);
    Json findings = Json::array();
    // Findings keep the order in which CheckWorkingTimeLaw returns them.
    for (const LawFinding& finding : CheckWorkingTimeLaw(document.store, resolved.settings, resolved.law, first, last))
        findings.push_back(FindingJson(finding));
    // The Land as --land names it: "DE" the nationwide days.
    const std::string land = resolved.law == WorkingTimeLaw::Austria ? "AT"
                             : resolved.land.empty()                 ? "DE"
                                                                     : resolved.land;
    Json rules = Json::array();
    // Lists only the rules of the resolved law that are still enabled. A rule enabled for the
    // other law is left out.
    for (const LawRuleInfo& info : LawRules())
        if (info.law == resolved.law && choice.ruleEnabled[static_cast<std::size_t>(info.rule)])
            rules.push_back(info.id);
    out << Json{{"law", resolved.law == WorkingTimeLaw::Austria ? "AT" : "DE"},
                {"land", land},
                {"rules", std::move(rules)},
                {"from", IsoDate(first)},
                {"to", IsoDate(last)},
                {"findings", std::move(findings)}}
               .dump(2)
        << "\n";
    return 0;
}

// A namespace-scope object, so the command is added to CliCommands() during static initialisation,
// before main runs.
const CliCommandRegistrar kCheck{
    {"check", "check FILE (--month YYYY-MM | --year YYYY) [--law DE|AT] [--land CODE] [--rules ID,...] [--skip ID,...]",
     RunCheck}};

}  // namespace
