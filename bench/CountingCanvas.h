/*
 * A PageCanvas that paints nothing: the font colour is kept so FontColor returns the last value
 * set, texts and shapes are counted, and text is measured from fixed figures, so layout code runs
 * as it would on a real canvas.
 */
#pragma once

#include "sheet/PageCanvas.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// A canvas with the tests' fixed metrics that only counts what it is given:
// DrawMonth's own cost without a painter.
class CountingCanvas : public PageCanvas {
public:
    // TextOut calls; BenchPlatform adds this to its drawn total.
    std::size_t texts = 0;
    // Rectangle and LineTo calls; MoveTo is not counted.
    std::size_t shapes = 0;

    int PixelsPerInch() const override { return 96; }
    void SetFont(const FontSetting&) override {}
    void SetBold(bool) override {}
    std::uint32_t FontColor() const override { return m_color; }
    void SetFontColor(std::uint32_t color) override { m_color = color; }
    void TextOut(int x, int y, std::string_view text) override
    {
        // Passing the arguments to DoNotOptimize keeps the caller's work to produce them inside
        // the timing.
        benchmark::DoNotOptimize(x + y + static_cast<int>(text.size()));
        ++texts;
    }
    // Six pixels per character and 13 high: a 10-character text measures 60 by 13.
    int TextWidth(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
    int TextHeight(std::string_view) override { return 13; }
    void SetPenColor(std::uint32_t) override {}
    void SetPenWidth(int) override {}
    void SetBrushColor(std::uint32_t) override {}
    void SetBrushClear() override {}
    void Rectangle(int, int, int, int) override { ++shapes; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++shapes; }
    void SetTransparentText(bool) override {}

private:
    std::uint32_t m_color = 0;
};
