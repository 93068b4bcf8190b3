/*
 * Keeps a map from key to notice line and stacks the lines in a framed child of the host. The bar
 * is positioned by setGeometry over the rectangle the area callback returns, not by a layout of
 * the host. Show replaces any line under the same key, builds its row and positions the bar. Hide
 * deletes the row later and hides the bar once the map is empty. An event filter on the host
 * queues Place whenever the host resizes or asks for a new layout, so the bar follows the area.
 */
#include "ui/NoticeBar.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

NoticeBar::NoticeBar(QWidget* host, std::function<QRect()> area) : QFrame(host), m_host(host), m_area(std::move(area))
{
    setObjectName(QStringLiteral("NoticeBar"));
    setAccessibleName(QStringLiteral("Hinweise"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    // The colours of a tool tip: set apart from the page, readable in any theme.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(6, 3, 6, 3);
    m_layout->setSpacing(2);
    // Watching the host is what lets the bar track its size; see eventFilter.
    m_host->installEventFilter(this);
    // Starts hidden: with no lines there is nothing to show.
    hide();
}

bool NoticeBar::eventFilter(QObject* watched, QEvent* event)
{
    // The host lays out its children after this event: place the bar then.
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        QMetaObject::invokeMethod(this, &NoticeBar::Place, Qt::QueuedConnection);
    // The event is only observed, never swallowed.
    return QFrame::eventFilter(watched, event);
}

void NoticeBar::Place()
{
    // There is nothing to place while the map is empty, and the bar is hidden then.
    if (m_lines.empty())
        return;
    const QRect area = m_area();
    // Activating the layout first makes the size query count rows that were just added or removed.
    m_layout->activate();
    // Wrapped labels make the height depend on the width, so the height is asked for the area's
    // width; the bar never grows past the area's height.
    const int height = hasHeightForWidth() ? heightForWidth(area.width()) : sizeHint().height();
    setGeometry(area.x(), area.y(), area.width(), std::min(height, area.height()));
    // Raised so that it lies above the host's other children instead of under them.
    raise();
}

void NoticeBar::Show(const QString& key, const QString& text, const QString& buttonText, std::function<void()> onButton)
{
    // Removing the old line first is what makes a repeated key replace its notice instead of
    // adding one.
    Hide(key);
    Line line;
    line.row = new QWidget(this);
    line.row->setObjectName(QStringLiteral("Notice_") + key);
    auto* layout = new QHBoxLayout(line.row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    layout->addWidget(icon, 0, Qt::AlignTop);
    line.label = new QLabel(text);
    line.label->setWordWrap(true);
    line.label->setTextFormat(Qt::PlainText);
    line.label->setForegroundRole(QPalette::ToolTipText);
    layout->addWidget(line.label, 1);
    if (!buttonText.isEmpty()) {
        line.button = new QPushButton(buttonText);
        line.button->setFocusPolicy(Qt::NoFocus);
        line.action = std::move(onButton);
        // The action may show this key again, which deletes the button.
        connect(line.button, &QPushButton::clicked, this, [this, key] {
            // Looks the line up by key at click time instead of capturing it, because the line may
            // be gone or replaced by then. The action is copied before the call so it survives if
            // its stored copy is erased while it runs.
            const auto found = m_lines.find(key);
            if (found != m_lines.end() && found->second.action) {
                const std::function<void()> action = found->second.action;
                action();
            }
        });
        layout->addWidget(line.button, 0, Qt::AlignTop);
    }
    auto* close = new QToolButton;
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QStringLiteral("Ausblenden"));
    close->setAccessibleName(QStringLiteral("Hinweis ausblenden"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    // The close button hides only its own key.
    connect(close, &QToolButton::clicked, this, [this, key] { Hide(key); });
    layout->addWidget(close, 0, Qt::AlignTop);
    m_layout->addWidget(line.row);
    // The label pointer is kept before the move, because line is left moved-from and the label is
    // still needed for the alert.
    QLabel* said = line.label;
    m_lines[key] = std::move(line);
    show();
    // Placed at once rather than on the host's next event, so the new line shows at its right
    // size.
    Place();
    // A screen reader speaks a notice as it appears, as it would a message box.
    QAccessibleEvent alert(said, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void NoticeBar::Hide(const QString& key)
{
    const auto found = m_lines.find(key);
    if (found == m_lines.end())
        return;
    // Later: Hide may run inside a click of this very line.
    found->second.row->hide();
    found->second.row->deleteLater();
    // The entry goes at once, so Text and Button already report nothing for this key.
    m_lines.erase(found);
    if (m_lines.empty())
        hide();
    else
        Place();
}

QString NoticeBar::Text(const QString& key) const
{
    const auto found = m_lines.find(key);
    return found == m_lines.end() ? QString() : found->second.label->text();
}

QPushButton* NoticeBar::Button(const QString& key) const
{
    const auto found = m_lines.find(key);
    return found == m_lines.end() ? nullptr : found->second.button;
}
