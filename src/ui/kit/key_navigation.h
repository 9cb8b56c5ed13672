#pragma once
// Moving a keyboard focus between items drawn on a canvas (the map's points, the research tree's
// nodes) with the arrow keys.
#include <optional>
#include <vector>

#include <QPointF>

namespace bodro::kit {

// The arrow key's direction on screen (x to the right, y down) as a unit step; none for any other key.
std::optional<QPointF> arrow_direction(int key);

// The item nearest `from` that lies in `direction` (within a cone of about 63 degrees either side
// of it), an item straight ahead counting nearer than one as far off to the side; -1 when none
// lies that way. An item at `from` itself is never chosen.
int nearest_in_direction(QPointF from, const std::vector<QPointF>& items, QPointF direction);

}  // namespace bodro::kit
