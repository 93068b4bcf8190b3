#include "cli/Command.h"
#include "cli/MonthRange.h"

#include "cli/LoadDocument.h"
#include "sheet/YearOverview.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <ostream>

namespace {

using Json = nlohmann::ordered_json;

struct YearArgs {
    std::string file;
    int year = 0;
};

std::optional<YearArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    YearArgs parsed;
    bool haveYear = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--year" && i + 1 < args.size() && !haveYear) {
            MonthRange year;
            if (!ReadMonthRange(args, i, "year", err, year))
                return std::nullopt;
            parsed.year = year.year;
            haveYear = true;
        } else if (parsed.file.empty() && !args[i].starts_with("--")) {
            parsed.file = args[i];
        } else {
            err << "rerareraveded-cli year: unerwartetes Argument '" << args[i] << "'\n";
            return std::nullopt;
        }
    }
    if (parsed.file.empty() || !haveYear) {
        err << "Aufruf: rerareraveded-cli year FILE --year YYYY\n";
        return std::nullopt;
    }
    return parsed;
}

int RunYear(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<YearArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    Document document;
    if (!LoadDocumentForCli(parsed->file, document, err))
        return 1;
    const YearOverview overview =
        ComputeYear(document.store, document.settings, parsed->year, RegionalFormat::German());
    Json months = Json::array();
    for (const YearLine& line : overview.months)
        months.push_back({{"month", line.month},
                          {"time_days", line.time},
                          {"amount", line.amount},
                          {"overtime_days", line.overtime},
                          {"overtime_account_days", line.overtimeAccount},
                          {"vacation_month", line.vacationMonth},
                          {"vacation_left", line.vacationLeft},
                          {"sick_days", line.sickDays},
                          {"free_days", line.freeDays},
                          {"remark_sum", line.remarkSum},
                          {"night_days", line.nightTime}});
    out << Json{{"year", overview.year}, {"months", std::move(months)}}.dump(2) << "\n";
    return 0;
}

const CliCommandRegistrar kYear{{"year", "year FILE --year YYYY", RunYear}};

}  // namespace
