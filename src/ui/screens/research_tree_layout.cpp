/*
 * Turns the flat research list into the columns, boxes and connecting lines of the tree. The steps
 * of build() depend on their order: tiers come from the prerequisites, positions from the tiers,
 * and links and boxes from the positions. hit() and bounds() read the finished boxes only, so a
 * changed list needs a new build().
 */
#include "ui/screens/research_tree_layout.h"

#include <algorithm>
#include <set>

namespace bodro {

TreeLayout TreeLayout::build(const std::vector<ResearchPtr>& research) {
    TreeLayout out;
    // The nodes that take part, each id once (the first wins), in list order.
    std::vector<const VMResearch*> nodes;
    std::set<std::string> seen;
    for (const ResearchPtr& n : research)
        if (n && n->data && seen.insert(n->data->id).second) nodes.push_back(n.get());

    // Tiers by repeated passes: a node gets one once all its prerequisites have one.
    bool assigned = true;
    // Ends even with a cycle: a pass that places no node is the last one.
    while (assigned) {
        assigned = false;
        for (const VMResearch* n : nodes) {
            const std::string& id = n->data->id;
            if (out.tiers.count(id)) continue;
            int tier = 0;
            bool ready = true;
            for (const std::string& pre : n->data->prerequisites) {
                const auto it = out.tiers.find(pre);
                if (it == out.tiers.end()) {
                    ready = false;
                    break;
                }
                // One column past the deepest prerequisite: with prerequisites in tiers 0 and 2
                // the node lands in tier 3.
                tier = std::max(tier, it->second + 1);
            }
            if (!ready) continue;
            out.tiers[id] = tier;
            assigned = true;
        }
    }
    // An unknown prerequisite or a cycle never resolves: such a node stands in the first column.
    for (const VMResearch* n : nodes) out.tiers.emplace(n->data->id, 0);

    std::map<int, int> rows_in_tier;
    for (const VMResearch* n : nodes) {
        const std::string& id = n->data->id;
        const int tier = out.tiers[id];
        // Each column counts its own rows from 0, so the third node of tier 1 is centred at (240,
        // 310).
        const int row = rows_in_tier[tier]++;
        out.positions[id] = QPointF(tier * GAP_X, row * GAP_Y);
    }

    for (const VMResearch* n : nodes) {
        const QPointF to = out.positions[n->data->id];
        for (const std::string& pre : n->data->prerequisites) {
            // A prerequisite that is not in the list has no position and gets no line.
            const auto it = out.positions.find(pre);
            if (it != out.positions.end()) out.links.emplace_back(it->second, to);
        }
    }

    const QPointF half(NODE_W / 2.0, NODE_H / 2.0);
    for (const VMResearch* n : nodes) {
        const QPointF c = out.positions[n->data->id];
        out.hits.emplace_back(n->data->id, QRectF(c - half, c + half));
    }
    return out;
}

std::string TreeLayout::hit(const QPointF& p) const {
    for (const auto& [id, r] : hits)
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom()) return id;
    return {};
}

QRectF TreeLayout::bounds() const {
    QRectF all;
    // A lone first node gives (-95, -57.5) to (95, 57.5); without nodes the result stays a null
    // rectangle.
    for (const auto& [id, r] : hits) all = all.isNull() ? r : all.united(r);
    return all;
}

}  // namespace bodro
