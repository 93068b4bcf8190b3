#pragma once

#include "sheet/PageCanvas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The state a drawing operation was made with.
struct CanvasState {
    std::string fontName;       // UTF-8
    std::int32_t fontSize = 8;  // points
    bool bold = false;
    std::uint32_t fontColor = 0xFF000008u;
    bool transparentText = false;
    std::uint32_t penColor = 0;
    int penWidth = 1;
    std::uint32_t brushColor = 0x00FFFFFFu;
    bool brushClear = false;
};

// One recorded operation. Text: (x1, y1) and text. Rectangle: (x1, y1)-(x2, y2).
// Line: from (x1, y1) to (x2, y2).
struct CanvasOp {
    enum class Kind { Text, Rectangle, Line };
    Kind kind = Kind::Text;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    std::string text;
    CanvasState state;
};

// A PageCanvas that records every operation, with fixed metrics: each UTF-8
// code point is charWidth pixels wide, each line lineHeight pixels high,
// whatever the font (unless scaleWithFontSize). Layout tests can then assert
// exact pixels.
class RecordingCanvas : public PageCanvas {
public:
    explicit RecordingCanvas(int pixelsPerInch = 96, int charWidth = 6, int lineHeight = 13);

    int charWidth;
    int lineHeight;
    int pixelsPerInch;
    // The metrics above are those of an 8-point font; a larger font is
    // larger in proportion, rounded down.
    bool scaleWithFontSize = false;
    std::vector<CanvasOp> ops;
    CanvasState state;  // the current state

    int PixelsPerInch() const override { return pixelsPerInch; }
    void SetFont(const FontSetting& font) override;
    void SetBold(bool bold) override { state.bold = bold; }
    std::uint32_t FontColor() const override { return state.fontColor; }
    void SetFontColor(std::uint32_t color) override { state.fontColor = color; }
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void SetPenColor(std::uint32_t color) override { state.penColor = color; }
    void SetPenWidth(int width) override { state.penWidth = width; }
    void SetBrushColor(std::uint32_t color) override;
    void SetBrushClear() override { state.brushClear = true; }
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetTransparentText(bool transparent) override { state.transparentText = transparent; }

    // --- queries --------------------------------------------------------------
    std::vector<const CanvasOp*> Texts() const;
    std::vector<const CanvasOp*> Rectangles() const;
    std::vector<const CanvasOp*> Lines() const;
    // The first text operation drawing exactly `text`, or nullptr.
    const CanvasOp* FindText(std::string_view text) const;
    // Every text operation drawing exactly `text`.
    std::vector<const CanvasOp*> FindTexts(std::string_view text) const;
    // Text operations whose top-left corner lies inside [left..right] x [top..bottom].
    std::vector<const CanvasOp*> TextsIn(int left, int top, int right, int bottom) const;
    bool HasLine(int x1, int y1, int x2, int y2) const;
    bool HasRectangle(int x1, int y1, int x2, int y2) const;
    void Clear() { ops.clear(); }

    // Number of UTF-8 code points of `text`.
    static int CodePoints(std::string_view text);

private:
    int m_penX = 0;
    int m_penY = 0;

    int Scaled(int metric) const;

    std::vector<const CanvasOp*> OfKind(CanvasOp::Kind kind) const;
};
