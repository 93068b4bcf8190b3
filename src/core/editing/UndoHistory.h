#pragma once

#include "settings/SettingsVersions.h"
#include "store/CellChange.h"
#include "store/StoreJournal.h"
#include "store/TimeStore.h"

#include <cstddef>
#include <cstdint>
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

// The settings' versions and the printer's codes, as a step found or left them.
struct SettingsState {
    SettingsVersions settings;
    PrinterCodes printer;
};

// What a step changed outside the document (the version of its file a merge
// remembers as the base of the next one): taken back and done again with it.
class UndoSideEffect {
public:
    virtual ~UndoSideEffect() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Memory held, roughly.
    virtual std::size_t Bytes() const = 0;
};

// A step taken back or done again: where it was made, and whether it was a
// whole document, changed the settings or cells of the store.
struct UndoneStep {
    UndoPlace place;
    bool document = false;
    bool settings = false;
    bool cells = false;
};

// The steps of undo and redo. A step is what one user action wrote to the
// store (recorded through the store's journal, so every path is caught) and
// to the settings, or a whole document; either may carry side effects. A new step drops the steps undone before it. The
// newest kMaxSteps steps stay, fewer only when kept documents pass kMaxBytes.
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
    // Before the open step changes the settings or the printer's codes: the
    // first call keeps them as they were. Nothing when no step is open.
    void KeepSettings(const SettingsVersions& settings, const PrinterCodes& printer);
    // The open step also did `effect`. Nothing when no step is open.
    void AddSideEffect(std::unique_ptr<UndoSideEffect> effect);
    // Closes one level. True when this closed a step that changed the store
    // or the settings (compared with what KeepSettings kept), and so was
    // added with its side effects; false, and nothing done, when no step is
    // open or it changed nothing.
    bool End(const TimeStore& store, const SettingsVersions& settings, const PrinterCodes& printer);
    bool IsOpen() const { return m_depth > 0; }
    // How many steps were ever added: names the newest one.
    std::uint64_t AddedCount() const { return m_added; }
    // Opens the newest step again, to go on in it (a setting's box typed
    // into): the settings stay as it found them, the name is given anew.
    // False, and nothing done, when a step is open, the newest one is undone
    // or it changed more than the settings.
    bool ReopenNewest();

    // Adds a step that takes back a whole document: `before` is what it was.
    // False, and nothing added, inside an open step: a whole document cannot
    // be part of one.
    bool AddDocument(std::string name, const UndoPlace& place, DocumentState&& before,
                     std::unique_ptr<UndoSideEffect> effect = nullptr);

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
        std::unique_ptr<SettingsState> settings;  // the other settings, when it changed them
        std::vector<std::unique_ptr<UndoSideEffect>> effects;
        std::size_t bytes = 0;
    };

    void Add(Step step);
    static void Measure(Step& step);
    // A step trades its document or settings with the live ones, both ways.
    void Trade(Step& step, DocumentRefs doc);

    StoreJournal m_journal;
    int m_depth = 0;
    std::string m_openName;
    UndoPlace m_openPlace;
    std::unique_ptr<SettingsState> m_openSettings;  // as the open step found them
    std::vector<std::unique_ptr<UndoSideEffect>> m_openEffects;
    std::deque<Step> m_steps;
    std::size_t m_done = 0;  // steps [0, m_done) are done, the rest undone
    std::uint64_t m_added = 0;
    std::size_t m_bytes = 0;
    std::size_t m_maxBytes;
};
