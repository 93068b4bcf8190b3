#include "ui/PageView.h"

#include "ui/PageAccessible.h"
#include "ui/PageFonts.h"
#include "ui/QtPageCanvas.h"
#include "ui/RecordedPage.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Monatsblatt"));
    MakePageReadable(this);
}

PageView::~PageView() = default;

void PageView::SetPageSize(int width, int height)
{
    m_pageSize = QSize(width, height);
    ApplySize();
}

bool PageView::SetZoom(int percent)
{
    if (!m_zoom.SetPercent(percent))
        return false;
    ApplySize();
    return true;
}

void PageView::ApplySize()
{
    setFixedSize(m_zoom.ViewSize(m_pageSize));
    if (parentWidget())
        parentWidget()->setFixedSize(width() + 2 * x(), height() + 2 * y());
    MarkStale();
}

QSize PageView::ImageSize(QSize view) const
{
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::ceil(view.width() * ratio)), static_cast<int>(std::ceil(view.height() * ratio))};
}

std::unique_ptr<RecordedPageCanvas> PageView::CreateCanvas(int width, int height, int pixelsPerInch)
{
    const QSize size = ImageSize(m_zoom.ViewSize(QSize(width, height)));
    const qreal ratio = devicePixelRatioF();
    // The shown image is drawn over when it fits: the screen gets it again
    // only when the page is finished, and a fresh one costs more than the
    // drawing once it is large (a zoomed page on a dense screen: 50 MB).
    const bool fits = m_image.size() == size;
    QImage buffer = fits ? std::exchange(m_image, QImage()) : QImage(size, QImage::Format_RGB32);
    std::unique_ptr<PageRecording> shown = std::exchange(m_recording, nullptr);
    // Only what changed is drawn while the image shows the recorded page at
    // the same resolution.
    if (!fits || !shown || shown->imageSize != size || shown->devicePixelRatio != ratio ||
        shown->scale != m_zoom.Factor() || shown->pixelsPerInch != pixelsPerInch ||
        shown->fontsGeneration != PageFontsGeneration())
        shown.reset();
    m_stale = true;
    const bool keepPixels = shown != nullptr;
    return std::make_unique<RecordedPageCanvas>(
        std::make_unique<QtImageCanvas>(std::move(buffer), pixelsPerInch, m_zoom.Factor(), ratio, keepPixels),
        std::move(shown), m_zoom.Factor());
}

void PageView::ForgetShownPage()
{
    m_recording.reset();
    MarkStale();
}

void PageView::Present(RecordedPageCanvas& canvas)
{
    m_image = canvas.Finish(m_damage);
    m_recording = canvas.TakeRecording();
    // An image of another size is the empty pass of a resize; the view paints again.
    if (m_image.size() == ImageSize(size()) && m_image.devicePixelRatio() == devicePixelRatioF())
        m_stale = false;
    if (!m_inRepaint)
        update(m_damage);
    if (onPresented)
        onPresented();
    AnnouncePresentedPage(this);
}

QString PageView::TextIn(const QRect& page) const
{
    if (!m_recording)
        return {};
    std::vector<const PageOp*> texts;
    for (const PageOp& op : m_recording->ops)
        if (op.kind == PageOp::Kind::Text && !op.text.empty() && page.contains(op.x1, op.y1))
            texts.push_back(&op);
    std::stable_sort(texts.begin(), texts.end(), [](const PageOp* a, const PageOp* b) { return a->x1 < b->x1; });
    QString joined;
    for (const PageOp* op : texts) {
        if (!joined.isEmpty())
            joined += u' ';
        joined += QString::fromStdString(op->text);
    }
    return joined;
}

void PageView::MarkStale()
{
    m_stale = true;
    update();
}

bool PageView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !toolTipAt)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(m_zoom.ToPage(help->pos()));
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void PageView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A page in the desktop's colours follows a change of theme.
    if (event->type() == QEvent::PaletteChange)
        MarkStale();
}

void PageView::paintEvent(QPaintEvent* event)
{
    // On a screen of another pixel ratio the page is drawn anew for it.
    if (m_image.devicePixelRatio() != devicePixelRatioF())
        m_stale = true;
    if (m_stale && !m_inRepaint && onRepaint) {
        m_inRepaint = true;
        onRepaint();
        m_inRepaint = false;
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // One image pixel to one device pixel: the image carries the ratio.
    painter.drawImage(QPointF(0, 0), m_image);
}

void PageView::mousePressEvent(QMouseEvent* event)
{
    if (onPress)
        onPress(event->button(), m_zoom.ToPage(event->position()));
}

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(m_zoom.ToPage(event->position()));
}
