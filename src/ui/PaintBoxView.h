#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// PageView: shows the last finished page image in one piece and passes
// presses and moves on. When it has no current image (first show, a new
// size, a changed setting) it asks for a repaint before it paints.
class PaintBoxView : public QWidget {
public:
    explicit PaintBoxView(QWidget* parent = nullptr);

    std::function<void()> onRepaint;
    std::function<void(Qt::MouseButton, QPoint)> onPress;
    std::function<void(QPoint)> onMove;
    // Told after each finished page was shown.
    std::function<void()> onPresented;
    // The tooltip of a point of the page; empty: none.
    std::function<QString(QPoint)> toolTipAt;

    // A finished page; it is shown at once.
    void Present(const QImage& image);
    // The shown image no longer matches the state: the next paint redraws.
    void MarkStale();
    const QImage& Image() const { return m_image; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    bool m_stale = true;
    bool m_inRepaint = false;
};
