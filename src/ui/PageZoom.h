#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The zoom of the page on screen, 50 % to 300 %. The page is laid out in page
// units (screen pixels at 100 %) whatever the zoom, and drawn at the zoomed
// resolution; page unit p covers the view from p × factor to (p + 1) × factor.
// Both directions of that mapping live here.
class PageZoom {
public:
    static constexpr int kMinPercent = 50;
    static constexpr int kMaxPercent = 300;
    // The steps of Ctrl+Plus and Ctrl+Minus.
    static constexpr std::array<int, 13> kSteps = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

    int Percent() const { return m_percent; }
    double Factor() const { return m_percent / 100.0; }
    // Clamped to kMinPercent..kMaxPercent; answers whether the zoom changed.
    bool SetPercent(int percent);
    // The next step up (`direction` > 0) or down from `percent`; `percent`
    // itself beyond the last step.
    static int Step(int percent, int direction);

    // The page unit under a view point.
    QPoint ToPage(QPointF view) const;
    // The view pixels whose page unit lies inside the rectangle; its edges
    // belong to it, as those of a cell do.
    QRect ToView(const QRect& page) const;
    // The view pixel where page unit (x, y) begins.
    QPoint ToView(QPoint page) const;
    // A length in page units as whole view pixels, rounded.
    int ToViewLength(int pageUnits) const;
    // The view that holds a whole page of this size.
    QSize ViewSize(QSize page) const;

private:
    int m_percent = 100;
};
