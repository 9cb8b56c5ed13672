#include "ui/map/city_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/point_generator.h"

namespace bodro::citymap {

namespace {

struct Knot {
    double x;
    double y;
    double half_width;
};

// Catmull-Rom through the knots, about one sample per `step` world units.
Band smooth_band(const std::vector<Knot>& knots, double step) {
    Band band;
    const auto at = [&](long i) {
        return knots[static_cast<std::size_t>(std::clamp<long>(i, 0, static_cast<long>(knots.size()) - 1))];
    };
    for (long i = 0; i + 1 < static_cast<long>(knots.size()); ++i) {
        const Knot p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        const int n = std::max(2, static_cast<int>(len / step));
        for (int s = 0; s < n; ++s) {
            const double t = static_cast<double>(s) / n, t2 = t * t, t3 = t2 * t;
            const auto cr = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            band.centre.emplace_back(cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y));
            band.half_width.push_back(p1.half_width + (p2.half_width - p1.half_width) * (3 * t2 - 2 * t3));
        }
    }
    band.centre.emplace_back(knots.back().x, knots.back().y);
    band.half_width.push_back(knots.back().half_width);
    return band;
}

QPainterPath rect_path(const QRectF& r) {
    QPainterPath p;
    p.addRect(r);
    return p;
}

// The area between lattice lines k0..k1 and j0..j1, kept clear of the streets along them
// (-1 and the lattice size reach past the map's edges).
QRectF lattice_rect(int k0, int j0, int k1, int j1) {
    const auto x = [](int k) { return k < 0 ? -40.0 : k >= LATTICE_COLS ? W + 40 : lattice_x(k); };
    const auto y = [](int j) { return j < 0 ? -40.0 : j >= LATTICE_ROWS ? H + 40 : lattice_y(j); };
    return QRectF(QPointF(x(k0) + 7, y(j0) + 7), QPointF(x(k1) - 7, y(j1) - 7));
}

QPainterPath ellipse_path(QPointF c, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

}  // namespace

QPainterPath Band::outline(double extra) const {
    const auto right = side(+1, extra);
    auto left = side(-1, extra);
    QPolygonF poly;
    for (const auto& p : right) poly << p;
    std::reverse(left.begin(), left.end());
    for (const auto& p : left) poly << p;
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

std::vector<QPointF> Band::side(int sign, double extra) const {
    std::vector<QPointF> out;
    const std::size_t n = centre.size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = centre[i == 0 ? 0 : i - 1];
        const QPointF b = centre[i + 1 < n ? i + 1 : n - 1];
        double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double len = std::hypot(dx, dy);
        if (len > 0) dx /= len, dy /= len;
        const double r = half_width[i] + extra;
        out.emplace_back(centre[i].x() - sign * dy * r, centre[i].y() + sign * dx * r);
    }
    return out;
}

double Band::clearance(QPointF p) const {
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
        const QPointF a = centre[i], b = centre[i + 1];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
        const double hw = half_width[i] + (half_width[i + 1] - half_width[i]) * t;
        best = std::min(best, d - hw);
    }
    return best;
}

std::string district_at(QPointF p) { return PointGenerator::district_for(p.x() / W, p.y() / H); }

bool CityPlan::on_grid(QPointF p) const {
    return !old_town.contains(p) && !reserved.contains(p) && !water.contains(p);
}

CityPlan make_plan() {
    CityPlan plan;

    // The river comes down from the north between Заречный and the old town, slipping round the
    // points on its banks, then widens and turns south-east past the embankment of Прибрежный.
    plan.river = smooth_band(
        {
            {1500, -60, 42},  {1500, 600, 42},  {1508, 1000, 42}, {1580, 1210, 42}, {1636, 1380, 42},
            {1596, 1580, 42}, {1512, 1790, 42}, {1500, 2100, 44}, {1500, 2900, 48}, {1500, 3700, 52},
            {1512, 4080, 60}, {1580, 4420, 80}, {1760, 4700, 110}, {2080, 4880, 135}, {2420, 5020, 150},
            {2650, 5260, 165}, {2800, 5620, 185}, {2900, 6000, 200}, {2950, 6400, 210},
        },
        8.0);
    plan.water = plan.river.outline();

    // Railway: the northern line runs down the east edge into the station; the yard's tracks leave
    // the map eastward.
    plan.rail_yard = QRectF(lattice_x(33) + 7, lattice_y(38) + 7, W - lattice_x(33), lattice_y(41) - lattice_y(38) - 14);
    plan.station_building = QRectF(lattice_x(32) + 14, lattice_y(38) + 30, 96, lattice_y(41) - lattice_y(38) - 60);
    plan.rails.push_back(smooth_band({{4770, -40, 9}, {4770, 3900, 9}, {4764, 4300, 9}, {4720, 4520, 9}, {4620, 4625, 9}}, 8.0));
    plan.rails.push_back(smooth_band({{4420, 4960, 9}, {4620, 5050, 9}, {4860, 5170, 9}}, 8.0));

    // The airfield lies in the south-east corner; its runway runs off the map's edge.
    plan.airfield = QRectF(3560, 6020, W - 3560 + 20, H - 6020 + 20);
    plan.runway = QRectF(3660, 6170, W - 3660 + 20, 56);
    plan.taxiway = QRectF(3760, 6084, W - 3760 + 20, 16);
    plan.apron = QRectF(4080, 6028, 300, 60);
    plan.terminal = QRectF(4090, 5950, 300, 52);

    // The old town: organic streets round a walled kremlin.
    plan.old_town = QRectF(mid_x(13), mid_y(10), mid_x(28) - mid_x(13), mid_y(29) - mid_y(10));
    plan.kremlin_centre = QPointF(2580, 2160);
    plan.kremlin_radius = 175;

    plan.campus = lattice_rect(28, 14, 31, 20);
    plan.stadium = lattice_rect(34, 11, 37, 15);
    plan.plazas = {{4200, 3460}, {3360, 3460}};

    // Avenues along the district borders (half-way between lattice lines) and a few more.
    const auto av = [&](double x1, double y1, double x2, double y2, double w = 20.0) {
        plan.avenues.push_back({QPointF(x1, y1), QPointF(x2, y2), w});
    };
    av(-20, mid_y(10), W + 20, mid_y(10), 24);          // the northern belt
    av(mid_x(28), -20, mid_x(28), 6020, 24);            // the eastern boulevard
    av(mid_x(28), mid_y(21), W + 20, mid_y(21));        // Студенческий / Центр
    av(-20, mid_y(24), mid_x(15), mid_y(24));           // Заречный / Промышленный, over the river
    av(-20, mid_y(29), W + 20, mid_y(29), 24);          // across the middle
    av(mid_x(28), mid_y(32), W + 20, mid_y(32));        // Центр / Вокзальный
    av(mid_x(6), mid_y(10), mid_x(6), mid_y(42));       // the western avenue
    av(mid_x(35), mid_y(10), mid_x(35), mid_y(38) + 6); // the eastern avenue, down to the station
    av(-20, mid_y(42), mid_x(28), mid_y(42));           // edge of the park, over the river

    // Parks and woods where no point stands.
    QPainterPath north_park;
    north_park.addRoundedRect(lattice_rect(18, -1, 27, 5), 40, 40);
    plan.parks.push_back({north_park, false});
    plan.parks.push_back({rect_path(lattice_rect(-1, -1, 8, 8)), true});
    QPainterPath south_park;  // Парковый and the far bank of the river below it; the water covers the rest
    south_park.moveTo(-40, mid_y(42) + 12);
    south_park.lineTo(1480, mid_y(42) + 12);
    for (const QPointF& c : plan.river.centre)
        if (c.y() > mid_y(42) + 12) south_park.lineTo(c);
    south_park.lineTo(plan.river.centre.back().x(), H + 40);
    south_park.lineTo(-40, H + 40);
    south_park.closeSubpath();
    plan.parks.push_back({south_park, false});
    plan.parks.push_back({rect_path(lattice_rect(37, 25, 40, 30)), false});  // city garden
    plan.parks.push_back({rect_path(lattice_rect(1, 11, 4, 15)), false});    // Заречный square
    plan.parks.push_back({ellipse_path({1790, 2740}, 150, 120), false});              // old-town garden

    QPainterPath reserved;
    for (const auto& park : plan.parks) reserved.addPath(park.area);
    reserved.addRect(plan.rail_yard);
    reserved.addRect(lattice_rect(31, 38, 33, 41));  // the station and its square
    reserved.addRect(plan.airfield);
    reserved.addRect(plan.terminal.adjusted(-20, -20, 20, 0));
    reserved.addRect(plan.campus);
    reserved.addRect(plan.stadium);
    for (const QPointF& c : plan.plazas) reserved.addEllipse(c, 80, 80);
    for (const auto& rail : plan.rails) reserved.addPath(rail.outline(16));
    reserved.setFillRule(Qt::WindingFill);
    plan.reserved = reserved;
    return plan;
}

std::vector<Clash> check_points(const CityPlan& plan) {
    // A marker's centre must keep this far from water and tracks (world units, 1 unit = 2.5 m).
    constexpr double MIN_WATER = 50.0;
    constexpr double MIN_RAIL = 60.0;
    std::vector<Clash> clashes;
    const auto& positions = CityPositions::positions();
    for (int i = 0; i < CityPositions::COUNT; ++i) {
        const QPointF p(positions[static_cast<std::size_t>(i)].x * W, positions[static_cast<std::size_t>(i)].y * H);
        const auto add = [&](const char* what, double c) { clashes.push_back({i, what, c}); };
        const double water = plan.river.clearance(p);
        if (water < MIN_WATER || plan.water.contains(p)) add("river", water);
        for (const auto& rail : plan.rails) {
            const double c = rail.clearance(p);
            if (c < MIN_RAIL) add("railway", c);
        }
        const auto rect_clearance = [&](const QRectF& r) {
            const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
            const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
            return r.contains(p) ? -1.0 : std::hypot(dx, dy);
        };
        if (const double c = rect_clearance(plan.rail_yard); c < MIN_RAIL) add("station tracks", c);
        if (const double c = rect_clearance(plan.airfield); c < MIN_RAIL) add("airfield", c);
        if (const double c = rect_clearance(plan.runway); c < MIN_RAIL) add("runway", c);
        if (const double c = std::hypot(p.x() - plan.kremlin_centre.x(), p.y() - plan.kremlin_centre.y()) -
                             plan.kremlin_radius;
            c < MIN_WATER)
            add("kremlin", c);
        if (rect_clearance(plan.stadium) < 40.0) add("stadium", rect_clearance(plan.stadium));
        for (const auto& park : plan.parks)
            if (park.area.contains(p)) add(park.forest ? "forest" : "park", 0.0);
    }
    return clashes;
}

}  // namespace bodro::citymap
