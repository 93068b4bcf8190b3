// Three versions of a document made from the fuzzer's bytes, then merged:
// base, mine and theirs start empty, and each 6-byte step sets or clears one
// cell (a time with its code, a ticket, a remark, a carry-over) on the sides
// its first byte names. The merge must take what one side alone changed,
// keep what both agree on, and ask only where both differ.
//
//   byte 0  bits 0-2: base, mine, theirs; bits 3-4: which month of three
//   byte 1  the month's row (times 310/256)
//   byte 2  column 0-7, or 8 and up: the month's carry-over
//   byte 3  0 clears; else the value (a time of day, a code, a text)
//   byte 4-5 the code of a time, the second character of a text

#include "merge/DocumentMerge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2026;

struct Version {
    SettingsVersions settings;
    TimeStore store;
    PrinterCodes printer;
    DocumentParts Parts() const { return {settings, store, printer}; }
};

void Apply(TimeStore& store, const std::uint8_t* step)
{
    const int month = 1 + (step[0] >> 3 & 3) % 3;
    const int row = step[1] * kRowCount / 256;
    const int column = step[2];
    const std::uint8_t value = step[3];
    if (column > kRemarkColumn) {
        store.SetCarryOverHours(kYear, month, value == 0 ? 0.0 : value / 4.0 - 20);
        return;
    }
    if (column >= 6) {
        TextCell& text =
            column == kRemarkColumn ? store.MutableRemark(kYear, month, row) : store.MutableTicket(kYear, month, row);
        if (value == 0) {
            text = TextCell{};
            return;
        }
        const char bytes[2] = {static_cast<char>(value), static_cast<char>(step[5])};
        text.isSet = 1;
        text.SetText(std::string_view(bytes, step[5] == 0 ? 1 : 2));
        return;
    }
    TimeCell& cell = store.MutableData(kYear, month, row, column);
    cell = value == 0 ? TimeCell{} : TimeCell{value / 256.0, cell.rowShown, 1, step[4] % 8};
}

bool Same(const Version& a, const Version& b)
{
    return a.store == b.store;
}

// Merges and settles every conflict to `side`.
TimeStore Merged(const Version& base, const Version& mine, const Version& theirs, MergeSide side,
                 std::size_t& conflicts)
{
    const DocumentParts bases[] = {base.Parts()};
    DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());
    conflicts = merge.conflicts.size();
    ResolveConflicts(merge, std::vector<MergeSide>(conflicts, side));
    TimeStore result = mine.store;
    ApplyCellWrites(merge, result);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 6 * 512)
        return 0;
    Version base;
    Version mine;
    Version theirs;
    for (std::size_t at = 0; at + 6 <= size; at += 6) {
        const std::uint8_t* step = data + at;
        if (step[0] & 1)
            Apply(base.store, step);
        if (step[0] & 2)
            Apply(mine.store, step);
        if (step[0] & 4)
            Apply(theirs.store, step);
    }
    std::size_t conflicts = 0;
    // One side unchanged: the other one is the result, without a question.
    if (Merged(base, base, theirs, MergeSide::Mine, conflicts) != theirs.store || conflicts != 0)
        std::abort();
    if (Merged(base, mine, base, MergeSide::Theirs, conflicts) != mine.store || conflicts != 0)
        std::abort();
    if (Merged(base, mine, mine, MergeSide::Theirs, conflicts) != mine.store || conflicts != 0)
        std::abort();
    // Settled to one side, a conflict gives that side's value; with every
    // conflict settled to theirs, what theirs changed is all there.
    const TimeStore toMine = Merged(base, mine, theirs, MergeSide::Mine, conflicts);
    const TimeStore toTheirs = Merged(base, mine, theirs, MergeSide::Theirs, conflicts);
    if (Same(mine, theirs) && !(toMine == mine.store))
        std::abort();
    if (Same(base, mine) && !(toTheirs == theirs.store))
        std::abort();
    return 0;
}
