#pragma once

#include "ui/PageZoom.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

class RecordedPageCanvas;
struct DrawnTable;
struct PageRecording;

// What a reader of the page (a screen reader) asks of the window besides the
// drawing. Every function may be missing: the page then reads as empty.
struct PageReading {
    // The table of the shown sheet; null before the first drawing.
    std::function<const DrawnTable*()> table;
    // "Dezember 2026, Seite 1 von 2"
    std::function<QString()> caption;
    // The cursor: column 0..7 and store row 0..309.
    std::function<QPoint()> cursor;
    // Typing into the cursor's cell: the reader echoes the keys itself.
    std::function<bool()> editing;
    // The date of a store row's day, as "Dienstag 01.12.2026".
    std::function<QString(int day)> date;
    // The whole ticket (cell 6) or remark (cell 7) of a store row, which the
    // page may cut short.
    std::function<QString(int cell, int row)> fullText;
    // The working-time findings of a day, one text; empty: none.
    std::function<QString(int day)> findings;
};

// PageView: shows the last finished page image in one piece and passes
// presses and moves on, in page units. When it has no current image (first
// show, a new size or zoom, a changed setting) it asks for a repaint before it
// paints. Its parent is the workspace around the page and takes its size.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    std::function<void()> onRepaint;
    std::function<void(Qt::MouseButton, QPoint)> onPress;
    std::function<void(QPoint)> onMove;
    // Told after each finished page was shown.
    std::function<void()> onPresented;
    // The tooltip of a point of the page; empty: none.
    std::function<QString(QPoint)> toolTipAt;
    PageReading reading;

    // The page's size in page units; the view is that size at its zoom.
    void SetPageSize(int width, int height);
    const PageZoom& Zoom() const { return m_zoom; }
    // Answers whether the zoom changed; the page is drawn again at the new one.
    bool SetZoom(int percent);
    // An off-screen page of `width` × `height` page units at the view's zoom
    // and device pixel ratio: drawn at that resolution, shown without scaling.
    // Drawn over the shown page, it draws only what differs from it.
    std::unique_ptr<RecordedPageCanvas> CreateCanvas(int width, int height, int pixelsPerInch);

    // A finished page; it is shown at once, and only where it changed.
    void Present(RecordedPageCanvas& canvas);
    // The next page is drawn whole, not only where it differs.
    void ForgetShownPage();
    // The shown image no longer matches the state: the next paint redraws.
    void MarkStale();
    const QImage& Image() const { return m_image; }
    // Where the last finished page differed from the one before, in view pixels.
    const QRegion& LastDamage() const { return m_damage; }
    // The texts the last finished page drew starting inside `page` (page
    // units), left to right, joined by a space.
    QString TextIn(const QRect& page) const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ApplySize();
    // The image in device pixels that covers a view of this size.
    QSize ImageSize(QSize view) const;

    QImage m_image;
    QRegion m_damage;
    // How m_image was drawn; none when it was not drawn by a canvas of this view.
    std::unique_ptr<PageRecording> m_recording;
    QSize m_pageSize{1, 1};
    PageZoom m_zoom;
    bool m_stale = true;
    bool m_inRepaint = false;
};
