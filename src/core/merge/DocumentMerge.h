#pragma once

#include "merge/MergeConflict.h"
#include "merge/SettingsVersionsMerge.h"
#include "settings/SettingsVersions.h"
#include "store/CellChange.h"
#include "store/TimeStore.h"
#include "text/RegionalFormat.h"

#include <functional>
#include <span>
#include <vector>

// One version of a document, as a merge reads it.
struct DocumentParts {
    const SettingsVersions& settings;
    const TimeStore& store;
    const PrinterCodes& printer;
};

struct CellWrite {
    CellAddress at;
    CellValue value;
};

// Mine and theirs joined: what to write over mine, and what is left to choose.
struct DocumentMerge {
    // The cells whose merged value is not mine's, in order; a conflict's
    // cell keeps mine's value until it is chosen otherwise.
    std::vector<CellWrite> writes;
    SettingsVersionsMerge settings;
    PrinterCodes printer;
    PrinterCodes theirsPrinter;
    // Cells by month, row and column, the carry-over after its month's cells,
    // then the settings.
    std::vector<MergeConflict> conflicts;
};

// Merges cell by cell (each time cell with its code, "Ticket",
// "Bemerkungen", each month's carry-over), then the settings and the printer
// codes: a value only one side changed takes that side's; one both changed
// to the same value is taken; one both changed differently is a conflict.
// An extra row shown on either side stays shown. `bases` are earlier
// versions both came from, newest first; see detail::Settle for more than
// one. Without a base every difference is a conflict.
//
// `cellConflicts`, when given, receives each conflict of a cell or a
// carry-over as it is found instead of `conflicts`, which then keeps only
// those of the settings and the printer: a merge with very many conflicts
// need not hold them all.
DocumentMerge MergeDocuments(std::span<const DocumentParts> bases, const DocumentParts& mine,
                             const DocumentParts& theirs, const RegionalFormat& format,
                             const std::function<void(MergeConflict&&)>& cellConflicts = {});

// Settles each conflict to the side chosen for it (`choices` parallel to
// the conflicts; missing ones stay mine).
void ResolveConflicts(DocumentMerge& merge, std::span<const MergeSide> choices);

// Mine's store becomes the merged one: every write in order.
void ApplyCellWrites(const DocumentMerge& merge, TimeStore& store);
