#pragma once

#include "sheet/PageCanvas.h"

#include <memory>

class QImage;
class QPainter;
class QPaintDevice;

// PageCanvas on a QPainter: a QImage for the screen, a QPrinter sheet or a
// QPdfWriter page. Fonts take their point size at this canvas's pixels per
// inch; rectangles and lines follow the classic Windows conventions (right and
// bottom edges outside, a line's end point not painted).
class QtPageCanvas : public PageCanvas {
public:
    // Paints with a painter of its own on `device` for the canvas's lifetime.
    // `pixelsPerInch` 0: the device's logical horizontal resolution.
    explicit QtPageCanvas(QPaintDevice& device, int pixelsPerInch = 0);
    // Paints with a painter that the caller keeps active, for instance across
    // the sheets of a print job.
    explicit QtPageCanvas(QPainter& painter, int pixelsPerInch = 0);
    ~QtPageCanvas() override;
    QtPageCanvas(const QtPageCanvas&) = delete;
    QtPageCanvas& operator=(const QtPageCanvas&) = delete;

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

    QPainter& Painter();
    // Finishes painting with the canvas's own painter; drawing after this does
    // nothing. A borrowed painter stays with its owner.
    void End();

protected:
    // Device pixels per page unit when the painter scales the page.
    void SetDevicePixelsPerUnit(double scale);

private:
    void FontChanged();
    // The pen's width in page units.
    double PenWidth() const;

    struct State;
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter;
    std::unique_ptr<State> m_state;
};

namespace detail {
struct OwnedImage {
    OwnedImage(QImage buffer, double devicePixelRatio, bool keepPixels);
    ~OwnedImage();
    std::unique_ptr<QImage> image;
};
}  // namespace detail

// An off-screen page image of its own, white, at a given resolution: what the
// screen paint draws on before it shows the page in one piece.
class QtImageCanvas : private detail::OwnedImage, public QtPageCanvas {
public:
    // `width` × `height` device pixels. The page is laid out at `pixelsPerInch`
    // and drawn `scale` × `devicePixelRatio` times as large: every line and
    // glyph at the image's own resolution, none of it a scaled bitmap.
    QtImageCanvas(int width, int height, int pixelsPerInch, double scale = 1, double devicePixelRatio = 1);
    // The same on `buffer`, an RGB32 image whose pixels are drawn over:
    // cleared to white, or kept as they are for drawing over in parts.
    QtImageCanvas(QImage buffer, int pixelsPerInch, double scale, double devicePixelRatio, bool keepPixels = false);
    // The image being drawn on.
    const QImage& Buffer() const { return *image; }
    // The finished image; painting ends first.
    const QImage& Image();
};

// 0x00BBGGRR, or a system colour 0xFF0000nn, as 0xAARRGGBB for Qt.
unsigned int PageColorToArgb(std::uint32_t color);
