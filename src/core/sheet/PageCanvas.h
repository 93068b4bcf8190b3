#pragma once

#include "settings/FontSetting.h"

#include <cstdint>
#include <string_view>

// The drawing surface of one page: a screen image, a printer sheet, a PDF, or
// a recorder in tests. Texts are UTF-8; colours 0x00BBGGRR (system colours
// 0xFF0000nn are resolved by the implementation).
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    virtual int PixelsPerInch() const = 0;

    // Face, size (points, scaled to this canvas's resolution), style, colour.
    virtual void SetFont(const FontSetting& font) = 0;
    virtual void SetBold(bool bold) = 0;
    virtual std::uint32_t FontColor() const = 0;
    virtual void SetFontColor(std::uint32_t color) = 0;

    // One line of text with its top-left corner at (x, y), unclipped.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    // The height of a text line in the current font.
    virtual int TextHeight(std::string_view text) = 0;

    virtual void SetPenColor(std::uint32_t color) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetBrushColor(std::uint32_t color) = 0;
    virtual void SetBrushClear() = 0;
    // Outline with the pen, fill with the brush; right and bottom lie outside.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line with the pen; the end point is not painted.
    virtual void LineTo(int x, int y) = 0;
    // Texts leave the background under them unchanged.
    virtual void SetTransparentText(bool transparent) = 0;
};
