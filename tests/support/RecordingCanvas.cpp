/*
 * Implements the recording canvas: drawing calls append a CanvasOp holding a copy of the current
 * state, setters change only that state, and text is measured with fixed per-code-point width and
 * line height, optionally scaled by font size. The queries filter ops by kind, exact text or
 * coordinates and return pointers into ops, which stay valid only until ops changes.
 */
#include "support/RecordingCanvas.h"

#include <cstdlib>

RecordingCanvas::RecordingCanvas(int pixelsPerInch_, int charWidth_, int lineHeight_)
    : charWidth(charWidth_), lineHeight(lineHeight_), pixelsPerInch(pixelsPerInch_)
{
}

namespace {

// Font names in tests are short; a small encoder keeps the recorder free of
// the text module.
std::string NameToUtf8(const std::u16string& name)
{
    // Converts UTF-16 to UTF-8. A high surrogate followed by a low one becomes one code point:
    // 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a surrogate without its
    // partner is encoded as it stands.
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        }
        // The byte count follows the code point's range: below 0x80 one byte, below 0x800 two
        // (0xE4 gives C3 A4), below 0x10000 three, above that four.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

void RecordingCanvas::SetFont(const FontSetting& font)
{
    state.fontName = NameToUtf8(font.name);
    state.fontSize = font.size;
    // Only the bold bit of the style is kept in the state.
    state.bold = (font.style & FontSetting::kBold) != 0;
    state.fontColor = font.color;
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text)
{
    // The op's far corner is the measured extent, so x2 and y2 hold the text's box.
    ops.push_back({CanvasOp::Kind::Text, x, y, x + TextWidth(text), y + TextHeight(text), std::string(text), state});
}

int RecordingCanvas::CodePoints(std::string_view text)
{
    int n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++n;
    return n;
}

int RecordingCanvas::Scaled(int metric) const
{
    // Scales from the 8-point metrics with integer division: at size 12 a width of 6 gives 9 and a
    // height of 13 gives 19. The absolute value makes a negative size scale like its magnitude.
    return scaleWithFontSize ? metric * std::abs(state.fontSize) / 8 : metric;
}

int RecordingCanvas::TextWidth(std::string_view text)
{
    return CodePoints(text) * Scaled(charWidth);
}

int RecordingCanvas::TextHeight(std::string_view)
{
    return Scaled(lineHeight);
}

void RecordingCanvas::SetBrushColor(std::uint32_t color)
{
    state.brushColor = color;
    // Setting a colour ends a clear brush.
    state.brushClear = false;
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    ops.push_back({CanvasOp::Kind::Rectangle, x1, y1, x2, y2, {}, state});
}

void RecordingCanvas::MoveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void RecordingCanvas::LineTo(int x, int y)
{
    // The line starts at the pen position and moves the pen to its end, so consecutive LineTo
    // calls record a connected path.
    ops.push_back({CanvasOp::Kind::Line, m_penX, m_penY, x, y, {}, state});
    m_penX = x;
    m_penY = y;
}

std::vector<const CanvasOp*> RecordingCanvas::OfKind(CanvasOp::Kind kind) const
{
    std::vector<const CanvasOp*> out;
    for (const auto& op : ops)
        if (op.kind == kind)
            out.push_back(&op);
    return out;
}

std::vector<const CanvasOp*> RecordingCanvas::Texts() const
{
    return OfKind(CanvasOp::Kind::Text);
}

std::vector<const CanvasOp*> RecordingCanvas::Rectangles() const
{
    return OfKind(CanvasOp::Kind::Rectangle);
}

std::vector<const CanvasOp*> RecordingCanvas::Lines() const
{
    return OfKind(CanvasOp::Kind::Line);
}

const CanvasOp* RecordingCanvas::FindText(std::string_view text) const
{
    // Returns the earliest match in drawing order.
    for (const auto& op : ops)
        if (op.kind == CanvasOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

std::vector<const CanvasOp*> RecordingCanvas::FindTexts(std::string_view text) const
{
    std::vector<const CanvasOp*> out;
    for (const auto& op : ops)
        if (op.kind == CanvasOp::Kind::Text && op.text == text)
            out.push_back(&op);
    return out;
}

std::vector<const CanvasOp*> RecordingCanvas::TextsIn(int left, int top, int right, int bottom) const
{
    std::vector<const CanvasOp*> out;
    // Only the top-left corner is tested, with inclusive bounds, so a text starting inside may
    // reach beyond right or bottom.
    for (const auto& op : ops)
        if (op.kind == CanvasOp::Kind::Text && left <= op.x1 && op.x1 <= right && top <= op.y1 && op.y1 <= bottom)
            out.push_back(&op);
    return out;
}

bool RecordingCanvas::HasLine(int x1, int y1, int x2, int y2) const
{
    for (const auto& op : ops)
        if (op.kind == CanvasOp::Kind::Line && op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2)
            return true;
    return false;
}

bool RecordingCanvas::HasRectangle(int x1, int y1, int x2, int y2) const
{
    for (const auto& op : ops)
        if (op.kind == CanvasOp::Kind::Rectangle && op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2)
            return true;
    return false;
}
