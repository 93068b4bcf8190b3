#include "ui/PaintBoxView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

PaintBoxView::PaintBoxView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PaintBoxView::Present(const QImage& image)
{
    m_image = image;
    // An image of another size is the empty pass of a resize; the view paints again.
    if (m_image.size() == size())
        m_stale = false;
    if (!m_inRepaint)
        update();
    if (onPresented)
        onPresented();
}

void PaintBoxView::MarkStale()
{
    m_stale = true;
    update();
}

bool PaintBoxView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !toolTipAt)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void PaintBoxView::paintEvent(QPaintEvent* event)
{
    if (m_stale && !m_inRepaint && onRepaint) {
        m_inRepaint = true;
        onRepaint();
        m_inRepaint = false;
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(event->rect(), m_image, event->rect());
}

void PaintBoxView::mousePressEvent(QMouseEvent* event)
{
    if (onPress)
        onPress(event->button(), event->position().toPoint());
}

void PaintBoxView::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(event->position().toPoint());
}
