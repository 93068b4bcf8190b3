/*
 * Merges two versions of a time document against their common bases, cell by cell and then
 * settings and printer codes. Merger walks every month from kFirstYear to kLastYear. It merges
 * each row's cells when any version holds the month, and always merges the month's carry-over.
 * Values that differ go to detail::Settle, whose answer decides whether theirs is written, mine is
 * kept, or a MergeConflict is built. Everything collects in m_result: writes over mine, conflicts,
 * and `printer` with `theirsPrinter`. ResolveConflicts later reads these to apply the choices for
 * theirs, and ApplyCellWrites replays the writes onto a store in order.
 */
#include "merge/DocumentMerge.h"

#include "merge/detail/Settle.h"
#include "sheet/CellTexts.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// Indexed by column number in MergeCell, so the order must follow the column constants, and every
// column merged must be below 9.
constexpr std::array<std::string_view, 9> kFieldNames = {"von1", "bis1",   "von2",   "bis2",      "von3",
                                                         "bis3", "ticket", "remark", "carry_over"};

// Equal as the file keeps them: an unset cell is empty whatever it still
// holds, and the row's shown flag is merged apart.
bool SameValue(int column, const CellValue& a, const CellValue& b)
{
    // Time cells compare by isSet, then code and time byte for byte; the row's shown flag is left
    // out here because MergeCell merges it separately.
    if (column < kTimeColumns) {
        if (a.time.isSet != b.time.isSet)
            return false;
        // Two unset time cells are equal even when their leftover code and time differ.
        return a.time.isSet == 0 ||
               (a.time.code == b.time.code && std::memcmp(&a.time.time, &b.time.time, sizeof a.time.time) == 0);
    }
    // Text columns are equal when both are unset, or when both are set with equal text.
    if (column == kTicketColumn || column == kRemarkColumn)
        return a.isSet == b.isSet && (a.isSet == 0 || a.text == b.text);
    // Every other column (the carry-over) compares its hours byte for byte, with no isSet check.
    return std::memcmp(&a.hours, &b.hours, sizeof a.hours) == 0;
}

// Renders a value for a conflict's display as UTF-8, with text cells converted from Windows-1252
// and an unset text cell shown empty.
std::string ValueText(int column, const CellValue& value, const RegionalFormat& format)
{
    if (column < kTimeColumns)
        return TimeCellText(value.time, format);
    if (column == kTicketColumn || column == kRemarkColumn)
        return value.isSet != 0 ? Win1252ToUtf8(value.text) : "";
    return FormatHoursMinutes(value.hours);
}

class Merger {
public:
    Merger(std::span<const DocumentParts> bases, const DocumentParts& mine, const DocumentParts& theirs,
           const RegionalFormat& format, const std::function<void(MergeConflict&&)>& cellConflicts)
        : m_bases(bases), m_mine(mine), m_theirs(theirs), m_format(format), m_cellConflicts(cellConflicts)
    {
    }

    // The order of steps fixes the order of `conflicts`: each month's cells, then its carry-over,
    // then the settings, then the printer.
    DocumentMerge Run()
    {
        // 1. cells and carry-over, month by month; 2. settings; 3. printer codes.
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            for (int month = 1; month <= 12; ++month) {
                if (AnyMonth(year, month))
                    MergeMonthCells(year, month);
                // The carry-over is merged even for months no version holds; row 0 only fills the
                // address, and `shown` is false because the shown flag lives in column 1.
                MergeCell({year, month, 0, kCarryOverColumn}, false);
            }
        }
        std::vector<const SettingsVersions*> baseSettings;
        for (const DocumentParts& base : m_bases)
            baseSettings.push_back(&base.settings);
        m_result.settings = MergeSettingsVersions(baseSettings, m_mine.settings, m_theirs.settings, m_format);
        for (MergeConflict& conflict : m_result.settings.conflicts)
            m_result.conflicts.push_back(conflict);
        // Both start as mine. `theirsPrinter` then takes theirs' code wherever it settles to
        // theirs or conflicts, so ResolveConflicts can copy it over later.
        m_result.printer = m_mine.printer;
        m_result.theirsPrinter = m_mine.printer;
        MergePrinterCode("printer.paperSize", &PrinterCodes::paperSize);
        MergePrinterCode("printer.orientation", &PrinterCodes::orientation);
        return std::move(m_result);
    }

private:
    // Months that no version holds are skipped, since there is nothing in them to merge.
    bool AnyMonth(int year, int month) const
    {
        if (m_mine.store.Month(year, month) || m_theirs.store.Month(year, month))
            return true;
        for (const DocumentParts& base : m_bases)
            if (base.store.Month(year, month))
                return true;
        return false;
    }

    void MergeMonthCells(int year, int month)
    {
        // The merged flag is read from cell 1 of each side, where the row's flag is kept.
        for (int row = 0; row < kRowCount; ++row) {
            // An extra row either side shows stays shown: what is in it counts.
            const bool shown = m_mine.store.Data(year, month, row, 1).rowShown != 0 ||
                               m_theirs.store.Data(year, month, row, 1).rowShown != 0;
            for (int column = 0; column <= kRemarkColumn; ++column)
                MergeCell({year, month, row, column}, shown);
        }
    }

    // `shown`: the merged row's flag, kept by its cell 1.
    void MergeCell(const CellAddress& at, bool shown)
    {
        // Both sides get the merged flag before comparing, so a write of either side carries it.
        // Example: mine hides row 3 and theirs shows it, so `shown` is true; mine's flag was 0, so
        // showChanges is true and mine is written with flag 1, even if the values match.
        CellValue mine = ReadCell(m_mine.store, at);
        CellValue theirs = ReadCell(m_theirs.store, at);
        const bool holdsShown = at.column == 1;
        const bool showChanges = holdsShown && (mine.time.rowShown != 0) != shown;
        if (holdsShown) {
            mine.time.rowShown = shown ? 1 : 0;
            theirs.time.rowShown = mine.time.rowShown;
        }
        if (SameValue(at.column, mine, theirs)) {
            if (showChanges)
                m_result.writes.push_back({at, mine});
            return;
        }
        // Settle reads each base's cell only through the lambda, and gets the column-aware
        // equality.
        const std::optional<MergeSide> side = detail::Settle(
            m_bases.size(), [&](std::size_t i) { return ReadCell(m_bases[i].store, at); }, mine, theirs,
            [&](const CellValue& a, const CellValue& b) { return SameValue(at.column, a, b); });
        // Theirs' value is written with the merged flag already set.
        if (side == MergeSide::Theirs) {
            m_result.writes.push_back({at, theirs});
            return;
        }
        // When the result is mine or a conflict, mine needs a write only to change its flag.
        if (showChanges)
            m_result.writes.push_back({at, mine});
        if (side == MergeSide::Mine)
            return;
        // Only the front (newest) base is shown as the conflict's base text.
        MergeConflict conflict;
        conflict.at = at;
        conflict.field = std::string(kFieldNames[static_cast<std::size_t>(at.column)]);
        if (!m_bases.empty())
            conflict.base = ValueText(at.column, ReadCell(m_bases.front().store, at), m_format);
        conflict.mine = ValueText(at.column, mine, m_format);
        conflict.theirs = ValueText(at.column, theirs, m_format);
        conflict.mineValue = std::move(mine);
        conflict.theirsValue = std::move(theirs);
        // With a callback, the conflicts of cells and carry-overs stream out and never enter
        // m_result.conflicts.
        if (m_cellConflicts)
            m_cellConflicts(std::move(conflict));
        else
            m_result.conflicts.push_back(std::move(conflict));
    }

    // The member pointer lets one routine serve both printer codes.
    void MergePrinterCode(const char* name, std::int32_t PrinterCodes::*code)
    {
        const std::int32_t mine = m_mine.printer.*code;
        const std::int32_t theirs = m_theirs.printer.*code;
        if (mine == theirs)
            return;
        const std::optional<MergeSide> side = detail::Settle(
            m_bases.size(), [&](std::size_t i) { return m_bases[i].printer.*code; }, mine, theirs,
            [](std::int32_t a, std::int32_t b) { return a == b; });
        // Settled to mine: both `printer` and `theirsPrinter` keep mine's code.
        if (side == MergeSide::Mine)
            return;
        // Set for both the theirs and the conflict outcome, so a later choice of theirs has the
        // value to copy.
        m_result.theirsPrinter.*code = theirs;
        if (side == MergeSide::Theirs) {
            m_result.printer.*code = theirs;
            return;
        }
        MergeConflict conflict;
        conflict.field = name;
        if (!m_bases.empty())
            conflict.base = std::to_string(m_bases.front().printer.*code);
        conflict.mine = std::to_string(mine);
        conflict.theirs = std::to_string(theirs);
        m_result.conflicts.push_back(std::move(conflict));
    }

    std::span<const DocumentParts> m_bases;
    const DocumentParts& m_mine;
    const DocumentParts& m_theirs;
    const RegionalFormat& m_format;
    const std::function<void(MergeConflict&&)>& m_cellConflicts;
    DocumentMerge m_result;
};

}  // namespace

// Merger holds references to the arguments, so it lives only for this call.
DocumentMerge MergeDocuments(std::span<const DocumentParts> bases, const DocumentParts& mine,
                             const DocumentParts& theirs, const RegionalFormat& format,
                             const std::function<void(MergeConflict&&)>& cellConflicts)
{
    return Merger(bases, mine, theirs, format, cellConflicts).Run();
}

// choices[i] answers conflicts[i], and extra choices are ignored. A choice of mine changes
// nothing, because the merge already holds mine. Conflicts sent to a callback are not in
// `conflicts`, so no choice here reaches them.
void ResolveConflicts(DocumentMerge& merge, std::span<const MergeSide> choices)
{
    for (std::size_t i = 0; i < merge.conflicts.size() && i < choices.size(); ++i) {
        const MergeConflict& conflict = merge.conflicts[i];
        if (choices[i] != MergeSide::Theirs)
            continue;
        // A cell chosen as theirs is added after any earlier write to that cell, so the in-order
        // replay ends on theirs. theirsValue already carries the merged shown flag.
        if (conflict.at)
            merge.writes.push_back({*conflict.at, conflict.theirsValue});
        else if (conflict.field == "printer.paperSize")
            merge.printer.paperSize = merge.theirsPrinter.paperSize;
        else if (conflict.field == "printer.orientation")
            merge.printer.orientation = merge.theirsPrinter.orientation;
        else
            merge.settings.Choose(conflict, MergeSide::Theirs);
    }
}

// Writes are applied in order, so a later write to the same cell wins.
void ApplyCellWrites(const DocumentMerge& merge, TimeStore& store)
{
    for (const CellWrite& write : merge.writes)
        WriteCell(store, write.at, write.value);
}
