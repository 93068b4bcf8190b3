#pragma once

#include "settings/SettingsVersions.h"
#include "store/CellChange.h"
#include "store/StoreJournal.h"
#include "store/TimeStore.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where a step was made, to show it again: the month picker's date, the page,
// and the current cell (column 0..7, store row 0..309).
struct UndoPlace {
    int year = 0;
    int month = 0;
    int day = 0;
    int page = 1;
    int column = 0;
    int row = 0;
};

// A whole document as a step keeps it ("Neu", "Öffnen..."): the store, moved
// and so as sparse as it was, the settings, the printer's codes, the file name.
struct DocumentState {
    TimeStore store;
    SettingsVersions settings;
    PrinterCodes printer;
    std::string fileName;
};

// The live document a whole-document step trades places with.
struct DocumentRefs {
    TimeStore& store;
    SettingsVersions& settings;
    PrinterCodes& printer;
    std::string& fileName;
};

// A step taken back or done again: where it was made, and whether it was a
// whole document.
struct UndoneStep {
    UndoPlace place;
    bool document = false;
};

// The steps of undo and redo. A step is what one user action wrote to the
// store (recorded through the store's journal, so every path is caught), or a
// whole document. A new step drops the steps undone before it. The newest
// kMaxSteps steps stay, fewer only when kept documents pass kMaxBytes.
class UndoHistory {
public:
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    // `maxBytes`: the memory kept documents may take (tests make it small).
    explicit UndoHistory(std::size_t maxBytes = kMaxBytes) : m_maxBytes(maxBytes) {}
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // From now on the writes to `store` inside a step are recorded.
    void Attach(TimeStore& store) { store.SetJournal(&m_journal); }

    // Opens a step made at `place`, or joins the open one: steps nest, and
    // the outermost End closes it.
    void Begin(const UndoPlace& place);
    // Names the open step for the menu ("Eingabe 08:30"); the first name
    // stays. Nothing when no step is open.
    void Name(std::string name);
    // Closes one level. True when this closed a step that changed the store
    // and so was added; false, and nothing done, when no step is open.
    bool End(const TimeStore& store);
    bool IsOpen() const { return m_depth > 0; }

    // Adds a step that takes back a whole document: `before` is what it was.
    // False, and nothing added, inside an open step: a whole document cannot
    // be part of one.
    bool AddDocument(std::string name, const UndoPlace& place, DocumentState&& before);

    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    // Names of the steps Undo and Redo would take; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;

    // Takes back the newest done step in `doc`; nullopt when there is none
    // or a step is open.
    std::optional<UndoneStep> Undo(DocumentRefs doc);
    // Does the newest undone step again; nullopt when there is none or a
    // step is open.
    std::optional<UndoneStep> Redo(DocumentRefs doc);

    std::size_t StepCount() const { return m_steps.size(); }
    // Bytes held by the steps, kept documents included (roughly).
    std::size_t MemoryBytes() const { return m_bytes; }

private:
    struct Step {
        std::string name;
        UndoPlace place;
        std::vector<CellChange> changes;
        std::unique_ptr<DocumentState> document;  // the other document, when it is one
        std::size_t bytes = 0;
    };

    void Add(Step step);
    static void Measure(Step& step);
    // A document step trades its document with the live one, both ways.
    void Trade(Step& step, DocumentRefs doc);

    StoreJournal m_journal;
    int m_depth = 0;
    std::string m_openName;
    UndoPlace m_openPlace;
    std::deque<Step> m_steps;
    std::size_t m_done = 0;  // steps [0, m_done) are done, the rest undone
    std::size_t m_bytes = 0;
    std::size_t m_maxBytes;
};
