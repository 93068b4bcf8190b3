#pragma once

#include "sheet/PageCanvas.h"

#include <QRegion>
#include <QSize>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QtImageCanvas;

// One drawing call of a page with everything that decides its pixels.
struct PageOp {
    enum class Kind : std::uint8_t { Text, Rectangle, Line };
    Kind kind = Kind::Text;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;  // a text: its advance width and line height
    int y2 = 0;
    std::string text;
    int font = 0;           // index into the recording's fonts
    std::int8_t bold = -1;  // -1: as the font setting has it
    bool brushClear = false;
    bool transparentText = false;
    int penWidth = 1;
    std::uint32_t color = 0;  // the font's colour for a text, else the pen's
    std::uint32_t brushColor = 0;
};

// The calls that drew the last page, to tell the next one what changed.
struct PageRecording {
    // What the calls' pixels also depend on.
    QSize imageSize;
    double devicePixelRatio = 1;
    double scale = 1;
    int pixelsPerInch = 0;
    int fontsGeneration = 0;
    std::vector<FontSetting> fonts;
    std::vector<PageOp> ops;
};

// PageCanvas of the screen page: measures with the image's fonts but only
// records what it is asked to draw. Finish() then compares the calls with
// those of the page the image already shows and draws only the rectangles
// where they differ, every call that touches them in its order: the pixels
// are the same as those of the whole page drawn anew.
class RecordedPageCanvas : public PageCanvas {
public:
    // `image` holds the page `previous` drew, or `previous` is null and the
    // whole page is drawn.
    RecordedPageCanvas(std::unique_ptr<QtImageCanvas> image, std::unique_ptr<PageRecording> previous, double scale);
    ~RecordedPageCanvas() override;
    RecordedPageCanvas(const RecordedPageCanvas&) = delete;
    RecordedPageCanvas& operator=(const RecordedPageCanvas&) = delete;

    int PixelsPerInch() const override;
    void SetFont(const FontSetting& font) override;
    void SetBold(bool bold) override;
    std::uint32_t FontColor() const override;
    void SetFontColor(std::uint32_t color) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void SetPenColor(std::uint32_t color) override;
    void SetPenWidth(int width) override;
    void SetBrushColor(std::uint32_t color) override;
    void SetBrushClear() override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetTransparentText(bool transparent) override;

    // Draws what changed (all of it without a previous page) and ends
    // painting. `damage` gets the changed area in the image's logical pixels.
    const QImage& Finish(QRegion& damage);
    // The calls of the finished page, for the next one.
    std::unique_ptr<PageRecording> TakeRecording();

private:
    PageOp& Add(PageOp::Kind kind);
    // Where a call may set pixels, in the image's logical pixels.
    QRect Bounds(const PageOp& op) const;
    void Replay(const PageOp& op);

    std::unique_ptr<QtImageCanvas> m_image;
    std::unique_ptr<PageRecording> m_previous;
    std::unique_ptr<PageRecording> m_recording;
    double m_scale;  // logical pixels per page unit
    // The state the next call is drawn with.
    int m_font = -1;
    std::int8_t m_bold = -1;
    std::uint32_t m_fontColor = 0;
    std::uint32_t m_penColor = 0;
    int m_penWidth = 1;
    std::uint32_t m_brushColor = 0x00FFFFFFu;
    bool m_brushClear = false;
    bool m_transparentText = false;
    int m_penX = 0;
    int m_penY = 0;
    // The state the image canvas was last given during Finish.
    int m_drawnFont = -1;
    std::int8_t m_drawnBold = -1;
};
