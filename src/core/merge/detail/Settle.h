#pragma once

#include "merge/MergeConflict.h"

#include <cstddef>
#include <optional>

namespace detail {

// Where a value goes that mine and theirs hold differently: to theirs when
// every base holds mine's value (only theirs changed it), to mine when every
// base holds theirs'. Otherwise, and without any base, it is a conflict
// (nullopt). More than one base: a cell is settled only when all agree, so a
// base newer than the true common version cannot quietly undo a change.
template <typename Value, typename BaseValue, typename Equal>
std::optional<MergeSide> Settle(std::size_t baseCount, BaseValue baseValue, const Value& mine, const Value& theirs,
                                Equal equal)
{
    if (baseCount == 0)
        return std::nullopt;
    bool allMine = true;
    bool allTheirs = true;
    for (std::size_t i = 0; i < baseCount && (allMine || allTheirs); ++i) {
        const Value base = baseValue(i);
        allMine = allMine && equal(base, mine);
        allTheirs = allTheirs && equal(base, theirs);
    }
    if (allMine)
        return MergeSide::Theirs;
    if (allTheirs)
        return MergeSide::Mine;
    return std::nullopt;
}

}  // namespace detail
