#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "core/vm_research.h"

namespace bodro {

// Where every technology of the tree goes: columns by depth, rows in list order. All in tree
// coordinates (logical pixels, the first column's and first row's centres at 0).
struct TreeLayout {
    static constexpr double NODE_W = 190.0;
    static constexpr double NODE_H = 115.0;
    static constexpr double GAP_X = 240.0;  // between column centres
    static constexpr double GAP_Y = 155.0;  // between row centres

    std::map<std::string, int> tiers;
    std::map<std::string, QPointF> positions;  // box centres
    std::vector<std::pair<QPointF, QPointF>> links;  // prerequisite's centre -> dependent's centre
    std::vector<std::pair<std::string, QRectF>> hits;  // node boxes, in list order

    static TreeLayout build(const std::vector<ResearchPtr>& research);
    // The first node whose box holds the point (left and top edges in, right and bottom out), or "".
    std::string hit(const QPointF& tree_point) const;
    // The rectangle covering every box.
    QRectF bounds() const;
};

}  // namespace bodro
