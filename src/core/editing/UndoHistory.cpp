#include "editing/UndoHistory.h"

#include <utility>

void UndoHistory::Begin(const UndoPlace& place)
{
    if (m_depth++ > 0)
        return;
    m_openName.clear();
    m_openPlace = place;
    m_journal.Start();
}

void UndoHistory::Name(std::string name)
{
    if (m_depth > 0 && m_openName.empty())
        m_openName = std::move(name);
}

bool UndoHistory::End(const TimeStore& store)
{
    if (m_depth == 0 || --m_depth > 0)
        return false;
    std::vector<CellChange> changes = m_journal.Finish(store);
    if (changes.empty())
        return false;
    Step step;
    step.name = m_openName.empty() ? std::string("Änderung") : std::move(m_openName);
    step.place = m_openPlace;
    step.changes = std::move(changes);
    Add(std::move(step));
    return true;
}

bool UndoHistory::AddDocument(std::string name, const UndoPlace& place, DocumentState&& before)
{
    if (m_depth > 0)
        return false;
    Step step;
    step.name = std::move(name);
    step.place = place;
    step.document = std::make_unique<DocumentState>(std::move(before));
    Add(std::move(step));
    return true;
}

void UndoHistory::Measure(Step& step)
{
    std::size_t bytes = sizeof(Step) + step.name.capacity() + step.changes.capacity() * sizeof(CellChange);
    for (const CellChange& change : step.changes)
        bytes += change.before.text.capacity() + change.after.text.capacity();
    if (step.document)
        bytes += sizeof(DocumentState) + step.document->store.MemoryBytes();
    step.bytes = bytes;
}

void UndoHistory::Add(Step step)
{
    while (m_steps.size() > m_done) {
        m_bytes -= m_steps.back().bytes;
        m_steps.pop_back();
    }
    Measure(step);
    m_bytes += step.bytes;
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
    // The newest step always stays, however large.
    while (m_steps.size() > kMaxSteps || (m_bytes > m_maxBytes && m_steps.size() > 1)) {
        m_bytes -= m_steps.front().bytes;
        m_steps.pop_front();
        --m_done;
    }
}

std::string UndoHistory::UndoName() const
{
    return CanUndo() ? m_steps[m_done - 1].name : std::string();
}

std::string UndoHistory::RedoName() const
{
    return CanRedo() ? m_steps[m_done].name : std::string();
}

void UndoHistory::Trade(Step& step, DocumentRefs doc)
{
    DocumentState& kept = *step.document;
    std::swap(doc.store, kept.store);
    std::swap(doc.settings, kept.settings);
    std::swap(doc.printer, kept.printer);
    std::swap(doc.fileName, kept.fileName);
    m_bytes -= step.bytes;
    Measure(step);
    m_bytes += step.bytes;
}

std::optional<UndoneStep> UndoHistory::Undo(DocumentRefs doc)
{
    if (m_depth > 0 || !CanUndo())
        return std::nullopt;
    Step& step = m_steps[--m_done];
    if (step.document) {
        Trade(step, doc);
    } else {
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
            WriteCell(doc.store, it->at, it->before);
    }
    return UndoneStep{step.place, step.document != nullptr};
}

std::optional<UndoneStep> UndoHistory::Redo(DocumentRefs doc)
{
    if (m_depth > 0 || !CanRedo())
        return std::nullopt;
    Step& step = m_steps[m_done++];
    if (step.document) {
        Trade(step, doc);
    } else {
        for (const CellChange& change : step.changes)
            WriteCell(doc.store, change.at, change.after);
    }
    return UndoneStep{step.place, step.document != nullptr};
}
