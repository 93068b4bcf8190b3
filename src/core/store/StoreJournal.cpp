#include "store/StoreJournal.h"

#include "store/TimeStore.h"

#include <algorithm>
#include <cassert>
#include <utility>

void StoreJournal::Start()
{
    assert(!m_active);
    m_active = true;
    m_changes.clear();
}

void StoreJournal::Note(const TimeStore& store, const CellAddress& at)
{
    if (!m_active)
        return;
    // The first write of an action holds the value to go back to.
    for (const CellChange& change : m_changes)
        if (change.at == at)
            return;
    m_changes.push_back(CellChange{at, ReadCell(store, at), {}});
}

std::vector<CellChange> StoreJournal::Finish(const TimeStore& store)
{
    assert(m_active);
    m_active = false;
    for (CellChange& change : m_changes)
        change.after = ReadCell(store, change.at);
    std::erase_if(m_changes,
                  [](const CellChange& change) { return SameCellValue(change.at, change.before, change.after); });
    return std::exchange(m_changes, {});
}
