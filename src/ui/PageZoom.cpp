#include "ui/PageZoom.h"

#include <algorithm>
#include <cmath>

namespace {

// Percent arithmetic in doubles is exact for whole numbers of this size, so a
// unit's first view pixel maps back to that unit, never the one before.
int Floor(double value)
{
    return static_cast<int>(std::floor(value));
}

int Ceil(double value)
{
    return static_cast<int>(std::ceil(value));
}

}  // namespace

bool PageZoom::SetPercent(int percent)
{
    const int clamped = std::clamp(percent, kMinPercent, kMaxPercent);
    if (clamped == m_percent)
        return false;
    m_percent = clamped;
    return true;
}

int PageZoom::Step(int percent, int direction)
{
    if (direction > 0) {
        const auto* next = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
        return next == kSteps.end() ? percent : *next;
    }
    const auto* below = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    return below == kSteps.begin() ? percent : *(below - 1);
}

QPoint PageZoom::ToPage(QPointF view) const
{
    return {Floor(view.x() * 100 / m_percent), Floor(view.y() * 100 / m_percent)};
}

QRect PageZoom::ToView(const QRect& page) const
{
    const auto first = [this](int unit) { return Ceil(unit * m_percent / 100.0); };
    return QRect(QPoint(first(page.left()), first(page.top())),
                 QPoint(first(page.right() + 1) - 1, first(page.bottom() + 1) - 1));
}

QPoint PageZoom::ToView(QPoint page) const
{
    return {Ceil(page.x() * m_percent / 100.0), Ceil(page.y() * m_percent / 100.0)};
}

int PageZoom::ToViewLength(int pageUnits) const
{
    return static_cast<int>(std::lround(pageUnits * m_percent / 100.0));
}

QSize PageZoom::ViewSize(QSize page) const
{
    return {Ceil(page.width() * m_percent / 100.0), Ceil(page.height() * m_percent / 100.0)};
}
