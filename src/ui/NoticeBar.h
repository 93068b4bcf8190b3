#pragma once

#include <QFrame>
#include <QRect>
#include <QString>

#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A bar of notices over the top of the page: each a line of text with an
// optional button and a close button. It floats over the page rather than
// pushing it down, so nothing moves under the pointer when a notice comes or
// goes. It never takes the keyboard, so the user goes on typing while it
// shows. Notices are kept by key: showing a key again replaces its text,
// other keys stay; the bar hides when none is left.
class NoticeBar : public QFrame {
    Q_OBJECT
public:
    // Floats over the top of `area()`, a rectangle of `host` that follows
    // its size and what it shows.
    NoticeBar(QWidget* host, std::function<QRect()> area);

    // Takes the top of the area again; the host calls it when the area moved.
    void Place();

    // `buttonText` empty: no button.
    void Show(const QString& key, const QString& text, const QString& buttonText = {},
              std::function<void()> onButton = {});
    void Hide(const QString& key);
    // The text shown under `key`; empty when there is none.
    QString Text(const QString& key) const;
    // The button shown under `key`, or nullptr.
    QPushButton* Button(const QString& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Line {
        QWidget* row = nullptr;
        QLabel* label = nullptr;
        QPushButton* button = nullptr;
        std::function<void()> action;
    };
    std::map<QString, Line> m_lines;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_host;
    std::function<QRect()> m_area;
};
