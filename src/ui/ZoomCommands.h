#pragma once

#include <QObject>

class PageView;
class QMenu;
class QPoint;
class QLabel;
class QScrollArea;
class QStatusBar;

// Zoom of the page on screen: "Vergrößern" (Ctrl+Plus), "Verkleinern"
// (Ctrl+Minus), "Originalgröße" (Ctrl+0) and Ctrl+wheel over the page. The
// point under the pointer (or the middle of the view) stays where it is; the
// zoom is kept in the per-user settings store and shown in the status line.
class ZoomCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to `menu` and the zoom level to `status`; takes
    // Ctrl+wheel on `area`'s viewport.
    ZoomCommands(QMenu& menu, QScrollArea& area, PageView& page, QStatusBar& status);

    // Zooms to `percent` (clamped), keeping the page point under `anchor`, a
    // point of the viewport, in place.
    void ZoomTo(int percent, QPoint anchor);
    // One step up (`direction` > 0) or down, about the middle of the view.
    void Step(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLevel();

    QScrollArea& m_area;
    PageView& m_page;
    QLabel* m_level = nullptr;
    int m_wheelRemainder = 0;  // eighths of a degree not yet zoomed
};
