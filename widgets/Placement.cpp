/*
 * Picks a window's corner by trying a small grid of positions and scoring each by the area it
 * would cover.
 */
#include "widgets/Placement.h"

#include <algorithm>
#include <limits>

namespace {
// Ground shared by two of the others counts twice. The product is taken in 64 bits so that large
// areas cannot overflow.
qint64 Overlap(const QRect& r, const QList<QRect>& others)
{
    qint64 area = 0;
    for (const QRect& o : others) {
        const QRect common = r.intersected(o);
        if (!common.isEmpty()) area += qint64(common.width()) * common.height();
    }
    return area;
}
}  // namespace

QPoint PlaceInside(const QRect& visible, const QSize& size, const QPoint& now, const QList<QRect>& others)
{
    if (visible.contains(QRect(now, size))) return now;
    // No candidate could fit, so each axis is clamped by itself. At width 1000 in a visible 0 to
    // 799, the inner min gives at most -200 and the outer max brings it back to 0.
    if (size.width() > visible.width() || size.height() > visible.height()) {
        const int x = std::max(visible.left(), std::min(now.x(), visible.right() + 1 - size.width()));
        const int y = std::max(visible.top(), std::min(now.y(), visible.bottom() + 1 - size.height()));
        return QPoint(x, y);
    }
    // QRect's right() is left + width - 1, hence the + 1: a 300 wide window in 0 to 799 gets x =
    // 500.
    QList<int> xs{visible.left(), visible.right() + 1 - size.width()};
    QList<int> ys{visible.top(), visible.bottom() + 1 - size.height()};
    for (const QRect& o : others) {
        xs << o.right() + 1 << o.left() - size.width();
        ys << o.bottom() + 1 << o.top() - size.height();
    }
    QPoint best = visible.topLeft();
    qint64 least = std::numeric_limits<qint64>::max();
    for (int y : ys) {
        for (int x : xs) {
            const QRect r(QPoint(x, y), size);
            if (!visible.contains(r)) continue;
            const qint64 overlap = Overlap(r, others);
            const bool better =
                overlap < least || (overlap == least && (y < best.y() || (y == best.y() && x < best.x())));
            if (better) {
                least = overlap;
                best = r.topLeft();
            }
        }
    }
    return best;
}
