/*
 * Runs the `merge` sub-command: a three-way merge of the time-sheet files BASE, MINE and THEIRS
 * into OUT. The three are read in order, each later one over an earlier document, and then
 * MergeDocuments compares them. Conflicts stream out as one JSON object through ConflictPrinter
 * while the merge runs and after it ends. Without --prefer, any conflict stops the command with
 * exit 1 before OUT is written. With --prefer, all conflicts are settled for one side, the cell
 * writes go into MINE's store, and the result is saved to OUT.
 */
#include "cli/Command.h"

#include "cli/LoadDocument.h"
#include "merge/DocumentMerge.h"
#include "persistence/OptionsFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

namespace {

using Json = nlohmann::ordered_json;

// Shared by the usage message and the registration, so the two cannot differ.
constexpr const char* kUsage = "merge BASE MINE THEIRS --out OUT [--prefer mine|theirs]";

struct MergeArgs {
    std::string base;
    std::string mine;
    std::string theirs;
    std::string out;
    std::optional<MergeSide> prefer;
};

std::optional<MergeArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    MergeArgs parsed;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--out" && hasValue && parsed.out.empty()) {
            parsed.out = args[++i];
        } else if (arg == "--prefer" && hasValue && !parsed.prefer) {
            const std::string& value = args[++i];
            if (value != "mine" && value != "theirs") {
                err << "rerareraveded-cli merge: --prefer nimmt mine oder theirs, nicht '" << value << "'\n";
                return std::nullopt;
            }
            parsed.prefer = value == "mine" ? MergeSide::Mine : MergeSide::Theirs;
        } else if (!arg.starts_with("--") && files.size() < 3) {
            files.push_back(arg);
        } else {
            err << "rerareraveded-cli merge: unerwartetes Argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
    if (files.size() != 3 || parsed.out.empty()) {
        err << "Aufruf: rerareraveded-cli " << kUsage << "\n";
        return std::nullopt;
    }
    parsed.base = files[0];
    parsed.mine = files[1];
    parsed.theirs = files[2];
    return parsed;
}

// A conflict at a cell gets its month, plus a 1-based day and the row, where rows 0 to
// kRowsPerDay-1 belong to day 1. A carry-over cell gets the month only, and a settings conflict
// gets its version's month. "base" is JSON null when BASE had no value.
Json ConflictJson(const MergeConflict& conflict)
{
    Json entry = Json::object();
    if (conflict.at) {
        char month[16];
        std::snprintf(month, sizeof month, "%04d-%02d", conflict.at->year, conflict.at->month);
        entry["month"] = month;
        if (conflict.at->column != kCarryOverColumn) {
            entry["day"] = conflict.at->row / kRowsPerDay + 1;
            entry["row"] = conflict.at->row;
        }
    } else if (conflict.version) {
        char month[16];
        std::snprintf(month, sizeof month, "%04d-%02d", conflict.version->year, conflict.version->month);
        entry["month"] = month;
    }
    entry["field"] = conflict.field;
    entry["base"] = conflict.base ? Json(*conflict.base) : Json(nullptr);
    entry["mine"] = conflict.mine;
    entry["theirs"] = conflict.theirs;
    return entry;
}

// Prints the conflicts as one JSON object, {"conflicts": [...]}, each as it
// comes: a merge with very many keeps none of them. Nothing without any.
class ConflictPrinter {
public:
    // Writes each conflict as soon as it arrives, so nothing is kept in memory. `Finish` must be
    // called once after the last Print to close the object.
    explicit ConflictPrinter(std::ostream& out) : m_out(out) {}

    void Print(const MergeConflict& conflict)
    {
        // The first entry opens the object and the array; every later entry is preceded by a
        // comma.
        std::string entry = (m_count++ == 0 ? "{\n  \"conflicts\": [\n    " : ",\n    ");
        // Each line of the entry's own dump is indented by four more spaces, so it nests inside
        // the array.
        for (const char c : ConflictJson(conflict).dump(2)) {
            entry += c;
            if (c == '\n')
                entry += "    ";
        }
        m_out << entry;
    }

    void Finish()
    {
        // With no conflict nothing was opened, so nothing is closed and the output stays empty.
        if (m_count > 0)
            m_out << "\n  ]\n}\n";
    }

    std::size_t Count() const { return m_count; }

private:
    std::ostream& m_out;
    std::size_t m_count = 0;
};

// Joins MINE and THEIRS, both changed from BASE, cell by cell into OUT. An
// empty BASE (git's for a file both sides added) merges two-way. Conflicts
// are printed as JSON; without --prefer they leave OUT unwritten and exit 1.
int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<MergeArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    std::error_code error;
    // A file of size zero means there is no base. If the size cannot be read, for example because
    // the file is missing, the base is loaded anyway, so the load reports the error.
    const bool withBase = std::filesystem::file_size(parsed->base, error) != 0 || error;
    Document base;
    // Load failures exit with 2, keeping 1 for "conflicts found".
    if (withBase && !LoadDocumentForCli(parsed->base, base, err))
        return 2;
    // Both sides read over BASE: what an older or shorter file lacks is
    // unchanged on that side. Without BASE theirs reads over mine.
    const ReadOver overBase{base.settings, base.store, base.printer};
    Document mine;
    // MINE and THEIRS are each read over BASE, or THEIRS over MINE when there is no base, as the
    // comment above says.
    if (!LoadDocumentForCli(parsed->mine, mine, err, withBase ? &overBase : nullptr))
        return 2;
    const ReadOver overMine{mine.settings, mine.store, mine.printer};
    Document theirs;
    if (!LoadDocumentForCli(parsed->theirs, theirs, err, withBase ? &overBase : &overMine))
        return 2;

    // A side that has no printer codes borrows MINE's, or the defaults when MINE has none too.
    const PrinterCodes minePrinter = mine.printer.value_or(PrinterCodes{});
    std::vector<DocumentParts> bases;
    if (withBase)
        bases.push_back({base.settings, base.store, base.printer.value_or(minePrinter)});
    const PrinterCodes theirsPrinter = theirs.printer.value_or(minePrinter);
    ConflictPrinter printer(out);
    // The cells of conflicts theirs wins, with --prefer theirs.
    std::vector<CellWrite> theirsChosen;
    // Conflicts reported through this callback are printed at once. With --prefer theirs, the cell
    // and THEIRS's value are also kept, to be written after the merge.
    DocumentMerge merge =
        MergeDocuments(bases, {mine.settings, mine.store, minePrinter}, {theirs.settings, theirs.store, theirsPrinter},
                       RegionalFormat::German(), [&](MergeConflict&& conflict) {
                           printer.Print(conflict);
                           if (parsed->prefer == MergeSide::Theirs)
                               theirsChosen.push_back({*conflict.at, std::move(conflict.theirsValue)});
                       });
    // Conflicts held in the result are printed after the reported ones, into the same JSON array.
    for (const MergeConflict& conflict : merge.conflicts)
        printer.Print(conflict);
    printer.Finish();
    if (printer.Count() > 0) {
        if (!parsed->prefer)
            return 1;
        // Every held conflict is resolved for the same side, the one --prefer names.
        ResolveConflicts(merge, std::vector<MergeSide>(merge.conflicts.size(), *parsed->prefer));
    }
    // Writes go into MINE's store. The cells THEIRS won are written afterwards, so they overwrite
    // what ApplyCellWrites put there.
    ApplyCellWrites(merge, mine.store);
    for (const CellWrite& write : theirsChosen)
        WriteCell(mine.store, write.at, write.value);
    const WriteResult written = SaveDocumentFile(parsed->out, merge.settings.Merged(), mine.store, merge.printer);
    if (!written.ok) {
        err << "rerareraveded-cli: " << written.message << "\n";
        // A failed write also exits with 2, not 1.
        return 2;
    }
    return 0;
}

const CliCommandRegistrar registrar{{"merge", kUsage, RunMerge}};

}  // namespace
