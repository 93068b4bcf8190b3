#pragma once

#include "store/CellChange.h"

#include <vector>

class TimeStore;

// Collects the cells a store hands out for writing while it is active, each
// with its value from before the first write, so that one user action can be
// taken back exactly. The store tells it (TimeStore::SetJournal).
class StoreJournal {
public:
    bool Active() const { return m_active; }
    void Start();
    // Called by the store before it hands out the cell at `at` for writing.
    void Note(const TimeStore& store, const CellAddress& at);
    // Stops collecting; the cells whose value changed, before and after.
    std::vector<CellChange> Finish(const TimeStore& store);

private:
    bool m_active = false;
    std::vector<CellChange> m_changes;
};
