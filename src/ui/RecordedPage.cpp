/*
 * Records the calls a page makes to its canvas as PageOp entries while passing font changes and
 * text measuring through to an image canvas, so the layout's measurements match the real fonts.
 * Finish compares the recording with the previous page's, repaints only the changed areas of the
 * image, or the whole page when there is no previous recording or too much changed, and returns
 * the image. TakeRecording then hands the recording over to serve as the previous one for the next
 * page. Finish has to run before TakeRecording, as it reads m_recording.
 */
#include "ui/RecordedPage.h"

#include "ui/PageFonts.h"
#include "ui/QtPageCanvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Past this many changed calls the page is drawn whole: a region of many
// rectangles costs more than it saves.
constexpr std::size_t kMaxDamagedCalls = 400;
// How far ahead a call is looked for once the pages' calls differ: a cell's
// frame or edit box, or a row's few calls, come or go together.
constexpr std::size_t kLookahead = 16;

// Fonts are compared by their settings, not by index, because each recording numbers its fonts in
// the order it first meets them.
bool SameCall(const PageOp& a, const PageRecording& inA, const PageOp& b, const PageRecording& inB)
{
    if (a.kind != b.kind || a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2 || a.color != b.color ||
        a.brushClear != b.brushClear || a.brushColor != b.brushColor || a.penWidth != b.penWidth)
        return false;
    if (a.kind != PageOp::Kind::Text)
        return true;
    return a.text == b.text && a.bold == b.bold && a.transparentText == b.transparentText &&
           inA.fonts[static_cast<std::size_t>(a.font)] == inB.fonts[static_cast<std::size_t>(b.font)];
}

}  // namespace

// Reserving the previous page's count of ops avoids regrowing the vector, as consecutive pages
// usually make about as many calls.
RecordedPageCanvas::RecordedPageCanvas(std::unique_ptr<QtImageCanvas> image, std::unique_ptr<PageRecording> previous,
                                       double scale)
    : m_image(std::move(image)),
      m_previous(std::move(previous)),
      m_recording(std::make_unique<PageRecording>()),
      m_scale(scale)
{
    const QImage& pixels = m_image->Buffer();
    m_recording->imageSize = pixels.size();
    m_recording->devicePixelRatio = pixels.devicePixelRatio();
    m_recording->scale = scale;
    m_recording->pixelsPerInch = m_image->PixelsPerInch();
    m_recording->fontsGeneration = PageFontsGeneration();
    if (m_previous)
        m_recording->ops.reserve(m_previous->ops.size());
    // The image canvas starts in the default font; so does the recording.
    SetFont(FontSetting{});
    // m_drawnFont and m_drawnBold track what the image canvas has now, so Replay sets a font only
    // when an op needs a different one.
    m_drawnFont = m_font;
    m_drawnBold = m_bold;
}

RecordedPageCanvas::~RecordedPageCanvas() = default;

int RecordedPageCanvas::PixelsPerInch() const
{
    return m_image->PixelsPerInch();
}

// Each distinct font is stored once in the recording, and ops refer to it by index. m_bold -1
// means the font's own weight, and the font colour starts as the font's own.
void RecordedPageCanvas::SetFont(const FontSetting& font)
{
    std::vector<FontSetting>& fonts = m_recording->fonts;
    const auto found = std::find(fonts.begin(), fonts.end(), font);
    m_font = static_cast<int>(found - fonts.begin());
    if (found == fonts.end())
        fonts.push_back(font);
    m_bold = -1;
    m_fontColor = font.color;
    m_image->SetFont(font);
}

void RecordedPageCanvas::SetBold(bool bold)
{
    m_bold = bold ? 1 : 0;
    m_image->SetBold(bold);
}

std::uint32_t RecordedPageCanvas::FontColor() const
{
    return m_fontColor;
}

// Only recorded here; the image canvas gets the colour from each text op in Replay.
void RecordedPageCanvas::SetFontColor(std::uint32_t color)
{
    m_fontColor = color;
}

// Each op carries a snapshot of the current pen and brush, so it can be replayed on its own, in
// any order, by Replay.
PageOp& RecordedPageCanvas::Add(PageOp::Kind kind)
{
    PageOp& op = m_recording->ops.emplace_back();
    op.kind = kind;
    op.brushClear = m_brushClear;
    op.brushColor = m_brushColor;
    op.penWidth = m_penWidth;
    op.color = m_penColor;
    return op;
}

// Width and height are measured now with the current font and kept in x2 and y2, so Bounds needs
// no font. Empty text is not recorded.
void RecordedPageCanvas::TextOut(int x, int y, std::string_view text)
{
    if (text.empty())
        return;
    const int width = TextWidth(text);
    const int height = TextHeight(text);
    PageOp& op = Add(PageOp::Kind::Text);
    op.x1 = x;
    op.y1 = y;
    op.x2 = width;
    op.y2 = height;
    op.text = text;
    op.font = m_font;
    op.bold = m_bold;
    op.color = m_fontColor;
    op.transparentText = m_transparentText;
}

int RecordedPageCanvas::TextWidth(std::string_view text)
{
    return m_image->TextWidth(text);
}

int RecordedPageCanvas::TextHeight(std::string_view text)
{
    return m_image->TextHeight(text);
}

void RecordedPageCanvas::SetPenColor(std::uint32_t color)
{
    m_penColor = color;
}

// A width below 1 is stored as 1: SetPenWidth(0) records width 1.
void RecordedPageCanvas::SetPenWidth(int width)
{
    m_penWidth = std::max(1, width);
}

void RecordedPageCanvas::SetBrushColor(std::uint32_t color)
{
    m_brushColor = color;
    m_brushClear = false;
}

void RecordedPageCanvas::SetBrushClear()
{
    m_brushClear = true;
}

void RecordedPageCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    PageOp& op = Add(PageOp::Kind::Rectangle);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
}

void RecordedPageCanvas::MoveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void RecordedPageCanvas::LineTo(int x, int y)
{
    PageOp& op = Add(PageOp::Kind::Line);
    op.x1 = m_penX;
    op.y1 = m_penY;
    op.x2 = x;
    op.y2 = y;
    m_penX = x;
    m_penY = y;
}

void RecordedPageCanvas::SetTransparentText(bool transparent)
{
    m_transparentText = transparent;
}

// Returns the area an op can touch, in the image's logical pixels. Text of height 20 at (x, y)
// gets a margin of 12 on every side; a line from (10,10) to (30,10) with pen width 1 gets a margin
// of 3, giving (7,7)-(33,13). At scale 2 that becomes (14,14)-(66,26), widened by one pixel to
// (13,13)-(67,27).
QRect RecordedPageCanvas::Bounds(const PageOp& op) const
{
    QRectF box;
    if (op.kind == PageOp::Kind::Text) {
        // Glyphs reach past their advance and line: italics, overhangs,
        // accents and the thickening of a bold face without its own.
        const double margin = op.y2 / 2.0 + 2;
        box = QRectF(op.x1 - margin, op.y1 - margin, op.x2 + 2 * margin, op.y2 + 2 * margin);
    } else {
        const double margin = op.penWidth + 2;
        box = QRectF(QPointF(std::min(op.x1, op.x2) - margin, std::min(op.y1, op.y2) - margin),
                     QPointF(std::max(op.x1, op.x2) + margin, std::max(op.y1, op.y2) + margin));
    }
    const QRectF scaled(box.topLeft() * m_scale, box.bottomRight() * m_scale);
    return QRect(
        QPoint(static_cast<int>(std::floor(scaled.left())) - 1, static_cast<int>(std::floor(scaled.top())) - 1),
        QPoint(static_cast<int>(std::ceil(scaled.right())) + 1, static_cast<int>(std::ceil(scaled.bottom())) + 1));
}

void RecordedPageCanvas::Replay(const PageOp& op)
{
    QtImageCanvas& canvas = *m_image;
    // Every op sets the brush from its own snapshot, because skipped ops would otherwise leave a
    // brush from elsewhere.
    canvas.SetBrushColor(op.brushColor);
    if (op.brushClear)
        canvas.SetBrushClear();
    switch (op.kind) {
        case PageOp::Kind::Text:
            if (op.font != m_drawnFont || op.bold != m_drawnBold) {
                canvas.SetFont(m_recording->fonts[static_cast<std::size_t>(op.font)]);
                // Bold -1 leaves the weight that SetFont gave.
                if (op.bold >= 0)
                    canvas.SetBold(op.bold != 0);
                m_drawnFont = op.font;
                m_drawnBold = op.bold;
            }
            canvas.SetFontColor(op.color);
            canvas.SetTransparentText(op.transparentText);
            canvas.TextOut(op.x1, op.y1, op.text);
            break;
        case PageOp::Kind::Rectangle:
            canvas.SetPenColor(op.color);
            canvas.SetPenWidth(op.penWidth);
            canvas.Rectangle(op.x1, op.y1, op.x2, op.y2);
            break;
        case PageOp::Kind::Line:
            canvas.SetPenColor(op.color);
            canvas.SetPenWidth(op.penWidth);
            canvas.MoveTo(op.x1, op.y1);
            canvas.LineTo(op.x2, op.y2);
            break;
    }
}

// Ops found only in the previous page mark where old drawing must be erased, and ops found only in
// this page mark where new drawing goes; both go into `damage`, which is clipped to the image.
// More than kMaxDamagedCalls changed ops, or no previous page, repaints everything.
const QImage& RecordedPageCanvas::Finish(QRegion& damage)
{
    const std::vector<PageOp>& ops = m_recording->ops;
    const QSizeF logical = m_image->Buffer().deviceIndependentSize();
    const QRect whole(0, 0, static_cast<int>(std::ceil(logical.width())),
                      static_cast<int>(std::ceil(logical.height())));
    std::vector<QRect> changed;
    bool all = !m_previous;
    const auto note = [&](const PageOp& op) {
        changed.push_back(Bounds(op));
        all = all || changed.size() > kMaxDamagedCalls;
    };
    if (!all) {
        // The calls both pages make, in the order they make them: a call one
        // page has and the other not (a frame drawn, a text moved) is found
        // by looking a few calls ahead in each. Where no call of either page
        // differs, both drew the same calls in the same order.
        const std::vector<PageOp>& before = m_previous->ops;
        const auto same = [&](std::size_t i, std::size_t j) {
            return SameCall(before[i], *m_previous, ops[j], *m_recording);
        };
        std::size_t i = 0;
        std::size_t j = 0;
        while ((i < before.size() || j < ops.size()) && !all) {
            if (i < before.size() && j < ops.size() && same(i, j)) {
                ++i;
                ++j;
                continue;
            }
            std::size_t skipBefore = 0;
            std::size_t skipNow = 0;
            // Looks up to kLookahead ops ahead for a realignment. With previous [A, B, C] and now
            // [A, X, B, C], at B against X the old B matches the new B one step ahead, so X alone
            // is noted as changed and matching goes on.
            for (std::size_t ahead = 1; ahead <= kLookahead && skipBefore + skipNow == 0; ++ahead) {
                if (j < ops.size() && i + ahead < before.size() && same(i + ahead, j))
                    skipBefore = ahead;
                else if (i < before.size() && j + ahead < ops.size() && same(i, j + ahead))
                    skipNow = ahead;
            }
            // No match within the window: one op from each page is noted as changed and the
            // comparison moves on by one.
            if (skipBefore + skipNow == 0) {
                skipBefore = i < before.size() ? 1 : 0;
                skipNow = j < ops.size() ? 1 : 0;
            }
            for (; skipBefore > 0 && !all; --skipBefore)
                note(before[i++]);
            for (; skipNow > 0 && !all; --skipNow)
                note(ops[j++]);
        }
    }
    if (all) {
        damage = QRegion(whole);
        for (const PageOp& op : ops)
            Replay(op);
    } else {
        damage = QRegion();
        for (const QRect& rect : changed)
            damage += rect;
        damage &= whole;
        if (!damage.isEmpty()) {
            QPainter& painter = m_image->Painter();
            const QTransform pageToView = painter.transform();
            // The damage is in image pixels, so the page transform is removed while clearing and
            // restored for the replay.
            painter.resetTransform();
            painter.setClipRegion(damage);
            painter.fillRect(damage.boundingRect(), Qt::white);
            painter.setTransform(pageToView);
            const QRect changedBox = damage.boundingRect();
            // The bounding-box test is a quick reject before the exact region test. The clip
            // region keeps replayed ops from painting outside the damage.
            for (const PageOp& op : ops)
                if (const QRect bounds = Bounds(op); bounds.intersects(changedBox) && damage.intersects(bounds))
                    Replay(op);
        }
    }
    // Image() ends painting, so nothing can be drawn on this canvas afterwards.
    return m_image->Image();
}

// Leaves the canvas without a recording; this recording becomes the `previous` of the next page's
// canvas.
std::unique_ptr<PageRecording> RecordedPageCanvas::TakeRecording()
{
    return std::move(m_recording);
}
