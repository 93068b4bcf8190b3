/*
 * Runs the `export` sub-command: it writes the time sheet's months in a range to a CSV or XLSX
 * file. ParseArgs requires a file, a --month or --year range, and an --out path ending in .csv or
 * .xlsx. RunExport loads the document and builds the spreadsheet bytes, with the kind chosen by
 * SpreadsheetKindOf from the --out name, then saves them with SaveExportFile. Exit status is 2 for
 * bad arguments and 1 for a load, build or write failure.
 */
#include "cli/Command.h"

#include "cli/LoadDocument.h"
#include "cli/MonthRange.h"
#include "persistence/ExportFile.h"
#include "sheet/SpreadsheetExport.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

struct ExportArgs {
    std::string file;
    std::string out;
    MonthRange range;
};

std::optional<ExportArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    ExportArgs parsed;
    bool haveRange = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((arg == "--month" || arg == "--year") && hasValue && !haveRange) {
            if (!ReadMonthRange(args, i, "export", err, parsed.range))
                return std::nullopt;
            haveRange = true;
        } else if (arg == "--out" && hasValue && parsed.out.empty()) {
            parsed.out = args[++i];
        } else if (parsed.file.empty() && !arg.starts_with("--")) {
            parsed.file = arg;
        } else {
            err << "rerareraveded-cli export: unerwartetes Argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
    // All three of the file, the range and --out are required. Any one missing prints the usage
    // line.
    if (parsed.file.empty() || !haveRange || parsed.out.empty()) {
        err << "Aufruf: rerareraveded-cli export FILE (--month YYYY-MM | --year YYYY) --out X.csv|X.xlsx\n";
        return std::nullopt;
    }
    // The ending says what is written; any other would get CSV under a false name.
    const auto endsWith = [&out = parsed.out](std::string_view ending) {
        // The name must be longer than the ending, so ".csv" alone is refused. Only the file's
        // characters are lowercased, which means "X.CSV" and "X.Xlsx" are accepted.
        return out.size() > ending.size() &&
               std::equal(ending.begin(), ending.end(), out.end() - static_cast<std::ptrdiff_t>(ending.size()),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!endsWith(".csv") && !endsWith(".xlsx")) {
        err << "rerareraveded-cli export: '" << parsed.out << "' endet nicht auf .csv oder .xlsx\n";
        return std::nullopt;
    }
    return parsed;
}

int RunExport(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err)
{
    const std::optional<ExportArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    Document document;
    if (!LoadDocumentForCli(parsed->file, document, err))
        return 1;
    const MonthRange& range = parsed->range;
    std::string error;
    // Year and months come from the MonthRange. For --month, first and last month are the same;
    // for --year they are 1 and 12.
    const std::string bytes = SpreadsheetBytes(SpreadsheetKindOf(parsed->out), document.store, document.settings,
                                               range.year, range.firstMonth, range.lastMonth, error);
    // Empty bytes mean SpreadsheetBytes failed, and `error` then holds the reason.
    if (bytes.empty()) {
        err << "rerareraveded-cli export: " << error << "\n";
        return 1;
    }
    // The file is written only after the bytes were built, so a failed build leaves --out
    // untouched.
    const WriteResult written = SaveExportFile(parsed->out, bytes);
    if (!written.ok) {
        err << written.message << "\n";
        return 1;
    }
    return 0;
}

const CliCommandRegistrar kExport{
    {"export", "export FILE (--month YYYY-MM | --year YYYY) --out X.csv|X.xlsx", RunExport}};

}  // namespace
