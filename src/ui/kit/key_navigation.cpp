/*
 * Turns arrow keys into unit steps, with y growing downwards, and picks the item that best
 * continues from a point along a direction, by splitting each offset into a part along it and a
 * part across.
 */
#include "ui/kit/key_navigation.h"

#include <cmath>
#include <limits>

#include <Qt>

namespace bodro::kit {

std::optional<QPointF> arrow_direction(int key) {
    switch (key) {
        case Qt::Key_Left:
            return QPointF(-1, 0);
        case Qt::Key_Right:
            return QPointF(1, 0);
        case Qt::Key_Up:
            return QPointF(0, -1);
        case Qt::Key_Down:
            return QPointF(0, 1);
        default:
            return std::nullopt;
    }
}

int nearest_in_direction(QPointF from, const std::vector<QPointF>& items, QPointF direction) {
    const double length = std::hypot(direction.x(), direction.y());
    // Written negated so that a NaN length is refused too.
    if (!(length > 0.0)) return -1;
    const QPointF ahead = direction / length;
    const QPointF side(-ahead.y(), ahead.x());
    int best = -1;
    double best_score = std::numeric_limits<double>::infinity();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const QPointF d = items[static_cast<std::size_t>(i)] - from;
        const double along = d.x() * ahead.x() + d.y() * ahead.y();
        const double across = std::abs(d.x() * side.x() + d.y() * side.y());
        // Drops the starting point itself, whatever lies behind, and anything over about 63
        // degrees off the direction.
        if (!(along > 1e-9) || across > 2.0 * along) continue;
        // Off to the side counts double: Right from a point picks the one beside it rather than a
        // slightly nearer one far below.
        const double score = along + 2.0 * across;
        // Going right from (0, 0), (10, 0) scores 10 and beats (6, 5) with 16; on a tie the
        // earlier item stays.
        if (score < best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

}  // namespace bodro::kit
