/*
 * Stands in for the window's platform so the app runs headless in the benchmarks. Questions get
 * Yes or no answer, scrolling, menus and captions do nothing, and the date, time and printer are
 * fixed, so every run does the same work. Each screen canvas is a CountingCanvas, and presenting
 * one adds its text count to `drawn`. Error dialogs and notices both bump `errors`, which the
 * benchmarks check after their loops.
 */
#pragma once

#include "CountingCanvas.h"
#include "app/Platform.h"
#include "sheet/PageCanvas.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// A platform that answers Yes, shows nothing and counts the texts of each
// presented page, so that the drawing cannot be optimised away.
class BenchPlatform : public Platform {
public:
    // Running sum of the texts of every presented canvas; a benchmark that still finds zero after
    // its loop knows no repaint reached the screen.
    std::size_t drawn = 0;
    // Counts ShowError and ShowNotice calls alike; the autosave benchmark fails its run when this
    // is not zero.
    std::size_t errors = 0;

    void Beep() override {}
    Answer Ask(const std::string&, const std::string&, MessageIcon) override { return Answer::Yes; }
    void ShowError(const std::string&, const std::string&) override { ++errors; }
    void ScrollIntoView(const CellRect&, int) override {}
    bool ScrollBy(int, int) override { return false; }
    void FocusKeyEditor() override {}
    void OpenRowMenu(int, int) override {}
    void SetCaption(const std::string&) override {}
    void ResizePaintBox(int, int) override {}
    std::unique_ptr<PageCanvas> CreateScreenCanvas(int, int) override { return std::make_unique<CountingCanvas>(); }
    // The static_cast relies on every screen canvas coming from CreateScreenCanvas above.
    void PresentScreenCanvas(PageCanvas& canvas) override { drawn += static_cast<CountingCanvas&>(canvas).texts; }
    PrinterMetrics Printer() override { return {4960, 7016, 600}; }
    int ScreenPixelsPerInch() override { return 96; }
    // A fixed day in March 2024, the month the benchmarks fill, so results do not depend on when
    // they run.
    CalendarDate Today() override { return {2024, 3, 15}; }
    WallTime Now() override { return {{2024, 3, 15}, 10 * 60}; }
    std::optional<std::pair<int, int>> AskCarryOver(int, int) override { return std::nullopt; }
    std::optional<std::string> AskOpenFileName() override { return std::nullopt; }
    std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
    void ShowNotice(const std::string&, const std::string&, std::optional<NoticeButton>) override { ++errors; }
    void HideNotice(const std::string&) override {}
    // The benchmarks take the autosave's result themselves (CollectAutosave).
    void Post(std::function<void()>) override {}
};
