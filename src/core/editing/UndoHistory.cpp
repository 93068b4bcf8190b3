#include "editing/UndoHistory.h"

#include <utility>

void UndoHistory::Begin(const UndoPlace& place)
{
    if (m_depth++ > 0)
        return;
    m_openName.clear();
    m_openPlace = place;
    m_openSettings.reset();
    m_openEffects.clear();
    m_journal.Start();
}

void UndoHistory::Name(std::string name)
{
    if (m_depth > 0 && m_openName.empty())
        m_openName = std::move(name);
}

void UndoHistory::KeepSettings(const SettingsVersions& settings, const PrinterCodes& printer)
{
    if (m_depth > 0 && !m_openSettings)
        m_openSettings = std::make_unique<SettingsState>(SettingsState{settings, printer});
}

void UndoHistory::AddSideEffect(std::unique_ptr<UndoSideEffect> effect)
{
    if (m_depth > 0 && effect)
        m_openEffects.push_back(std::move(effect));
}

bool UndoHistory::End(const TimeStore& store, const SettingsVersions& settings, const PrinterCodes& printer)
{
    if (m_depth == 0 || --m_depth > 0)
        return false;
    std::vector<CellChange> changes = m_journal.Finish(store);
    std::unique_ptr<SettingsState> before = std::move(m_openSettings);
    if (before && before->settings == settings && before->printer == printer)
        before.reset();
    std::vector<std::unique_ptr<UndoSideEffect>> effects = std::move(m_openEffects);
    m_openEffects.clear();
    // Side effects alone make no step: there is nothing in the document to take back.
    if (changes.empty() && !before)
        return false;
    Step step;
    step.name = m_openName.empty() ? std::string("Änderung") : std::move(m_openName);
    step.place = m_openPlace;
    step.changes = std::move(changes);
    step.settings = std::move(before);
    step.effects = std::move(effects);
    Add(std::move(step));
    return true;
}

bool UndoHistory::ReopenNewest()
{
    if (m_depth > 0 || m_steps.empty() || m_done != m_steps.size())
        return false;
    Step& newest = m_steps.back();
    if (!newest.settings || newest.document || !newest.changes.empty() || !newest.effects.empty())
        return false;
    m_depth = 1;
    m_openName.clear();
    m_openPlace = newest.place;
    m_openSettings = std::move(newest.settings);
    m_openEffects.clear();
    m_journal.Start();
    m_bytes -= newest.bytes;
    m_steps.pop_back();
    --m_done;
    return true;
}

bool UndoHistory::AddDocument(std::string name, const UndoPlace& place, DocumentState&& before,
                              std::unique_ptr<UndoSideEffect> effect)
{
    if (m_depth > 0)
        return false;
    Step step;
    step.name = std::move(name);
    step.place = place;
    step.document = std::make_unique<DocumentState>(std::move(before));
    if (effect)
        step.effects.push_back(std::move(effect));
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
    if (step.settings)
        bytes += sizeof(SettingsState) + step.settings->settings.Count() * sizeof(Settings);
    for (const std::unique_ptr<UndoSideEffect>& effect : step.effects)
        bytes += effect->Bytes();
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
    ++m_added;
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
    if (step.document) {
        DocumentState& kept = *step.document;
        std::swap(doc.store, kept.store);
        std::swap(doc.settings, kept.settings);
        std::swap(doc.printer, kept.printer);
        std::swap(doc.fileName, kept.fileName);
    }
    if (step.settings) {
        std::swap(doc.settings, step.settings->settings);
        std::swap(doc.printer, step.settings->printer);
    }
    m_bytes -= step.bytes;
    Measure(step);
    m_bytes += step.bytes;
}

std::optional<UndoneStep> UndoHistory::Undo(DocumentRefs doc)
{
    if (m_depth > 0 || !CanUndo())
        return std::nullopt;
    Step& step = m_steps[--m_done];
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
        WriteCell(doc.store, it->at, it->before);
    for (auto it = step.effects.rbegin(); it != step.effects.rend(); ++it)
        (*it)->Undo();
    Trade(step, doc);
    return UndoneStep{step.place, step.document != nullptr, step.settings != nullptr, !step.changes.empty()};
}

std::optional<UndoneStep> UndoHistory::Redo(DocumentRefs doc)
{
    if (m_depth > 0 || !CanRedo())
        return std::nullopt;
    Step& step = m_steps[m_done++];
    for (const CellChange& change : step.changes)
        WriteCell(doc.store, change.at, change.after);
    for (const std::unique_ptr<UndoSideEffect>& effect : step.effects)
        effect->Redo();
    Trade(step, doc);
    return UndoneStep{step.place, step.document != nullptr, step.settings != nullptr, !step.changes.empty()};
}
