#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <string>
#include <vector>

#include "core/city.h"

namespace bodro::citymap {

inline constexpr double W = CityConfig::WORLD_WIDTH;
inline constexpr double H = CityConfig::WORLD_HEIGHT;

// The point positions lie on the centres of a 40 x 53 lattice of cells; the street grid runs along
// the lattice lines, so every point stands at a crossing.
inline constexpr int LATTICE_COLS = 40;
inline constexpr int LATTICE_ROWS = 53;
inline constexpr double CELL_W = W / LATTICE_COLS;
inline constexpr double CELL_H = H / LATTICE_ROWS;

inline double lattice_x(int k) { return (k + 0.5) * CELL_W; }
inline double lattice_y(int j) { return (j + 0.5) * CELL_H; }
// Half-way between lattice lines k-1 and k (j-1 and j): district borders and avenues run there,
// so no point ever lies on a border.
inline double mid_x(int k) { return k * CELL_W; }
inline double mid_y(int j) { return j * CELL_H; }

// A curve of varying thickness (the river, a railway line), sampled densely.
struct Band {
    std::vector<QPointF> centre;
    std::vector<double> half_width;

    QPainterPath outline(double extra = 0.0) const;
    // Distance from p to the band's edge; negative inside.
    double clearance(QPointF p) const;
    // The edge on one side (+1 right of the direction of travel, -1 left), pushed out by extra.
    std::vector<QPointF> side(int sign, double extra) const;
};

struct Avenue {
    QPointF a;
    QPointF b;
    double width = 20.0;
};

struct Park {
    QPainterPath area;
    bool forest = false;
};

// Everything that has a fixed place in the city, in world units.
struct CityPlan {
    Band river;
    std::vector<Band> rails;  // open lines into the station
    QRectF rail_yard;         // the station's tracks and platforms
    QRectF station_building;
    QRectF airfield;
    QRectF runway;
    QRectF taxiway;
    QRectF apron;
    QRectF terminal;
    QRectF old_town;  // organic streets instead of the grid
    QPointF kremlin_centre;
    double kremlin_radius = 0.0;
    QRectF campus;
    QRectF stadium;
    std::vector<QPointF> plazas;
    std::vector<Avenue> avenues;
    std::vector<Park> parks;
    QPainterPath water;     // the river's water surface
    QPainterPath reserved;  // where the street grid and ordinary blocks give way

    bool on_grid(QPointF p) const;  // does the ordinary street grid run here?
};

CityPlan make_plan();

// The district of a world position, by the game's rule.
std::string district_at(QPointF p);

struct Clash {
    int index = 0;
    std::string what;
    double clearance = 0.0;
};
// Points closer than the allowed distance to water, the runway, the tracks or the kremlin walls.
std::vector<Clash> check_points(const CityPlan& plan);

}  // namespace bodro::citymap
