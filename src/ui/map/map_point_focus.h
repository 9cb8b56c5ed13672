#pragma once
#include <string>

#include <QPointF>

class QPainter;

namespace bodro {

class GameState;
class MapCamera;

// The keyboard's place among the map's points: none at first, then the point the arrow keys moved
// to. Each move goes to the nearest point in the arrow's direction (from the view's centre when no
// point has the focus yet), and the camera follows a point that would leave the view.
class MapPointFocus {
public:
    MapPointFocus(const GameState& game, MapCamera& camera) : game_(game), camera_(camera) {}

    const std::string& current() const { return current_; }
    bool active() const { return !current_.empty(); }

    // False, and nothing changes, when no point lies that way.
    bool move(QPointF direction);
    // Puts the focus on a point of the city (the camera follows); an unknown id clears it.
    void set(const std::string& location_id);
    void clear() { current_.clear(); }

    // The ring around the focused point, in the map area's pixels.
    void paint(QPainter& p) const;

    // A point's place in world units, or none for an unknown id.
    static bool world_pos(const GameState& game, const std::string& location_id, QPointF& out);

private:
    void follow();

    const GameState& game_;
    MapCamera& camera_;
    std::string current_;
};

}  // namespace bodro
