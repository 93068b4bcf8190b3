#include "ui/TimeClockCommands.h"

#include "app/EditingSession.h"
#include "app/TimeSheetApp.h"
#include "app/TimeSheetDocument.h"
#include "app/TodayStatus.h"
#include "editing/TimeClock.h"
#include "sheet/LawRules.h"
#include "ui/QtPlatform.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

constexpr int kMinuteMs = 60 * 1000;

std::string DayKey(const CalendarDate& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d ", date.year, date.month, date.day);
    return text;
}

QIcon ClockIcon()
{
    QPixmap face(32, 32);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(16, 16), 13, 13);
    painter.drawLine(QPointF(16, 16), QPointF(16, 7));
    painter.drawLine(QPointF(16, 16), QPointF(22, 19));
    return QIcon(face);
}

}  // namespace

TimeClockCommands::TimeClockCommands(TimeSheetApp& app, QtPlatform& platform, QMenu& editMenu, QStatusBar& statusBar,
                                     QObject* parent)
    : QObject(parent), m_app(app), m_platform(platform)
{
    editMenu.addSeparator();
    m_stampAction = editMenu.addAction(QStringLiteral("&Kommen/Gehen"));
    m_stampAction->setObjectName(QStringLiteral("stampAction"));
    m_stampAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_stampAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_stampAction, &QAction::triggered, this, [this] { Stamp(); });

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("todayStatus"));
    // The line may be cut short; it never makes the window wider.
    m_status->setMinimumWidth(1);
    statusBar.addPermanentWidget(m_status);

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/rerareraveded/icon.png")), this);
        m_tray->setObjectName(QStringLiteral("trayIcon"));
        if (m_tray->icon().isNull())
            m_tray->setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    }
    m_trayMenu = new QMenu;
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    connect(this, &QObject::destroyed, m_trayMenu, &QObject::deleteLater);
    m_trayMenu->addAction(m_stampAction);
    QAction* show = m_trayMenu->addAction(QStringLiteral("Fenster &zeigen"));
    show->setObjectName(QStringLiteral("trayShowAction"));
    connect(show, &QAction::triggered, this, [this] {
        if (showWindow)
            showWindow();
    });
    QAction* quitAction = m_trayMenu->addAction(QStringLiteral("&Beenden"));
    quitAction->setObjectName(QStringLiteral("trayQuitAction"));
    connect(quitAction, &QAction::triggered, this, [this] {
        if (quit)
            quit();
    });
    if (m_tray) {
        m_tray->setContextMenu(m_trayMenu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger && showWindow)
                showWindow();
        });
        m_tray->show();
    }

    m_minute = new QTimer(this);
    m_minute->setSingleShot(true);
    connect(m_minute, &QTimer::timeout, this, [this] {
        Refresh();
        StartMinuteTimer();
    });
    StartMinuteTimer();
}

QPushButton* TimeClockCommands::NewButton()
{
    // A clock face alone: the bar has no room for another caption.
    auto* button = new QPushButton(ClockIcon(), QString());
    button->setObjectName(QStringLiteral("stampButton"));
    button->setAccessibleName(QStringLiteral("Kommen/Gehen"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(
        QStringLiteral("Kommen/Gehen (%1)").arg(m_stampAction->shortcut().toString(QKeySequence::NativeText)));
    connect(button, &QPushButton::clicked, m_stampAction, &QAction::trigger);
    return button;
}

void TimeClockCommands::StartMinuteTimer()
{
    const int intoMinute = QTime::currentTime().second() * 1000 + QTime::currentTime().msec();
    m_minute->start(kMinuteMs - intoMinute + 50);
}

void TimeClockCommands::Stamp()
{
    m_app.Session().StampTimeClock();
    if (afterStamp)
        afterStamp();
    Refresh();
}

QString TimeClockCommands::StatusText() const
{
    return m_status->text();
}

bool TimeClockCommands::KeepsWindowInTray() const
{
    return m_tray && m_tray->isVisible() && m_app.Document().Settings().Newest().timeClock.stayInTray;
}

void TimeClockCommands::Refresh()
{
    const WallTime now = m_platform.Now();
    const std::uint64_t generation = m_app.Document().ChangeGeneration();
    if (!m_shown || m_shown->generation != generation || !(m_shown->now == now))
        m_shown = Shown{generation, now,
                        ComputeTodayStatus(m_app.Document().Store(), m_app.Document().Settings(), now, m_app.Format())};
    const std::optional<TodayStatus>& status = m_shown->status;
    const QString text = status ? QString::fromStdString(TodayStatusText(*status)) : QString();
    m_status->setText(text);
    if (m_tray)
        m_tray->setToolTip(text.isEmpty() ? QStringLiteral("Rerareraveded") : text);
    if (!status || !m_app.Document().Settings().Newest().timeClock.reminders)
        return;
    const bool youth = m_app.Session().LawCheck().ruleEnabled[static_cast<std::size_t>(LawRule::DeYouth8)];
    for (const StampReminder& reminder : DueReminders(*status, now.minute, youth)) {
        if (!m_reminded.insert(DayKey(now.date) + reminder.key).second)
            continue;
        m_platform.ShowNotice("timeClock-" + reminder.key, reminder.text, std::nullopt);
        if (m_tray)
            m_tray->showMessage(QStringLiteral("Kommen/Gehen"), QString::fromStdString(reminder.text));
    }
}

QByteArray TimeClockCommands::StampFromCommandLine(const QByteArray& path, const QByteArray& at,
                                                   const QByteArray& round)
{
    const auto answer = [](const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); };
    const auto error = [&](const char* text) { return answer({{QStringLiteral("error"), QString::fromUtf8(text)}}); };
    const std::string& open = m_app.Document().Path();
    const QString asked = QFileInfo(QFile::decodeName(path)).canonicalFilePath();
    if (open.empty() || asked.isEmpty() ||
        asked != QFileInfo(QFile::decodeName(QByteArray::fromStdString(open))).canonicalFilePath())
        return answer({{QStringLiteral("open"), false}});
    const std::optional<StampInstant> instant = ParseStampInstant(at.toStdString());
    if (!instant)
        return error("Ungültige Zeit.");
    std::optional<int> step;
    if (!round.isEmpty()) {
        bool ok = false;
        step = round.toInt(&ok);
        if (!ok || StampRoundingStep(*step) != *step)
            return error("Ungültige Rundung.");
    }
    if (m_app.Session().IsBusy())
        return error("Das Programm wartet auf eine Antwort; bitte dort stempeln.");
    const WallTime now{{instant->day.year, instant->day.month, instant->day.day}, instant->minute};
    const EditingSession::StampOutcome outcome = m_app.Session().Stamp(now, step, false);
    if (!outcome.stamped)
        return answer({{QStringLiteral("error"), QString::fromStdString(outcome.error)}});
    if (afterStamp)
        afterStamp();
    Refresh();
    const EditingSession::StampResult& cell = *outcome.stamped;
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", cell.date.year, cell.date.month, cell.date.day);
    char time[32];
    std::snprintf(time, sizeof time, "%02d:%02d", cell.minute / 60, cell.minute % 60);
    return answer({{QStringLiteral("date"), QString::fromLatin1(date)},
                   {QStringLiteral("row"), cell.row},
                   {QStringLiteral("field"), QString::fromLatin1(StampFieldName(cell.column))},
                   {QStringLiteral("time"), QString::fromLatin1(time)}});
}
