#include "ui/QtPageCanvas.h"

#include "ui/PageFonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The advance widths of the texts measured in one font on one kind of
// device. A page measures the same dates, names and numbers on every
// repaint, and shaping them again is a large part of its drawing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextWidths = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;

// Enough for many months of remarks; past it, a font's widths are measured anew.
constexpr std::size_t kMaxCachedWidths = 20000;
constexpr qsizetype kMaxCachedFonts = 64;

std::shared_ptr<TextWidths> WidthsOf(const QFont& font, const QPaintDevice& device)
{
    static QHash<QString, std::shared_ptr<TextWidths>> fonts;
    const QString key = font.key() + u'#' + QString::number(PageFontsGeneration()) + u'@' +
                        QString::number(device.logicalDpiX()) + u'x' + QString::number(device.logicalDpiY()) + u'@' +
                        QString::number(device.devicePixelRatioF());
    std::shared_ptr<TextWidths>& widths = fonts[key];
    if (!widths) {
        if (fonts.size() > kMaxCachedFonts) {
            fonts.clear();
            return fonts[key] = std::make_shared<TextWidths>();
        }
        widths = std::make_shared<TextWidths>();
    }
    return widths;
}

// A font as a canvas measures and draws it on one kind of device. A page
// switches between a few fonts and weights hundreds of times, and every
// repaint is a new canvas; each is made once.
struct MeasuredFont {
    QFont font;
    int dpiX = 0;
    int dpiY = 0;
    qreal devicePixelRatio = 1;
    int fontsGeneration = 0;
    QFontMetrics metrics;
    int height = 0;
    std::shared_ptr<TextWidths> widths;
    // The face's bold is no heavier than its regular: texts are thickened.
    bool emboldened = false;
};

// A font setting resolved to its face at a canvas's resolution.
struct ResolvedFont {
    FontSetting setting;  // without its colour
    int pixelsPerInch = 0;
    int fontsGeneration = 0;
    QFont font;
    QFont::Weight normalWeight = QFont::Normal;
};

// Past this many, the fonts are made anew: a user trying sizes and faces.
constexpr std::size_t kMaxKeptFonts = 64;

bool BoldIsHeavier(const QFont& bold);

// Canvases are made and used on the GUI thread only.
std::shared_ptr<const MeasuredFont> MeasuredFontOf(const QFont& font, const QPaintDevice& device)
{
    static std::vector<std::shared_ptr<const MeasuredFont>> fonts;
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    const qreal ratio = device.devicePixelRatioF();
    const int generation = PageFontsGeneration();
    const auto found = std::find_if(fonts.begin(), fonts.end(), [&](const std::shared_ptr<const MeasuredFont>& known) {
        return known->dpiX == dpiX && known->dpiY == dpiY && known->devicePixelRatio == ratio &&
               known->fontsGeneration == generation && known->font == font;
    });
    if (found != fonts.end())
        return *found;
    if (fonts.size() >= kMaxKeptFonts)
        fonts.clear();
    QFontMetrics metrics(font, &device);
    const int height = metrics.height();
    fonts.push_back(std::make_shared<const MeasuredFont>(
        MeasuredFont{font, dpiX, dpiY, ratio, generation, metrics, height, WidthsOf(font, device),
                     font.weight() >= QFont::Bold && !BoldIsHeavier(font)}));
    return fonts.back();
}

}  // namespace

struct QtPageCanvas::State {
    int pixelsPerInch = 96;
    QFont font;
    QFont::Weight normalWeight = QFont::Normal;  // the face's weight without bold
    std::shared_ptr<const MeasuredFont> measured;
    // The painter gets the font only when a text is drawn with it.
    bool painterFontStale = true;
    std::uint32_t fontColor = 0xFF000008u;
    std::uint32_t penColor = 0;
    int penWidth = 1;
    double devicePixelsPerUnit = 1;
    std::uint32_t brushColor = 0x00FFFFFFu;
    bool brushClear = false;
    bool transparentText = false;
    int penX = 0;
    int penY = 0;
};

unsigned int PageColorToArgb(std::uint32_t color)
{
    if ((color & 0xFF000000u) == 0xFF000000u) {
        // The few system colours a document can carry, in their classic values.
        switch (color & 0xFFu) {
            case 1:   // desktop
            case 12:  // application workspace
                return 0xFFABABABu;
            case 5:   // window
            case 14:  // highlighted text
                return 0xFFFFFFFFu;
            case 13:  // highlight
                return 0xFF0078D7u;
            case 15:  // button face
                return 0xFFF0F0F0u;
            case 17:  // grey text
                return 0xFF6D6D6Du;
            default:  // window text (8), button text (18) and the rest
                return 0xFF000000u;
        }
    }
    const unsigned int r = color & 0xFFu;
    const unsigned int g = (color >> 8) & 0xFFu;
    const unsigned int b = (color >> 16) & 0xFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

namespace {

// How much a face without a heavier bold is thickened: a 24th of its pixel
// size gives a stem about half again its width, as a true bold has.
constexpr qreal kThickeningPerPixelSize = 24;

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(std::uint32_t color)
{
    return QColor::fromRgba(PageColorToArgb(color));
}

// How much darker than white the probe word is in `font`.
double Ink(const QFont& font)
{
    const int size = std::max(1, font.pixelSize());
    // Not a grayscale image: Qt's glyph cache draws nothing into one once
    // large glyphs are cached.
    QImage image(8 * size, 2 * size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, 3 * size / 2, QStringLiteral("Summe"));
    }
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGreen(line[x]);
    }
    return ink;
}

// Whether a bold font draws visibly heavier than its face's regular weight
// at its pixel size. Some faces ship a bold file with the regular strokes,
// and Qt thickens a face without one only at small sizes. Asked once per
// face, weight and size.
bool BoldIsHeavier(const QFont& bold)
{
    static QHash<QString, bool> known;
    // By the face drawn: a face registered later may replace a substitute.
    const QFontInfo drawn(bold);
    const QString key = drawn.family() + u'/' + drawn.styleName() + u'/' + QString::number(bold.pixelSize());
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    QFont regular = bold;
    regular.setWeight(QFont::Normal);
    const bool heavier = Ink(bold) > 1.15 * Ink(regular);
    known.insert(key, heavier);
    return heavier;
}

}  // namespace

QtPageCanvas::QtPageCanvas(QPaintDevice& device, int pixelsPerInch)
    : m_ownPainter(std::make_unique<QPainter>(&device)),
      m_painter(m_ownPainter.get()),
      m_state(std::make_unique<State>())
{
    m_state->pixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : device.logicalDpiX();
    SetFont(FontSetting{});
}

QtPageCanvas::QtPageCanvas(QPainter& painter, int pixelsPerInch)
    : m_painter(&painter), m_state(std::make_unique<State>())
{
    m_state->pixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : painter.device()->logicalDpiX();
    SetFont(FontSetting{});
}

QtPageCanvas::~QtPageCanvas() = default;

QPainter& QtPageCanvas::Painter()
{
    return *m_painter;
}

void QtPageCanvas::End()
{
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

detail::OwnedImage::OwnedImage(QImage buffer, double devicePixelRatio, bool keepPixels)
    : image(std::make_unique<QImage>(std::move(buffer)))
{
    if (!keepPixels)
        image->fill(Qt::white);
    // A painter on the image scales by the ratio by itself.
    image->setDevicePixelRatio(devicePixelRatio);
}

detail::OwnedImage::~OwnedImage() = default;

QtImageCanvas::QtImageCanvas(int width, int height, int pixelsPerInch, double scale, double devicePixelRatio)
    : QtImageCanvas(QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32), pixelsPerInch, scale,
                    devicePixelRatio)
{
}

QtImageCanvas::QtImageCanvas(QImage buffer, int pixelsPerInch, double scale, double devicePixelRatio, bool keepPixels)
    : detail::OwnedImage(std::move(buffer), devicePixelRatio, keepPixels), QtPageCanvas(*image, pixelsPerInch)
{
    Painter().scale(scale, scale);
    SetDevicePixelsPerUnit(scale * devicePixelRatio);
}

const QImage& QtImageCanvas::Image()
{
    End();
    return *image;
}

int QtPageCanvas::PixelsPerInch() const
{
    return m_state->pixelsPerInch;
}

void QtPageCanvas::SetFont(const FontSetting& setting)
{
    static std::vector<ResolvedFont> resolved;
    FontSetting uncoloured = setting;
    uncoloured.color = 0;
    const int generation = PageFontsGeneration();
    auto found = std::find_if(resolved.begin(), resolved.end(), [&](const ResolvedFont& known) {
        return known.pixelsPerInch == m_state->pixelsPerInch && known.fontsGeneration == generation &&
               known.setting == uncoloured;
    });
    if (found == resolved.end()) {
        if (resolved.size() >= kMaxKeptFonts)
            resolved.clear();
        QFont font = PageFont(setting);
        // The size is in points; at this canvas's resolution it becomes a pixel
        // height rounded like the classic MulDiv.
        const long long points = setting.size == 0 ? 8 : std::llabs(setting.size);
        const long long pixels = (points * m_state->pixelsPerInch + 36) / 72;
        // A damaged document may carry any size; a page-high glyph is the most.
        font.setPixelSize(static_cast<int>(std::clamp(pixels, 1LL, 20000LL)));
        FontSetting unbold = setting;
        unbold.style &= static_cast<std::uint8_t>(~FontSetting::kBold);
        found = resolved.insert(resolved.end(),
                                {uncoloured, m_state->pixelsPerInch, generation, font, PageFont(unbold).weight()});
    }
    m_state->font = found->font;
    m_state->normalWeight = found->normalWeight;
    m_state->fontColor = setting.color;
    FontChanged();
}

void QtPageCanvas::FontChanged()
{
    m_state->measured = MeasuredFontOf(m_state->font, *m_painter->device());
    m_state->painterFontStale = true;
}

void QtPageCanvas::SetBold(bool bold)
{
    // A heavy face ("Arial Black") stays heavy when bold is switched off.
    const QFont::Weight weight = bold ? std::max(m_state->normalWeight, QFont::Bold) : m_state->normalWeight;
    if (m_state->font.weight() == weight)
        return;
    m_state->font.setWeight(weight);
    FontChanged();
}

std::uint32_t QtPageCanvas::FontColor() const
{
    return m_state->fontColor;
}

void QtPageCanvas::SetFontColor(std::uint32_t color)
{
    m_state->fontColor = color;
}

void QtPageCanvas::TextOut(int x, int y, std::string_view text)
{
    if (text.empty() || !m_painter->isActive())
        return;
    const QString s = ToQString(text);
    const QFontMetrics& metrics = m_state->measured->metrics;
    if (m_state->painterFontStale) {
        m_painter->setFont(m_state->font);
        m_state->painterFontStale = false;
    }
    if (!m_state->transparentText && !m_state->brushClear)
        m_painter->fillRect(x, y, TextWidth(text), metrics.height(), ToQColor(m_state->brushColor));
    const QColor color = ToQColor(m_state->fontColor);
    m_painter->setPen(QPen(color));
    m_painter->drawText(x, y + metrics.ascent(), s);
    if (!m_state->measured->emboldened)
        return;
    const qreal thickening = m_state->font.pixelSize() / kThickeningPerPixelSize;
    if (m_painter->paintEngine()->type() == QPaintEngine::Raster) {
        // On an image, the text again a little to the right: as quick as
        // the text itself, so a repaint stays instant.
        m_painter->drawText(x + std::max(1, qRound(thickening)), y + metrics.ascent(), s);
        return;
    }
    // On paper and in a PDF the text stays text (it can be searched); an
    // outline on top of it thickens every stroke.
    QPainterPath outline;
    outline.addText(x, y + metrics.ascent(), m_state->font, s);
    m_painter->strokePath(outline, QPen(color, thickening, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

int QtPageCanvas::TextWidth(std::string_view text)
{
    TextWidths& widths = *m_state->measured->widths;
    const auto found = widths.find(text);
    if (found != widths.end())
        return found->second;
    const int width = m_state->measured->metrics.horizontalAdvance(ToQString(text));
    if (widths.size() >= kMaxCachedWidths)
        widths.clear();
    widths.emplace(text, width);
    return width;
}

int QtPageCanvas::TextHeight(std::string_view)
{
    return m_state->measured->height;
}

void QtPageCanvas::SetPenColor(std::uint32_t color)
{
    m_state->penColor = color;
}

void QtPageCanvas::SetPenWidth(int width)
{
    m_state->penWidth = std::max(1, width);
}

void QtPageCanvas::SetDevicePixelsPerUnit(double scale)
{
    m_state->devicePixelsPerUnit = scale;
}

double QtPageCanvas::PenWidth() const
{
    const double scale = m_state->devicePixelsPerUnit;
    if (scale == 1)
        return m_state->penWidth;
    // Zoomed, a line is a whole number of device pixels wide, the same for
    // every rule wherever it falls; a fraction would come out 1 or 2 wide.
    return std::max(1.0, std::round(m_state->penWidth * scale)) / scale;
}

void QtPageCanvas::SetBrushColor(std::uint32_t color)
{
    m_state->brushColor = color;
    m_state->brushClear = false;
}

void QtPageCanvas::SetBrushClear()
{
    m_state->brushClear = true;
}

void QtPageCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1 || !m_painter->isActive())
        return;
    QPen pen(ToQColor(m_state->penColor), PenWidth());
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(pen);
    if (m_state->brushClear)
        m_painter->setBrush(Qt::NoBrush);
    else
        m_painter->setBrush(ToQColor(m_state->brushColor));
    // The outline runs through the last pixel inside, x2 - 1 and y2 - 1.
    m_painter->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QtPageCanvas::MoveTo(int x, int y)
{
    m_state->penX = x;
    m_state->penY = y;
}

void QtPageCanvas::LineTo(int x, int y)
{
    const int x0 = m_state->penX;
    const int y0 = m_state->penY;
    m_state->penX = x;
    m_state->penY = y;
    if ((x == x0 && y == y0) || !m_painter->isActive())
        return;
    // Stop one pixel short: the end point belongs to the next line.
    const int dx = std::abs(x - x0);
    const int dy = std::abs(y - y0);
    int ex = x;
    int ey = y;
    if (dx >= dy)
        ex -= x > x0 ? 1 : -1;
    if (dy >= dx)
        ey -= y > y0 ? 1 : -1;
    QPen pen(ToQColor(m_state->penColor), PenWidth());
    pen.setCapStyle(m_state->penWidth == 1 ? Qt::SquareCap : Qt::FlatCap);
    m_painter->setPen(pen);
    if (ex == x0 && ey == y0)
        m_painter->drawPoint(x0, y0);
    else
        m_painter->drawLine(x0, y0, ex, ey);
}

void QtPageCanvas::SetTransparentText(bool transparent)
{
    m_state->transparentText = transparent;
}
