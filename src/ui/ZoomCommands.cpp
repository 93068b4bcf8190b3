#include "ui/ZoomCommands.h"

#include "ui/PageView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QWheelEvent>

#include <cmath>

namespace {

const QString kGroup = QStringLiteral("TMainForm");
const QString kKey = QStringLiteral("Zoom");

QAction* AddCommand(QMenu& menu, const char* name, const QString& text, const QList<QKeySequence>& keys)
{
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    return action;
}

}  // namespace

ZoomCommands::ZoomCommands(QMenu& menu, QScrollArea& area, PageView& page, QStatusBar& status)
    : QObject(&page), m_area(area), m_page(page)
{
    // "+" lies on a shifted key on some layouts, hence Ctrl+= as well.
    QAction* in = AddCommand(menu, "zoomInAction", QStringLiteral("&Vergrößern"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* out =
        AddCommand(menu, "zoomOutAction", QStringLiteral("Ver&kleinern"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    QAction* reset =
        AddCommand(menu, "zoomResetAction", QStringLiteral("&Originalgröße"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(in, &QAction::triggered, this, [this] { Step(1); });
    connect(out, &QAction::triggered, this, [this] { Step(-1); });
    connect(reset, &QAction::triggered, this, [this] { ZoomTo(100, m_area.viewport()->rect().center()); });

    QSettings settings;
    settings.beginGroup(kGroup);
    bool read = false;
    const int stored = settings.value(kKey).toInt(&read);
    if (read)
        m_page.SetZoom(stored);
    m_level = new QLabel;
    m_level->setObjectName(QStringLiteral("zoomLevel"));
    m_level->setToolTip(QStringLiteral("Zoom der Seite: %1, %2, %3")
                            .arg(in->shortcut().toString(QKeySequence::NativeText),
                                 out->shortcut().toString(QKeySequence::NativeText),
                                 reset->shortcut().toString(QKeySequence::NativeText)));
    status.addPermanentWidget(m_level);
    ShowLevel();
    // Installed after the window's own filter, so it sees the wheel first.
    m_area.viewport()->installEventFilter(this);
}

void ZoomCommands::Step(int direction)
{
    ZoomTo(PageZoom::Step(m_page.Zoom().Percent(), direction), m_area.viewport()->rect().center());
}

void ZoomCommands::ZoomTo(int percent, QPoint anchor)
{
    QScrollBar* h = m_area.horizontalScrollBar();
    QScrollBar* v = m_area.verticalScrollBar();
    const QPoint origin = m_page.pos();
    const double before = m_page.Zoom().Factor();
    // The page point under the anchor, in page units with their fraction.
    const double pageX = (anchor.x() + h->value() - origin.x()) / before;
    const double pageY = (anchor.y() + v->value() - origin.y()) / before;
    if (!m_page.SetZoom(percent))
        return;
    const double after = m_page.Zoom().Factor();
    h->setValue(static_cast<int>(std::lround(pageX * after + origin.x() - anchor.x())));
    v->setValue(static_cast<int>(std::lround(pageY * after + origin.y() - anchor.y())));
    ShowLevel();
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kKey, m_page.Zoom().Percent());
}

void ZoomCommands::ShowLevel()
{
    m_level->setText(QStringLiteral("%1 %").arg(m_page.Zoom().Percent()));
}

bool ZoomCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return QObject::eventFilter(watched, event);
    // One step per notch; a fine-grained wheel or touchpad adds up to one.
    m_wheelRemainder += wheel->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    int percent = m_page.Zoom().Percent();
    for (int i = 0; i < std::abs(notches); ++i)
        percent = PageZoom::Step(percent, notches);
    ZoomTo(percent, wheel->position().toPoint());
    return true;
}
