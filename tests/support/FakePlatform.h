#pragma once

#include "app/Platform.h"
#include "merge/MergeConflict.h"
#include "support/RecordingCanvas.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A Platform for tests: records what the core asked of the outside world and
// answers from queues the test fills. Screen canvases are RecordingCanvases.
class FakePlatform : public Platform {
public:
    struct Question {
        std::string title;
        std::string text;
        MessageIcon icon = MessageIcon::Question;
        std::vector<std::string> buttons;  // of AskChoice: yes, no, cancel
    };
    struct Error {
        std::string title;
        std::string text;
    };

    // --- what the core did ----------------------------------------------------
    int beeps = 0;
    std::vector<Question> questions;
    std::vector<Error> errors;
    std::vector<CellRect> scrolledIntoView;
    std::vector<std::pair<int, int>> scrolledBy;
    int focusCount = 0;
    std::vector<std::pair<int, int>> rowMenus;
    std::vector<std::string> captions;
    bool unsavedShown = false;                       // the caption's mark of unsaved changes
    std::vector<std::pair<int, int>> paintBoxSizes;  // every ResizePaintBox
    std::vector<std::pair<int, int>> canvasSizes;    // every CreateScreenCanvas
    std::vector<RecordingCanvas> presented;          // every presented canvas, copied
    std::vector<std::pair<int, int>> carryOverAsked;
    struct Notice {
        std::string text;
        std::optional<NoticeButton> button;
    };
    std::map<std::string, Notice> notices;                   // shown now, by key
    int noticesShown = 0;                                    // every ShowNotice
    std::vector<std::vector<MergeConflict>> mergeConflicts;  // every merge dialog's lines
    std::vector<Answer> preferredAnswers;                    // of every AskChoice, in order

    // --- what the outside world answers ----------------------------------------
    std::deque<Answer> answers;                                       // empty: Yes
    std::deque<std::optional<std::pair<int, int>>> carryOverAnswers;  // empty: cancelled
    std::deque<std::optional<std::string>> openFileNames;             // empty: cancelled
    std::deque<std::optional<std::string>> saveFileNames;             // empty: cancelled
    std::deque<std::optional<std::vector<MergeSide>>> mergeChoices;   // empty: cancelled
    PrinterMetrics printer{4960, 7016, 600};                          // A4 portrait at 600 dpi
    int screenPixelsPerInch = 96;
    int charWidth = 6;  // metrics of the screen canvases
    int lineHeight = 13;
    CalendarDate today{2024, 3, 15};
    int minuteOfDay = 8 * 60;  // Now() is today at this minute
    bool viewScrolls = true;   // false: the view is at the end of its range

    const std::string& LastCaption() const;
    // Runs what was posted from other threads, in order; answers how many.
    int RunPosted();
    // The last presented page; fails the test when nothing was presented.
    const RecordingCanvas& LastPresented() const;

    void Beep() override { ++beeps; }
    Answer Ask(const std::string& title, const std::string& text, MessageIcon icon) override;
    void ShowError(const std::string& title, const std::string& text) override;
    void ScrollIntoView(const CellRect& rect, int) override { scrolledIntoView.push_back(rect); }
    bool ScrollBy(int dx, int dy) override
    {
        scrolledBy.emplace_back(dx, dy);
        return viewScrolls;
    }
    void FocusKeyEditor() override { ++focusCount; }
    void OpenRowMenu(int pageX, int pageY) override { rowMenus.emplace_back(pageX, pageY); }
    void SetCaption(const std::string& caption) override { captions.push_back(caption); }
    void ShowUnsavedChanges(bool unsaved) override { unsavedShown = unsaved; }
    void ResizePaintBox(int width, int height) override { paintBoxSizes.emplace_back(width, height); }
    std::unique_ptr<PageCanvas> CreateScreenCanvas(int width, int height) override;
    void PresentScreenCanvas(PageCanvas& canvas) override;
    PrinterMetrics Printer() override { return printer; }
    int ScreenPixelsPerInch() override { return screenPixelsPerInch; }
    CalendarDate Today() override { return today; }
    WallTime Now() override { return {today, minuteOfDay}; }
    std::optional<std::pair<int, int>> AskCarryOver(int hours, int minutes) override;
    std::optional<std::string> AskOpenFileName() override;
    std::optional<std::string> AskSaveFileName() override;
    Answer AskChoice(const std::string& title, const std::string& text, const std::string& yes, const std::string& no,
                     const std::string& cancel, Answer preferred = Answer::Cancel) override;
    std::optional<std::vector<MergeSide>> AskMergeChoices(const std::string& otherName,
                                                          const std::vector<MergeConflict>& conflicts) override;
    void ShowNotice(const std::string& key, const std::string& text, std::optional<NoticeButton> button) override;
    void HideNotice(const std::string& key) override { notices.erase(key); }
    void Post(std::function<void()> task) override;

private:
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
};
