#pragma once

#include "sheet/PageCanvas.h"

// Measures like the canvas it wraps (resolution, fonts, text extents) and
// draws nothing: a layout pass that only counts sheets leaves no marks.
class MeasuringCanvas : public PageCanvas {
public:
    explicit MeasuringCanvas(PageCanvas& measured) : m_measured(measured) {}

    int PixelsPerInch() const override { return m_measured.PixelsPerInch(); }
    void SetFont(const FontSetting& font) override { m_measured.SetFont(font); }
    void SetBold(bool bold) override { m_measured.SetBold(bold); }
    std::uint32_t FontColor() const override { return m_measured.FontColor(); }
    void SetFontColor(std::uint32_t color) override { m_measured.SetFontColor(color); }
    void TextOut(int, int, std::string_view) override {}
    int TextWidth(std::string_view text) override { return m_measured.TextWidth(text); }
    int TextHeight(std::string_view text) override { return m_measured.TextHeight(text); }
    void SetPenColor(std::uint32_t) override {}
    void SetPenWidth(int) override {}
    void SetBrushColor(std::uint32_t) override {}
    void SetBrushClear() override {}
    void Rectangle(int, int, int, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void SetTransparentText(bool) override {}

private:
    PageCanvas& m_measured;
};
