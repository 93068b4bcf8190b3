#include "ui/TimeSettingEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

std::function<void()> TimeSettingEdit::beepHook;

TimeSettingEdit::TimeSettingEdit(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    // The text itself takes the clicks; the box learns of them here.
    lineEdit()->installEventFilter(this);
}

QDateTimeEdit::Section TimeSettingEdit::TypingSection() const
{
    const QLineEdit* edit = lineEdit();
    if (edit->hasSelectedText() && edit->selectedText() == edit->text())
        return HourSection;
    return currentSection() == MinuteSection ? MinuteSection : HourSection;
}

void TimeSettingEdit::Refuse()
{
    if (beepHook)
        beepHook();
    else
        QApplication::beep();
}

void TimeSettingEdit::TypeDigit(int digit)
{
    const Section section = TypingSection();
    if (section != m_typedSection) {
        m_typed.clear();
        m_typedSection = section;
    }
    const int limit = section == HourSection ? 23 : 59;
    // A third digit starts the section over.
    const QString typed = m_typed.size() >= 2 ? QString::number(digit) : m_typed + QString::number(digit);
    if (typed.toInt() > limit) {
        Refuse();
        setSelectedSection(section);
        return;
    }
    const QTime shown = time();
    setTime(section == HourSection ? QTime(typed.toInt(), shown.minute()) : QTime(shown.hour(), typed.toInt()));
    // Complete when no further digit could follow (two typed, or "3" of an hour).
    const bool complete = typed.size() == 2 || typed.toInt() * 10 > limit;
    if (complete && section == HourSection) {
        m_typed.clear();
        m_typedSection = MinuteSection;
        setSelectedSection(MinuteSection);
        return;
    }
    m_typed = typed;
    setSelectedSection(section);
}

void TimeSettingEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
        TypeDigit(text.at(0).digitValue());
        return;
    }
    if (plain && text.size() == 1 && (text.at(0) == QLatin1Char(':') || text.at(0) == QLatin1Char('.'))) {
        // On to the minutes, where the typing of "8:30" continues.
        if (TypingSection() == HourSection) {
            m_typed.clear();
            m_typedSection = MinuteSection;
            setSelectedSection(MinuteSection);
        }
        return;
    }
    m_typed.clear();
    m_typedSection = NoSection;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        CheckText();
    const QString before = lineEdit()->text();
    QTimeEdit::keyPressEvent(event);
    // A letter or another character no time holds.
    if (plain && text.size() == 1 && text.at(0).isPrint() && lineEdit()->text() == before)
        Refuse();
}

bool TimeSettingEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A click puts the cursor into the hour or the minutes: that part is
    // selected, so that typing replaces it as after Tab.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        m_typed.clear();
        m_typedSection = NoSection;
        setSelectedSection(currentSection() == MinuteSection ? MinuteSection : HourSection);
    }
    return QTimeEdit::eventFilter(watched, event);
}

void TimeSettingEdit::focusInEvent(QFocusEvent* event)
{
    m_typed.clear();
    m_typedSection = NoSection;
    QTimeEdit::focusInEvent(event);
}

void TimeSettingEdit::focusOutEvent(QFocusEvent* event)
{
    CheckText();
    QTimeEdit::focusOutEvent(event);
}

void TimeSettingEdit::CheckText()
{
    QString text = lineEdit()->text();
    int position = lineEdit()->cursorPosition();
    if (validate(text, position) != QValidator::Acceptable)
        Refuse();
}
