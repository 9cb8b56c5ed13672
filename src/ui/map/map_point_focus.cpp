#include "ui/map/map_point_focus.h"

#include <vector>

#include <QPainter>

#include "core/city.h"
#include "services/game_state.h"
#include "ui/kit/key_navigation.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/map_camera.h"
#include "ui/map/points_overlay.h"

namespace bodro {

namespace {
// A followed point is kept this share of the view away from its edges.
constexpr double EDGE_SHARE = 0.12;
}  // namespace

bool MapPointFocus::world_pos(const GameState& game, const std::string& location_id, QPointF& out) {
    const LocationPtr point = game.location(location_id);
    if (!point || !point->data) return false;
    out = QPointF(point->data->map_pos.x * CityConfig::WORLD_WIDTH, point->data->map_pos.y * CityConfig::WORLD_HEIGHT);
    return true;
}

bool MapPointFocus::move(QPointF direction) {
    QPointF from_world;
    const bool from_point = world_pos(game_, current_, from_world);
    // Measured on screen, where the arrows point: the camera's zoom is the same both ways, so
    // this only decides which point is "to the right".
    const QPointF from = from_point ? camera_.world_to_screen(from_world)
                                    : QPointF(camera_.view_size().width() / 2.0, camera_.view_size().height() / 2.0);
    std::vector<QPointF> places;
    std::vector<std::string> ids;
    for (const LocationPtr& point : game_.locations) {
        if (!point || !point->data || point->data->id == current_) continue;
        QPointF world;
        world_pos(game_, point->data->id, world);
        places.push_back(camera_.world_to_screen(world));
        ids.push_back(point->data->id);
    }
    // The first press picks the point nearest the centre, whichever way it points.
    const int best = from_point ? kit::nearest_in_direction(from, places, direction) : [&] {
        int nearest = -1;
        double d_best = 0;
        for (int i = 0; i < static_cast<int>(places.size()); ++i) {
            const QPointF d = places[static_cast<std::size_t>(i)] - from;
            const double d2 = QPointF::dotProduct(d, d);
            if (nearest < 0 || d2 < d_best) {
                nearest = i;
                d_best = d2;
            }
        }
        return nearest;
    }();
    if (best < 0) return false;
    set(ids[static_cast<std::size_t>(best)]);
    return true;
}

void MapPointFocus::set(const std::string& location_id) {
    QPointF world;
    if (!world_pos(game_, location_id, world)) {
        clear();
        return;
    }
    current_ = location_id;
    follow();
}

void MapPointFocus::follow() {
    QPointF world;
    if (!world_pos(game_, current_, world)) return;
    const QSizeF view = camera_.view_size();
    const QPointF at = camera_.world_to_screen(world);
    const QRectF keep(view.width() * EDGE_SHARE, view.height() * EDGE_SHARE, view.width() * (1 - 2 * EDGE_SHARE),
                      view.height() * (1 - 2 * EDGE_SHARE));
    if (keep.contains(at)) return;
    camera_.pan_by(QPointF(view.width() / 2.0, view.height() / 2.0) - at);
}

void MapPointFocus::paint(QPainter& p) const {
    QPointF world;
    if (!world_pos(game_, current_, world)) return;
    const QPointF at = camera_.world_to_screen(world);
    const double r = UiTheme::pxf(PointsOverlay::MARKER_R + 9.0);
    BoxStyle round;
    round.radius = 999;  // as round as the square allows: a circle
    paint_focus_ring(p, QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r)), round);
}

}  // namespace bodro
