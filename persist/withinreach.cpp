/*
 * Corrects a window's bounds when too little of its title bar shows on a screen or the window is
 * too large for it. withinReach derives the title bar from the bounds and takes the first area
 * that shows enough of it, falling back to the nearest area. placedInside then shrinks before it
 * moves.
 */
#include "persist/withinreach.h"

#include <QPoint>
#include <algorithm>
#include <limits>

namespace {
QRect titleBar(const QRect &bounds)
{
    return {bounds.left(), bounds.top() - kTitleBarHeight, bounds.width(), kTitleBarHeight};
}

bool showsGrip(const QRect &area, const QRect &bar)
{
    const QRect seen = area.intersected(bar);
    // A window narrower than the grip width needs only its own full width to show.
    return seen.width() >= std::min(kGripWidth, bar.width()) && seen.height() >= kGripHeight;
}

// Squared distance between two rectangles; 0 where they meet.
qint64 distance(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const qint64 dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    // Squared in 64 bits: a gap of 50000 pixels already gives 2500000000, beyond int.
    return dx * dx + dy * dy;
}

const QRect *nearest(const QList<QRect> &areas, const QRect &bar)
{
    const QRect *best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &area : areas) {
        const qint64 d = distance(area, bar);
        if (d < bestDistance) {
            best = &area;
            bestDistance = d;
        }
    }
    return best;
}

// The window whole inside the area, its title bar included, moved as little as it can.
QRect placedInside(const QRect &bounds, const QRect &area)
{
    const int width = std::min(bounds.width(), area.width());
    const int height = std::min(bounds.height(), area.height() - kTitleBarHeight);
    // right() is the last pixel inside, hence the + 1. In an area from 0 to 1919, a window 800
    // wide at 1500 moves to 1120. Width is cut first, so the upper limit never falls below the
    // lower.
    const int left = std::clamp(bounds.left(), area.left(), area.right() + 1 - width);
    const int top = std::clamp(bounds.top(), area.top() + kTitleBarHeight, area.bottom() + 1 - height);
    return {left, top, width, height};
}

bool fits(const QRect &bounds, const QRect &area)
{
    return bounds.width() <= area.width() && bounds.height() <= area.height() - kTitleBarHeight;
}
} // namespace

QRect withinReach(const QRect &bounds, const QList<QRect> &availableAreas)
{
    const QRect bar = titleBar(bounds);
    for (const QRect &area : availableAreas) {
        if (showsGrip(area, bar))
            return fits(bounds, area) ? bounds : placedInside(bounds, area);
    }
    const QRect *area = nearest(availableAreas, bar);
    return area ? placedInside(bounds, *area) : bounds;
}
