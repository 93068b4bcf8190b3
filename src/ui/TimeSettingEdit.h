#pragma once

#include <QTimeEdit>

#include <functional>

// A time-of-day setting shown as "HH:mm". Digits always go into the hour or
// the minutes the cursor is in, wherever a click left it and even with the
// whole text selected: "13" gives 13:00, "0830" and "8:30" give 08:30. A
// digit that makes no time (hour 25, minute 75) and a text that cannot be
// read when the box is left are refused with the beep; nothing is changed
// silently.
class TimeSettingEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeSettingEdit(QWidget* parent = nullptr);

    // The beep of a refusal; tests count it. Unset: the system beep.
    static std::function<void()> beepHook;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The section the next digit goes into: the hour when the whole text is selected.
    Section TypingSection() const;
    void TypeDigit(int digit);
    void Refuse();
    // Nothing unreadable may be left behind silently: beeps when the text
    // is no time; Qt then shows the last time again.
    void CheckText();

    QString m_typed;  // digits typed into m_typedSection so far
    Section m_typedSection = NoSection;
};
