#include "cli/Command.h"

#include "cli/LoadDocument.h"
#include "persistence/ExportFile.h"
#include "sheet/SpreadsheetExport.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace {

struct ExportArgs {
    std::string file;
    std::string out;
    int year = 0;
    int month = 0;  // 0: the whole year
};

// Digits only, the whole text, within [low, high].
bool ParseNumber(std::string_view text, int low, int high, int& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
           value <= high;
}

std::optional<ExportArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    ExportArgs parsed;
    bool haveRange = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((arg == "--month" || arg == "--year") && hasValue && !haveRange) {
            const std::string& value = args[++i];
            const bool ok = arg == "--year" ? ParseNumber(value, kFirstYear, kLastYear, parsed.year)
                                            : value.size() == 7 && value[4] == '-' &&
                                                  ParseNumber(std::string_view(value).substr(0, 4), kFirstYear,
                                                              kLastYear, parsed.year) &&
                                                  ParseNumber(std::string_view(value).substr(5), 1, 12, parsed.month);
            if (!ok) {
                err << "rerareraveded-cli export: '" << value << "' ist kein "
                    << (arg == "--year" ? "Jahr JJJJ" : "Monat JJJJ-MM") << " von " << kFirstYear << " bis "
                    << kLastYear << "\n";
                return std::nullopt;
            }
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
    if (parsed.file.empty() || !haveRange || parsed.out.empty()) {
        err << "Aufruf: rerareraveded-cli export FILE (--month YYYY-MM | --year YYYY) --out X.csv|X.xlsx\n";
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
    const int first = parsed->month == 0 ? 1 : parsed->month;
    const int last = parsed->month == 0 ? 12 : parsed->month;
    std::string error;
    const std::string bytes = SpreadsheetBytes(SpreadsheetKindOf(parsed->out), document.store, document.settings,
                                               parsed->year, first, last, error);
    if (bytes.empty()) {
        err << "rerareraveded-cli export: " << error << "\n";
        return 1;
    }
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
