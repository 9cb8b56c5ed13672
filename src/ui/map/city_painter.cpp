/*
 * Paints a city plan into an image as flat-coloured layers, from open ground up to a colour wash
 * over each district. The entry points at the end set up a transform from world units to pixels
 * and hand the work to one Painter, whose layers run in a fixed order because later ones cover
 * earlier ones. The layers share a QPainter and one seeded random generator, so the order and
 * number of random draws are part of the picture. The street plan is made before the blocks are
 * built: it fills two lists that the centre's joins and the street strokes read later.
 */
#include "ui/map/city_painter.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>

#include "core/catalog.h"
#include "core/rng.h"

namespace bodro::citymap {

namespace {

constexpr double PI = 3.14159265358979323846;
// The generator starts from this fixed value, so the same plan gives the same trees, roofs and
// missing streets each time. Another value gives another city, and close-ups then no longer match
// a whole picture painted with the old one.
constexpr std::uint32_t PICTURE_SEED = 48151623u;

// Flat colours: the picture must compress well and stay calm under the markers.
const QColor LAND(236, 231, 218);
const QColor STREET(252, 250, 245);
const QColor STREET_CASING(214, 205, 190);
const QColor AVENUE(255, 246, 214);
const QColor AVENUE_CASING(214, 192, 142);
const QColor WATER(146, 198, 224);
const QColor WATER_EDGE(118, 178, 209);
const QColor EMBANKMENT(198, 188, 170);
const QColor SAND(236, 221, 172);
const QColor PROMENADE(242, 234, 216);
const QColor PARK(190, 219, 163);
const QColor FOREST(168, 205, 146);
const QColor TREE(146, 192, 118);
const QColor TREE_DARK(120, 170, 96);
const QColor PATH(240, 232, 205);
const QColor BALLAST(205, 198, 186);
const QColor RAIL(110, 104, 98);
const QColor SLEEPER(168, 158, 144);
const QColor ASPHALT(128, 131, 138);
const QColor GRASS(210, 227, 182);

// Blends each channel in a straight line: t = 0 gives a and t = 1 gives b. White mixed with a
// channel of 0 at t = 0.2 gives 0.8, the darkest a channel of the district wash can get. Alpha is
// not blended; the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The catalogue's components are passed on unscaled, so they have to lie between 0 and 1, the
// range fromRgbF takes.
QColor district_colour(const std::string& name) {
    const Color c = Catalog::district_info(name).color;
    return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
}

enum class Style { North, Riverbank, Industrial, Centre, Campus, Station, Airfield, Park, OldTown, Plain };

// Names are matched exactly. One that is not listed, a misspelt one included, falls through to
// Plain without an error, so renaming a district in the data needs the same change here.
Style style_of(const std::string& district) {
    if (district == "Северный") return Style::North;
    if (district == "Заречный") return Style::Riverbank;
    if (district == "Промышленный") return Style::Industrial;
    if (district == "Центр") return Style::Centre;
    if (district == "Студенческий") return Style::Campus;
    if (district == "Вокзальный") return Style::Station;
    if (district == "Авиагородок") return Style::Airfield;
    if (district == "Парковый") return Style::Park;
    if (district == "Старый город") return Style::OldTown;
    return Style::Plain;  // Прибрежный
}

// Roof colours per style: a few flat shades each.
QColor roof(Style style, Rng& rng) {
    static const QColor north[] = {{214, 200, 186}, {206, 196, 188}, {222, 208, 190}};
    static const QColor river[] = {{222, 176, 150}, {210, 168, 146}, {226, 190, 160}};
    static const QColor industry[] = {{184, 190, 200}, {196, 198, 204}, {176, 182, 192}};
    static const QColor centre[] = {{206, 186, 158}, {198, 178, 154}, {214, 196, 166}};
    static const QColor campus[] = {{208, 192, 204}, {200, 188, 206}, {214, 200, 206}};
    static const QColor station[] = {{208, 196, 172}, {198, 186, 166}, {216, 204, 178}};
    static const QColor avia[] = {{200, 198, 214}, {212, 204, 214}, {194, 196, 210}};
    static const QColor old_town[] = {{222, 170, 132}, {214, 160, 124}, {228, 184, 144}, {206, 172, 140}};
    static const QColor plain[] = {{212, 196, 178}, {204, 190, 176}, {220, 204, 182}};
    // The pointer carries no length, so n must match the array: four shades for old_town, three
    // for the others. Each call takes one number from the shared generator.
    const auto pick = [&](const QColor* list, int n) { return list[rng.randint(0, n - 1)]; };
    switch (style) {
        case Style::North: return pick(north, 3);
        case Style::Riverbank: return pick(river, 3);
        case Style::Industrial: return pick(industry, 3);
        case Style::Centre: return pick(centre, 3);
        case Style::Campus: return pick(campus, 3);
        case Style::Station: return pick(station, 3);
        case Style::Airfield: return pick(avia, 3);
        case Style::OldTown: return pick(old_town, 4);
        // Plain and Park both end here, but block() puts no buildings on Park ground, so in
        // practice these shades serve Plain.
        default: return pick(plain, 3);
    }
}

// One object paints one picture. paint() appends to the street lists and moves the generator on,
// so a second run on the same object would start from a different state and stroke the first run's
// streets again.
class Painter {
public:
    // `world_to_image` maps world units onto the image; every shape is drawn whatever part of the
    // world the image shows, so the random sequence, and with it the picture, never depends on it.
    Painter(const CityPlan& plan, QImage& image, const QTransform& world_to_image)
        : plan_(plan), p_(&image), rng_(PICTURE_SEED) {
        p_.setRenderHint(QPainter::Antialiasing);
        // From here on all coordinates and pen widths are in world units: a street 9 wide covers
        // more pixels in a close-up than in the whole-city picture.
        p_.setTransform(world_to_image);
        const auto& positions = CityPositions::positions();
        // Turns a point's position, a fraction of the world, back into its lattice column and row.
        // A point at x = 3.5 / LATTICE_COLS gives 3.5 - 0.5 = 3; the rounding absorbs
        // floating-point error that a plain cast would turn into 2.
        for (const auto& pos : positions)
            point_nodes_.insert({static_cast<int>(std::lround(pos.x * LATTICE_COLS - 0.5)),
                                 static_cast<int>(std::lround(pos.y * LATTICE_ROWS - 0.5))});
    }

    // False when cancelled: the image is then half painted.
    bool paint(const std::function<bool()>& cancelled) {
        // paint_city hands over an image with uninitialised pixels, so this fill must come before
        // any layer that leaves ground bare.
        p_.fillRect(QRectF(0, 0, W, H), LAND);
        // A whole-city picture takes over a second; a superseded close-up stops between layers.
        const std::initializer_list<void (Painter::*)()> layers = {
            &Painter::paint_parks,
            &Painter::paint_grounds,
            &Painter::plan_grid_streets,
            &Painter::paint_blocks,
            &Painter::paint_centre_joins,
            &Painter::paint_old_town_houses,
            &Painter::paint_landmarks,
            &Painter::paint_grid_streets,
            &Painter::paint_old_town_streets,
            &Painter::paint_avenues,
            &Painter::paint_river,
            &Painter::paint_bridges,
            &Painter::paint_railway,
            &Painter::paint_airfield,
            &Painter::paint_tint,
        };
        // The check comes before each layer, so a layer that has begun is finished, and a cancel
        // during the last one still returns true. An empty function counts as never cancelled.
        // Moving a layer changes what covers what and also shifts the random numbers of the layers
        // after it.
        for (const auto layer : layers) {
            if (cancelled && cancelled()) return false;
            (this->*layer)();
        }
        return true;
    }

private:
    // Held by reference, so the plan has to outlive the painter.
    const CityPlan& plan_;
    QPainter p_;
    Rng rng_;
    // Lattice nodes, as column and row, that carry a point. Streets touching them escape the
    // random thinning, and the old town leaves these nodes unmoved so that its lanes still meet at
    // the point.
    std::set<std::pair<int, int>> point_nodes_;
    // Plain segments, not paths: a path keeps the outline Qt converts it to for as long as it lives,
    // and thousands of streets held through both strokes held megabytes of them.
    std::vector<QLineF> grid_streets_;
    // Ends of the streets that plan_grid_streets left out. The first end is the upper or left one,
    // which lets paint_centre_joins subtract them without sorting.
    std::vector<std::pair<QPointF, QPointF>> dropped_;

    // Each call moves the shared generator on. Adding, removing or reordering one shifts the later
    // random choices, so a small edit in one layer can change houses and trees far away from it.
    double rnd(double a, double b) { return rng_.uniform(a, b); }
    bool chance(double p) { return rng_.random() < p; }

    void fill(const QPainterPath& path, const QColor& c) { p_.fillPath(path, c); }
    void fill(const QRectF& r, const QColor& c) { p_.fillRect(r, c); }

    // The shadow is the same circle shifted right and down in proportion to the size: for r = 10
    // by 1.8 and 2.2. The painter is left without a pen and with the tree brush, so code that
    // draws outlines afterwards sets its own pen first.
    void tree(QPointF c, double r) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(TREE_DARK);
        p_.drawEllipse(c + QPointF(r * 0.18, r * 0.22), r, r);
        p_.setBrush(TREE);
        p_.drawEllipse(c, r, r);
    }

    // A building footprint with a soft shadow to the south-east.
    void building(const QPainterPath& shape, const QColor& c) {
        // The shadow goes first so that the roof covers all of it but a thin edge. Its offset is
        // fixed, whatever the building's size. fillPath leaves the current pen and brush alone, so
        // callers may keep theirs across this call.
        p_.fillPath(shape.translated(2.2, 2.6), c.darker(122));
        p_.fillPath(shape, c);
    }
    void building(const QRectF& r, const QColor& c) {
        QPainterPath path;
        path.addRect(r);
        building(path, c);
    }

    // May a building stand on this rectangle?
    bool free_for_building(const QRectF& r, double water_margin) const {
        // Treats the rectangle as the circle round its corners, so the answer at the water does
        // not depend on how the building is turned. A 28 by 28 house has a half diagonal of 19.8;
        // with a margin of 26 its centre needs a clearance of 45.8. Long slabs are therefore
        // refused further from the river than small houses.
        const double reach = std::hypot(r.width(), r.height()) / 2 + water_margin;
        if (plan_.river.clearance(r.center()) < reach) return false;
        if (plan_.reserved.intersects(r)) return false;
        return true;
    }

    // ---- open ground -----------------------------------------------------------------------

    void paint_parks() {
        for (const auto& park : plan_.parks) {
            fill(park.area, park.forest ? FOREST : PARK);
            p_.save();
            // Trees are jittered and paths run to the edges of the bounding box, so both can leave
            // the park's outline; the clip cuts them there. The restore at the end of the loop
            // lifts it before the next park.
            p_.setClipPath(park.area);
            // The box is limited to the world, not to the part the image shows. The loops below
            // then run the same number of times for each close-up and use the same random numbers.
            const QRectF box = park.area.boundingRect().intersected(QRectF(0, 0, W, H));
            if (park.forest) {
                // Trees stand on a 46-unit grid with alternate rows shifted by 23. Starting at y =
                // 100, 100 / 46 cuts to 2 and the row is unshifted; the next, 146, gives 3 and is
                // shifted. Running 30 past the far edges keeps those edges wooded in spite of the
                // jitter.
                for (double y = box.top(); y < box.bottom() + 30; y += 46)
                    for (double x = box.left() + (static_cast<int>(y / 46) % 2) * 23; x < box.right() + 30; x += 46)
                        tree({x + rnd(-10, 10), y + rnd(-10, 10)}, rnd(15, 22));
            } else {
                park_paths(park, box);
                // Groves: clusters of trees, not an even carpet.
                const int groves = static_cast<int>(box.width() * box.height() / 60000) + 2;
                // The count grows with the box: 1000 by 900 gives 15 + 2 = 17 groves, and the
                // smallest park still tries two. A centre within 40 of the river is dropped, not
                // moved, so fewer may appear.
                for (int g = 0; g < groves; ++g) {
                    const QPointF c(rnd(box.left(), box.right()), rnd(box.top(), box.bottom()));
                    if (plan_.river.clearance(c) < 40) continue;
                    const int n = static_cast<int>(rnd(5, 14));
                    for (int t = 0; t < n; ++t) tree(c + QPointF(rnd(-55, 55), rnd(-55, 55)), rnd(7, 11));
                }
            }
            p_.restore();
        }
        // Ponds.
        pond({2760, 330}, 230, 120, 0.2);
        pond({700, 5700}, 300, 180, -0.35);
        pond({340, 5180}, 110, 70, 0.5);
    }

    // A smooth curve through the given points (Catmull-Rom as cubic pieces).
    static QPainterPath smooth(const std::vector<QPointF>& pts, bool closed) {
        // Needs at least one point, since an empty list would make both the modulo and the clamp
        // invalid; the callers here pass five or more. A closed curve wraps its indices, so with
        // nine points at(-1) gives point 8. An open one repeats its end points instead.
        QPainterPath path;
        const long n = static_cast<long>(pts.size());
        const auto at = [&](long i) {
            if (closed) return pts[static_cast<std::size_t>((i % n + n) % n)];
            return pts[static_cast<std::size_t>(std::clamp<long>(i, 0, n - 1))];
        };
        path.moveTo(at(0));
        for (long i = 0; i < (closed ? n : n - 1); ++i) {
            const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            // The curve passes through the points themselves; the control points lie a sixth of
            // the distance between the neighbours away. For x = 0, 60, 120, 180 the middle piece
            // runs from 60 to 120 with controls at 80 and 100, so neighbouring pieces join without
            // a kink.
            path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
        }
        return path;
    }

    // Relies on the clip set by paint_parks: the walks below start and end on the bounding box,
    // which can lie outside the park.
    void park_paths(const Park& park, const QRectF& box) {
        p_.setPen(QPen(PATH, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.setBrush(Qt::NoBrush);
        // A circuit round the park and a few walks across it.
        std::vector<QPointF> loop;
        // Nine spots 40 degrees apart, each a little nearer or further from the centre. Those
        // outside the park are dropped, and the curve then cuts across the gap; with fewer than
        // five left there is no circuit.
        for (int i = 0; i < 9; ++i) {
            const double a = 2 * PI * i / 9;
            const QPointF q(box.center().x() + box.width() * rnd(0.3, 0.36) * std::cos(a),
                            box.center().y() + box.height() * rnd(0.3, 0.36) * std::sin(a));
            if (park.area.contains(q)) loop.push_back(q);
        }
        if (loop.size() >= 5) p_.drawPath(smooth(loop, true));
        // One walk for each full 400000 square units of the box, four at most: 1000 by 900 gives
        // two, and a box below 400000 gives none. Even numbers run left to right and odd ones top
        // to bottom.
        const int n = std::min(4, static_cast<int>(box.width() * box.height() / 400000));
        for (int i = 0; i < n; ++i) {
            std::vector<QPointF> walk;
            const bool across = i % 2 == 0;
            for (int s = 0; s <= 4; ++s) {
                const double t = s / 4.0;
                const QPointF q = across ? QPointF(box.left() + box.width() * t, box.top() + box.height() * rnd(0.2, 0.8))
                                         : QPointF(box.left() + box.width() * rnd(0.2, 0.8), box.top() + box.height() * t);
                walk.push_back(q);
            }
            p_.drawPath(smooth(walk, false));
        }
    }

    // The shape is built round the origin and the painter is moved and turned instead. The angle
    // is in radians and is converted because QPainter::rotate takes degrees.
    void pond(QPointF c, double rx, double ry, double angle) {
        p_.save();
        p_.translate(c);
        p_.rotate(angle * 180 / PI);
        QPainterPath path;
        path.addEllipse(QPointF(0, 0), rx, ry);
        QPainterPath lobe;
        lobe.addEllipse(QPointF(rx * 0.45, ry * 0.35), rx * 0.6, ry * 0.7);
        path = path.united(lobe);
        p_.fillPath(path, SAND);
        // Shrinks the shape about its own centre so that a sandy rim of 7 units shows at the ends
        // of the main ellipse: for rx = 230 the factor is 223 / 230. Both radii must be larger
        // than 7, or the water would vanish or flip over.
        QPainterPath water = QTransform().scale((rx - 7) / rx, (ry - 7) / ry).map(path);
        p_.fillPath(water, WATER);
        p_.setPen(QPen(WATER_EDGE, 2.5));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(water);
        p_.restore();
    }

    // Later fills cover earlier ones where they overlap, so the yard's ballast comes last. The
    // river lawn is filled right across the river; paint_river covers its middle afterwards.
    void paint_grounds() {
        // Lawns along both banks of the river.
        fill(plan_.river.outline(64), QColor(204, 224, 178));
        // Station square, the campus lawn, the airfield grass, the yard's ballast.
        fill(QRectF(QPointF(lattice_x(31) + 7, lattice_y(38) + 7), QPointF(lattice_x(33) - 7, lattice_y(41) - 7)),
             QColor(232, 224, 208));
        for (int t = 0; t < 4; ++t)
            tree(QPointF(lattice_x(31) + 30, lattice_y(38) + 50 + t * 80), 8);
        fill(plan_.campus, QColor(200, 226, 176));
        fill(plan_.airfield, GRASS);
        fill(plan_.terminal.adjusted(-20, -20, 20, 0), QColor(226, 222, 214));  // the terminal's forecourt
        fill(plan_.rail_yard, BALLAST);
    }

    // ---- ordinary blocks -------------------------------------------------------------------

    struct Cut {
        // Coordinate of a line that bounds or splits a block: an x in the list of columns, a y in
        // the list of rows.
        double at;
        // Space kept free on each side of the line: 6.5 for a lattice street, half the width plus
        // 4 for an avenue.
        double half;
    };

    // Counting from -1 adds the strips between the world's edge and the first lattice line. Outer
    // blocks are taken 10 units past the edge, so buildings run out of the picture instead of
    // stopping short of it.
    void paint_blocks() {
        for (int bx = -1; bx < LATTICE_COLS; ++bx) {
            for (int by = -1; by < LATTICE_ROWS; ++by) {
                const double x0 = bx < 0 ? -10 : lattice_x(bx), x1 = bx + 1 >= LATTICE_COLS ? W + 10 : lattice_x(bx + 1);
                const double y0 = by < 0 ? -10 : lattice_y(by), y1 = by + 1 >= LATTICE_ROWS ? H + 10 : lattice_y(by + 1);
                // Avenues run half-way between lattice lines, so they may split a block in two.
                std::vector<Cut> xs{{x0, 6.5}}, ys{{y0, 6.5}};
                const QPointF centre((x0 + x1) / 2, (y0 + y1) / 2);
                for (const auto& a : plan_.avenues) {
                    // Avenues run parallel to the axes, so the exact comparison is enough to tell
                    // the two directions apart. An avenue splits the block if it lies strictly
                    // between the block's sides and its length reaches past the block's centre;
                    // one that ends earlier leaves the block whole.
                    const bool vertical = a.a.x() == a.b.x();
                    if (vertical && a.a.x() > x0 && a.a.x() < x1 && centre.y() > std::min(a.a.y(), a.b.y()) &&
                        centre.y() < std::max(a.a.y(), a.b.y()))
                        xs.push_back({a.a.x(), a.width / 2 + 4});
                    if (!vertical && a.a.y() > y0 && a.a.y() < y1 && centre.x() > std::min(a.a.x(), a.b.x()) &&
                        centre.x() < std::max(a.a.x(), a.b.x()))
                        ys.push_back({a.a.y(), a.width / 2 + 4});
                }
                // The far side goes in last because neighbouring entries are paired below and must
                // be in ascending order. With x0 = 100, an avenue 30 wide at 150 and x1 = 200, the
                // pieces run from 106.5 to 131 and from 169 to 193.5.
                xs.push_back({x1, 6.5});
                ys.push_back({y1, 6.5});
                for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
                        const QRectF r(QPointF(xs[i].at + xs[i].half, ys[k].at + ys[k].half),
                                       QPointF(xs[i + 1].at - xs[i + 1].half, ys[k + 1].at - ys[k + 1].half));
                        // This also drops pieces whose width or height came out negative because
                        // the free spaces overlap. block() trims 3 more from each side, so what
                        // passes still has at least 8 units to build on.
                        if (r.width() < 14 || r.height() < 14) continue;
                        if (!plan_.on_grid(r.center())) continue;
                        block(r, style_of(district_at(r.center())));
                    }
            }
        }
    }

    // A block's buildable rectangle and how it is built on.
    struct Lot {
        QRectF in;
        Style style;
        double margin;  // to the water
        // True when either side of `in` is under 55. The fillers then choose simpler forms: no
        // towers in an estate, a single hall in the works, and no courtyard in a perimeter block.
        bool small;
    };

    // Arguments are evaluated before the test, so a roof() in the call uses its random number even
    // if the spot is refused.
    void put(const Lot& lot, const QRectF& b, const QColor& c) {
        if (free_for_building(b, lot.margin)) building(b, c);
    }
    // Tests the square round the crown, so the tree needs a little more than its radius: for 9
    // units, 12.7 plus the lot's margin.
    void put_tree(const Lot& lot, QPointF c, double rad) {
        if (free_for_building(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), lot.margin)) tree(c, rad);
    }

    void block(const QRectF& r, Style style) {
        const QRectF in = r.adjusted(3, 3, -3, -3);
        // Прибрежный keeps room for its promenade.
        const Lot lot{in, style, style == Style::Plain ? 62.0 : 26.0, in.width() < 55 || in.height() < 55};
        switch (style) {
            case Style::North: estate(lot); break;
            case Style::Riverbank:
            case Style::Airfield: houses(lot); break;
            case Style::Industrial: works(lot); break;
            case Style::Centre:
            case Style::Station:
            case Style::Plain:
            case Style::Campus: perimeter(lot); break;
            // Left empty on purpose: paint_parks has already planted the parks, and
            // paint_old_town_houses fills the old town on its own finer grid.
            case Style::Park:
            case Style::OldTown: break;
        }
    }

    // Housing estate: parallel slabs and point towers on open lawns.
    void estate(const Lot& lot) {
        const QRectF& in = lot.in;
        const QColor c = roof(lot.style, rng_);
        // The draw stands before the size test and so happens for small lots too. Swapping the two
        // would skip it for them and shift the random numbers that follow.
        if (chance(0.25) && !lot.small) {
            for (int t = 0; t < 4; ++t) {
                // The bits of t choose the corner: t % 2 is right or left, t / 2 bottom or top.
                // The fourth, at the lower right, is a tree half of the time.
                const QPointF q(in.left() + in.width() * (t % 2 ? 0.72 : 0.28), in.top() + in.height() * (t / 2 ? 0.72 : 0.28));
                if (t == 3 && chance(0.5)) {
                    put_tree(lot, q, 9);
                    continue;
                }
                put(lot, QRectF(q.x() - 11, q.y() - 11, 22, 22), c);
            }
            return;
        }
        // Slabs follow the longer side three times in four, whichever side that is.
        const bool horizontal = in.width() >= in.height() ? chance(0.75) : chance(0.25);
        const double len = horizontal ? in.width() : in.height();
        const double across = horizontal ? in.height() : in.width();
        // About one slab for each 34 units, and at least one. For a depth of 100 that is two:
        // their offsets are 25 - 7 = 18 and 75 - 7 = 68, so the 14-unit slabs fill 18 to 32 and 68
        // to 82.
        const int n = std::max(1, static_cast<int>(across / 34));
        for (int sl = 0; sl < n; ++sl) {
            const double off = across * (sl + 0.5) / n - 7;
            const double inset = len * 0.08;
            put(lot, horizontal ? QRectF(in.left() + inset, in.top() + off, len - 2 * inset, 14)
                           : QRectF(in.left() + off, in.top() + inset, 14, len - 2 * inset),
                c);
        }
        if (chance(0.5)) put_tree(lot, {in.left() + 10, in.top() + 10}, 6.5);
        if (chance(0.5)) put_tree(lot, {in.right() - 10, in.bottom() - 10}, 6.5);
    }

    // Detached houses on their plots, with garden trees.
    void houses(const Lot& lot) {
        const QRectF& in = lot.in;
        // Rounds to the nearest whole number of plots of about 30 units, at least one, and then
        // stretches them to fill the lot: a width of 100 gives three plots of 33.3.
        const int cols = std::max(1, static_cast<int>(std::lround(in.width() / 30)));
        const int rows = std::max(1, static_cast<int>(std::lround(in.height() / 30)));
        for (int cx = 0; cx < cols; ++cx)
            for (int cy = 0; cy < rows; ++cy) {
                const double pw = in.width() / cols, ph = in.height() / rows;
                const QPointF c(in.left() + pw * (cx + 0.5), in.top() + ph * (cy + 0.5));
                if (chance(0.12)) {
                    put_tree(lot, c, rnd(6, 9));
                    continue;
                }
                // The house is held 8 units narrower than its plot and is then shifted by up to 2
                // either way. Neighbours therefore keep a gap of at least 4 even when they move
                // towards each other.
                const double w = std::min(pw - 8, rnd(11, 17)), h = std::min(ph - 8, rnd(10, 15));
                // Small houses go without shadows, which keeps the picture small.
                const QRectF house(c.x() - w / 2 + rnd(-2, 2), c.y() - h / 2 + rnd(-2, 2), w, h);
                // Drawn before the test so that a refused house uses the same random numbers as
                // one that is built.
                const QColor colour = roof(lot.style, rng_);
                if (free_for_building(house, lot.margin)) fill(house, colour);
                if (chance(0.35)) put_tree(lot, c + QPointF(pw * 0.32, ph * 0.3), rnd(4, 6));
            }
    }

    // Factory halls with a roof ridge, and tank farms.
    void works(const Lot& lot) {
        const QRectF& in = lot.in;
        if (lot.small || chance(0.25)) {
            put(lot, in.adjusted(2, 2, -2, -2), roof(lot.style, rng_));
            return;
        }
        const double f = rnd(0.5, 0.7);
        const bool split_h = in.width() > in.height();
        // Splits the lot along its longer side with a gap of 6. For a lot of 100 by 60 and f = 0.6
        // the hall is 60 wide and the rest begins at 66 and is 34 wide. That side is at least 55
        // here, so the rest keeps at least 55 * 0.3 - 6 = 10.5.
        QRectF hall = split_h ? QRectF(in.left(), in.top(), in.width() * f, in.height())
                              : QRectF(in.left(), in.top(), in.width(), in.height() * f);
        QRectF rest = split_h ? QRectF(hall.right() + 6, in.top(), in.width() - hall.width() - 6, in.height())
                              : QRectF(in.left(), hall.bottom() + 6, in.width(), in.height() - hall.height() - 6);
        // Lets the hall take either end, and with it either the larger or the smaller share.
        // split_h still holds afterwards, because both parts lie along the same axis.
        if (chance(0.5)) std::swap(hall, rest);
        const QColor c = roof(lot.style, rng_);
        // Tested here rather than through put(), because the ridge lines below must be left out
        // together with the hall.
        if (free_for_building(hall, lot.margin)) {
            building(hall, c);
            p_.setPen(QPen(c.darker(112), 1.6));
            for (int s = 1; s < 5; ++s) {
                if (split_h)
                    p_.drawLine(QPointF(hall.left() + hall.width() * s / 5, hall.top() + 3),
                                QPointF(hall.left() + hall.width() * s / 5, hall.bottom() - 3));
                else
                    p_.drawLine(QPointF(hall.left() + 3, hall.top() + hall.height() * s / 5),
                                QPointF(hall.right() - 3, hall.top() + hall.height() * s / 5));
            }
        }
        if (chance(0.5)) {
            // A quarter of the shorter side: a rest of 34 by 60 gives tanks of radius 8.5 with
            // centres 15 and 45 down its length. At a radius of 5 or less the loop draws none and
            // the ground stays open.
            const double rad = std::min(rest.width(), rest.height()) / 4;
            for (int t = 0; t < 2 && rad > 5; ++t) {
                const QPointF tc = split_h ? QPointF(rest.center().x(), rest.top() + rest.height() * (t + 0.5) / 2)
                                           : QPointF(rest.left() + rest.width() * (t + 0.5) / 2, rest.center().y());
                QPainterPath tank;
                tank.addEllipse(tc, rad, rad);
                if (free_for_building(tank.boundingRect(), lot.margin)) {
                    building(tank, QColor(222, 222, 224));
                    p_.setPen(QPen(QColor(190, 190, 196), 1.5));
                    p_.setBrush(Qt::NoBrush);
                    p_.drawEllipse(tc, rad * 0.55, rad * 0.55);
                }
            }
        } else {
            put(lot, rest.adjusted(4, 4, -4, -4), roof(lot.style, rng_));
            const QPointF chimney(rest.right() - 10, rest.top() + 10);
            if (free_for_building(QRectF(chimney, QSizeF(1, 1)), lot.margin)) {
                p_.setPen(Qt::NoPen);
                p_.setBrush(QColor(150, 112, 96));
                p_.drawEllipse(chimney, 5, 5);
            }
        }
    }

    // Perimeter blocks round a courtyard; the centre's are deeper and darker.
    void perimeter(const Lot& lot) {
        const QRectF& in = lot.in;
        const QColor c = roof(lot.style, rng_);
        const double depth = lot.style == Style::Centre ? 22 : 17;
        // Small lots get a plain form without a draw, since chance() is reached only by the larger
        // campus lots.
        if (lot.small || (lot.style == Style::Campus && chance(0.5))) {
            if (lot.style == Style::Campus) {
                // Halls of residence: two slabs.
                const bool hz = in.width() > in.height();
                for (int s = 0; s < 2; ++s)
                    put(lot, hz ? QRectF(in.left() + 4, in.top() + in.height() * (0.18 + 0.5 * s), in.width() - 8, 13)
                           : QRectF(in.left() + in.width() * (0.18 + 0.5 * s), in.top() + 4, 13, in.height() - 8),
                        c);
            } else {
                put(lot, in.adjusted(1, 1, -1, -1), c);
            }
            return;
        }
        // One number decides the whole form. Outside the centre, below 0.35 gives a closed
        // courtyard, up to 0.5 one with an open side, up to 0.8 four houses, up to 0.96 a tall
        // block, and the rest a square. It is drawn before the water test, so lots by the river
        // use it too.
        const double kind = rnd(0, 1);
        const QRectF yard = in.adjusted(depth, depth, -depth, -depth);
        // The whole block is tested at once, not wall by wall. A lot that fails may still have
        // room for the single house, whose half diagonal is just 19.8.
        if (!free_for_building(in, lot.margin)) {
            // Near the water: a lone building if it fits.
            put(lot, QRectF(in.center().x() - 14, in.center().y() - 14, 28, 28), c);
            return;
        }
        if (kind < 0.5 || lot.style == Style::Centre) {
            // Closed courtyard, sometimes opened on one side.
            QPainterPath ring;
            ring.addRect(in);
            QRectF hole = yard;
            // The opened side is pushed 1 unit past the outer edge, so that the subtraction
            // removes that wall completely and leaves no sliver.
            if (kind > 0.35 && lot.style != Style::Centre) {
                const int side = static_cast<int>(rnd(0, 4));
                if (side == 0) hole.setTop(in.top() - 1);
                if (side == 1) hole.setBottom(in.bottom() + 1);
                if (side == 2) hole.setLeft(in.left() - 1);
                if (side == 3) hole.setRight(in.right() + 1);
            }
            QPainterPath cut;
            cut.addRect(hole);
            building(ring.subtracted(cut), c);
            // Filled after the ring, whose shadow falls into the yard by 2.2 and 2.6. Starting 2.5
            // in from the top and left keeps that shadow in view under the two walls that cast it.
            fill(yard.adjusted(2.5, 2.5, 0, 0), lot.style == Style::Centre ? QColor(226, 220, 206) : QColor(210, 226, 190));
            if (yard.width() > 24 && yard.height() > 24) tree(yard.center(), std::min(9.0, yard.width() / 4));
        } else if (kind < 0.8) {
            // Four houses round a shared garden.
            const double gw = in.width() * 0.44, gh = in.height() * 0.44;
            // As in the estate, the bits of t choose the corner, and each house is pushed into its
            // own corner so that the garden stays in the middle.
            for (int t = 0; t < 4; ++t) {
                const double x = t % 2 ? in.right() - gw : in.left();
                const double y = t / 2 ? in.bottom() - gh : in.top();
                // Neighbouring numbers differ in direction, and the digit from kind decides which
                // ones start: kind = 0.62 gives 6, so houses 1 and 3 lie lengthwise and 0 and 2
                // stand upright.
                const bool wide = (t + static_cast<int>(kind * 10)) % 2;
                put(lot, wide ? QRectF(x, y, gw, std::min(gh, depth)) : QRectF(x, y, std::min(gw, depth), gh), roof(lot.style, rng_));
            }
            tree(in.center(), 8);
        } else if (kind < 0.96) {
            // A tall block on a paved forecourt.
            fill(in, QColor(230, 224, 212));
            put(lot, in.adjusted(in.width() * 0.2, in.height() * 0.2, -in.width() * 0.2, -in.height() * 0.2), c.darker(104));
        } else {
            // A small square with a fountain.
            fill(in, QColor(204, 226, 184));
            p_.setPen(QPen(PATH, 5));
            p_.drawLine(in.topLeft(), in.bottomRight());
            p_.drawLine(in.topRight(), in.bottomLeft());
            p_.setPen(Qt::NoPen);
            p_.setBrush(WATER);
            p_.drawEllipse(in.center(), 8, 8);
            tree(in.center() + QPointF(-in.width() * 0.3, 0), 7);
            tree(in.center() + QPointF(in.width() * 0.3, 0), 7);
        }
    }

    // ---- the old town ----------------------------------------------------------------------

    bool in_kremlin(QPointF c, double extra) const {
        return std::hypot(c.x() - plan_.kremlin_centre.x(), c.y() - plan_.kremlin_centre.y()) < plan_.kremlin_radius + extra;
    }

    void paint_old_town_houses() {
        const QRectF& box = plan_.old_town;
        for (double y = box.top() + 8; y < box.bottom() - 8; y += 23) {
            for (double x = box.left() + 8; x < box.right() - 8; x += 23) {
                // Position and size are drawn before the tests below, so cells that are skipped
                // still use those numbers.
                const QPointF c(x + rnd(-4, 4), y + rnd(-4, 4));
                const double w = rnd(13, 21), h = rnd(11, 19);
                if (in_kremlin(c, 30)) continue;
                if (!free_for_building(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), 22)) continue;
                bool on_plaza = false;
                // Keeps 85 from a plaza's centre; paint_avenues later lays a circle of radius 76
                // there, which leaves a narrow margin for the houses round it.
                for (const QPointF& pz : plan_.plazas) on_plaza |= std::hypot(c.x() - pz.x(), c.y() - pz.y()) < 85;
                if (on_plaza) continue;
                if (chance(0.07)) {
                    tree(c, rnd(6, 9));
                    continue;
                }
                // Houses face the kremlin: their axes follow the rings and radials.
                const double angle = std::atan2(c.y() - plan_.kremlin_centre.y(), c.x() - plan_.kremlin_centre.x());
                QPainterPath house;
                house.addRect(QRectF(-w / 2, -h / 2, w, h));
                // The house is built round the origin. With QTransform the operation added last
                // acts first on a point, so the house is turned about its own centre and then
                // moved. In the other order the calls would swing it round the world's corner.
                QTransform t;
                t.translate(c.x(), c.y());
                t.rotate(angle * 180 / PI + rnd(-7, 7));
                // No shadows here: the old town's thousands of roofs would cost too much of the picture's size.
                fill(t.map(house), roof(Style::OldTown, rng_));
            }
        }
    }

    // The water is cut out so that lanes and rings stop at the bank.
    QPainterPath old_town_clip() const {
        QPainterPath clip;
        clip.addRect(plan_.old_town);
        return clip.subtracted(plan_.water);
    }

    void stroke(const QPainterPath& path) { p_.drawPath(path); }
    void stroke(const QLineF& line) { p_.drawLine(line); }

    // The casing under every street first, then the streets; Shape is a path or a straight line.
    template <class Shape>
    void stroke_streets(const std::vector<Shape>& streets, double width, const QColor& fill_c, const QColor& casing) {
        // A path drawn with a brush would be filled, even an open one, so the brush has to go
        // before the strokes.
        p_.setBrush(Qt::NoBrush);
        // The casing shows 1.75 units on each side of the street. With all casings laid before any
        // street, crossings run together; finishing the streets one at a time would put a casing
        // line across each earlier one.
        p_.setPen(QPen(casing, width + 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const Shape& street : streets) stroke(street);
        p_.setPen(QPen(fill_c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const Shape& street : streets) stroke(street);
    }

    void paint_old_town_streets() {
        p_.save();
        p_.setClipPath(old_town_clip());
        const QPointF k = plan_.kremlin_centre;
        std::vector<QPainterPath> lanes, rings, boulevard;

        // Lanes along a wavering lattice; lanes through a point keep it exactly on the crossing.
        std::vector<std::vector<QPointF>> node(LATTICE_COLS, std::vector<QPointF>(LATTICE_ROWS));
        // Shifts are drawn for the whole lattice, although the lanes below use just part of it.
        // Narrowing the loop would change the random numbers that follow.
        for (int i = 0; i < LATTICE_COLS; ++i)
            for (int j = 0; j < LATTICE_ROWS; ++j) {
                const bool fixed = point_nodes_.count({i, j}) > 0;
                node[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    QPointF(lattice_x(i) + (fixed ? 0 : rnd(-34, 34)), lattice_y(j) + (fixed ? 0 : rnd(-34, 34)));
            }
        const auto lane = [&](int i1, int j1, int i2, int j2) {
            const QPointF a = node[static_cast<std::size_t>(i1)][static_cast<std::size_t>(j1)];
            const QPointF b = node[static_cast<std::size_t>(i2)][static_cast<std::size_t>(j2)];
            // A lane touching a point skips the random thinning, and with it the draw. The kremlin
            // test below still applies to it, as to the others.
            const bool keep = point_nodes_.count({i1, j1}) || point_nodes_.count({i2, j2});
            if (!keep && chance(0.4)) return;
            if (in_kremlin((a + b) / 2, 40) || in_kremlin(a, 40) || in_kremlin(b, 40)) return;
            QPainterPath path;
            path.moveTo(a);
            // The control point is up to 14 off the middle in each direction, and a quadratic
            // curve goes half-way towards it, so a lane bows by at most 7 in each direction.
            const QPointF mid = (a + b) / 2 + QPointF(rnd(-14, 14), rnd(-14, 14));
            path.quadTo(mid, b);
            lanes.push_back(path);
        };
        // Each node is joined to its right and its lower neighbour, which offers each lane between
        // two nodes once. The bounds checks keep both ends within the chosen range.
        for (int i = 12; i <= 28; ++i)
            for (int j = 9; j <= 29; ++j) {
                if (i + 1 <= 28) lane(i, j, i + 1, j);
                if (j + 1 <= 29) lane(i, j, i, j + 1);
            }

        // Rings round the kremlin, the middle one a tree-lined boulevard.
        const auto ring = [&](double r, double wobble, double phase) {
            QPainterPath path;
            for (int s = 0; s <= 180; ++s) {
                const double a = 2 * PI * s / 180;
                // The waves repeat three and five times in a full turn, so the last point falls
                // back on the first without a step. The radius varies by at most one and a half
                // times the wobble: for 640 and 0.05, by 48.
                const double rr = r * (1 + wobble * std::sin(3 * a + phase) + 0.5 * wobble * std::sin(5 * a + 2 * phase));
                const QPointF q(k.x() + rr * std::cos(a), k.y() + rr * std::sin(a));
                s == 0 ? path.moveTo(q) : path.lineTo(q);
            }
            return path;
        };
        rings.push_back(ring(plan_.kremlin_radius + 45, 0.02, 0.4));
        boulevard.push_back(ring(640, 0.05, 1.3));
        rings.push_back(ring(1020, 0.06, 2.1));

        // Radial streets, gently bending.
        for (int i = 0; i < 9; ++i) {
            const double a0 = 2 * PI * i / 9 + rnd(-0.12, 0.12);
            QPainterPath path;
            for (int s = 0; s <= 40; ++s) {
                // Starts on the innermost ring and goes outwards in 40 steps of 40 units, 1600 in
                // all. The clip cuts off what leaves the old town.
                const double r = plan_.kremlin_radius + 45 + s * 40.0;
                const double a = a0 + 0.12 * std::sin(s * 0.15 + i);
                const QPointF q(k.x() + r * std::cos(a), k.y() + r * std::sin(a));
                s == 0 ? path.moveTo(q) : path.lineTo(q);
            }
            rings.push_back(path);
        }

        // Lanes go first so that the wider rings and radials cover their ends, and the boulevard
        // goes over both.
        stroke_streets(lanes, 6.5, STREET, STREET_CASING);
        stroke_streets(rings, 11, STREET, STREET_CASING);
        // The boulevard: two carriageways either side of a green strip with trees.
        stroke_streets(boulevard, 30, QColor(246, 240, 224), STREET_CASING);
        p_.setPen(QPen(QColor(176, 212, 150), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.drawPath(boulevard.front());
        const QPainterPath& b = boulevard.front();
        // Steps along the path's length: 286 trees on a ring of about 4000 units stand about 14
        // apart. The clip alone would leave cut crowns on the bank where a tree is centred over
        // the water.
        for (double t = 0; t < 1.0; t += 0.0035) {
            const QPointF q = b.pointAtPercent(t);
            if (!plan_.water.contains(q)) tree(q, 5.5);
        }
        p_.restore();
    }

    // ---- landmarks -------------------------------------------------------------------------

    void paint_landmarks() {
        paint_kremlin();
        paint_campus();
        paint_stadium();
        paint_station();
    }

    void paint_kremlin() {
        const QPointF k = plan_.kremlin_centre;
        const double r = plan_.kremlin_radius;
        QPolygonF wall;
        // Starts at the top and goes round in 40-degree steps. Odd corners are drawn in by 6 per
        // cent, which keeps the wall from looking like a regular polygon.
        for (int i = 0; i < 9; ++i) {
            const double a = 2 * PI * i / 9 - PI / 2;
            const double rr = r * (i % 2 ? 0.94 : 1.0);
            wall << QPointF(k.x() + rr * std::cos(a), k.y() + rr * std::sin(a));
        }
        QPainterPath inside;
        inside.addPolygon(wall);
        // addPolygon leaves the outline open, unlike drawPolygon below, so the path is closed
        // here.
        inside.closeSubpath();
        fill(inside, QColor(232, 222, 200));
        // Lawns and the cathedral square.
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(194, 222, 168));
        p_.drawEllipse(k + QPointF(-70, 60), 50, 38);
        p_.drawEllipse(k + QPointF(75, 55), 45, 40);
        for (int i = 0; i < 7; ++i) tree(k + QPointF(rnd(-110, 110), rnd(40, 110)), rnd(6, 9));
        const QColor stone(236, 230, 214), gold(226, 180, 76);
        QPainterPath cathedral;
        cathedral.addRect(QRectF(k.x() - 22, k.y() - 70, 44, 100));
        cathedral.addRect(QRectF(k.x() - 50, k.y() - 40, 100, 40));
        // simplified() merges the two crossing rectangles. A QPainterPath fills by the odd-even
        // rule by default, so without it the area where they overlap would stay empty.
        building(cathedral.simplified(), stone);
        p_.setPen(QPen(QColor(170, 130, 60), 1.5));
        p_.setBrush(gold);
        p_.drawEllipse(QPointF(k.x(), k.y() - 20), 14, 14);
        for (const QPointF d : {QPointF(-30, -20), QPointF(30, -20), QPointF(0, -52), QPointF(0, 14)})
            p_.drawEllipse(k + d, 7, 7);
        // A bell tower and palace along the wall.
        building(QRectF(k.x() + 70, k.y() - 110, 26, 26), stone);
        building(QRectF(k.x() - 120, k.y() - 60, 40, 90), QColor(232, 214, 186));
        // The walls with their towers.
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(QColor(168, 92, 72), 11, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // Drawn after the buildings and trees, so that the wall and then its towers lie over
        // whatever reaches the edge.
        p_.drawPolygon(wall);
        p_.setPen(QPen(QColor(140, 72, 56), 1.5));
        p_.setBrush(QColor(182, 100, 78));
        for (const QPointF& q : wall) p_.drawEllipse(q, 15, 15);
        p_.setBrush(QColor(120, 150, 110));
        for (const QPointF& q : wall) p_.drawEllipse(q, 6, 6);
    }

    void paint_campus() {
        // Everything below is placed at fixed distances from this rectangle's sides, so resizing
        // the campus moves the buildings but does not scale them.
        const QRectF c = plan_.campus;
        const QColor main(206, 188, 214), wing(214, 200, 220);
        // Paths across the lawn.
        p_.setPen(QPen(PATH, 7, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(c.topLeft() + QPointF(20, 160), c.bottomRight() - QPointF(20, 20));
        p_.drawLine(c.topRight() + QPointF(-20, 160), c.bottomLeft() + QPointF(20, -20));
        p_.drawLine(QPointF(c.center().x(), c.top() + 120), QPointF(c.center().x(), c.bottom()));
        // The main building: a U opening to the south, and the library.
        QPainterPath u;
        u.addRect(QRectF(c.left() + 30, c.top() + 30, c.width() - 60, 44));
        u.addRect(QRectF(c.left() + 30, c.top() + 30, 44, 170));
        u.addRect(QRectF(c.right() - 74, c.top() + 30, 44, 170));
        building(u.simplified(), main);
        building(QRectF(c.center().x() - 40, c.top() + 400, 80, 70), wing);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(176, 150, 200));
        p_.drawEllipse(QPointF(c.center().x(), c.top() + 435), 20, 20);
        building(QRectF(c.left() + 30, c.bottom() - 150, 90, 40), wing);
        building(QRectF(c.right() - 120, c.bottom() - 150, 90, 40), wing);
        // Makes 26 tries and keeps those more than 50 from the middle line, which leaves the
        // central path and the library clear. The number of trees is therefore usually below 26.
        for (int i = 0; i < 26; ++i) {
            const QPointF t(rnd(c.left() + 12, c.right() - 12), rnd(c.top() + 220, c.bottom() - 12));
            if (std::abs(t.x() - c.center().x()) > 50) tree(t, rnd(6, 10));
        }
    }

    void paint_stadium() {
        const QRectF s = plan_.stadium;
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(206, 202, 196));
        // With a corner radius of half the width the short ends become half circles, as long as
        // the stadium is taller than it is wide. The track below uses the same rule on a smaller
        // rectangle.
        p_.drawRoundedRect(s, s.width() / 2, s.width() / 2);
        const QRectF track = s.adjusted(28, 28, -28, -28);
        p_.setBrush(QColor(208, 124, 98));
        p_.drawRoundedRect(track, track.width() / 2, track.width() / 2);
        const QRectF field = track.adjusted(22, 60, -22, -60);
        p_.setBrush(QColor(140, 196, 110));
        p_.drawRect(field);
        p_.setPen(QPen(QColor(240, 248, 236), 2));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(field.adjusted(6, 6, -6, -6));
        p_.drawLine(QPointF(field.left() + 6, field.center().y()), QPointF(field.right() - 6, field.center().y()));
        p_.drawEllipse(field.center(), 22, 22);
    }

    void paint_station() {
        const QRectF& b = plan_.station_building;
        QPainterPath hall;
        hall.addRect(b);
        // The entrance stands out 22 to the left and overlaps the hall by 8, so the two merge into
        // one outline.
        hall.addRect(QRectF(b.left() - 22, b.center().y() - 45, 30, 90));
        building(hall.simplified(), QColor(214, 190, 150));
        p_.setPen(QPen(QColor(190, 164, 124), 2));
        p_.drawLine(QPointF(b.center().x(), b.top() + 8), QPointF(b.center().x(), b.bottom() - 8));
    }

    // ---- streets ---------------------------------------------------------------------------

    double drop_chance(const std::string& district) const {
        switch (style_of(district)) {
            case Style::Centre: return 0.5;
            case Style::Industrial: return 0.35;
            case Style::Campus: return 0.2;
            case Style::North: return 0.15;
            default: return 0.08;
        }
    }

    // Decides which lattice streets exist: a street through a point is always kept; elsewhere some
    // are left out, joining blocks, most of all in the centre's big blocks.
    void plan_grid_streets() {
        // Skipped pieces, off the grid or with an end in the old town, and kept ones take no
        // random number; the rest take one each. Nothing is painted here, but the draws come
        // before those of the blocks.
        const auto segment = [&](QPointF a, QPointF b, bool kept) {
            const QPointF m = (a + b) / 2;
            if (!plan_.on_grid(m) || plan_.old_town.contains(a) || plan_.old_town.contains(b)) return;
            if (!kept && chance(drop_chance(district_at(m)))) {
                dropped_.emplace_back(a, b);
                return;
            }
            grid_streets_.emplace_back(a, b);
        };
        for (int i = 0; i < LATTICE_COLS; ++i)
            for (int j = -1; j < LATTICE_ROWS; ++j) {
                const double ya = j < 0 ? -10 : lattice_y(j), yb = j + 1 >= LATTICE_ROWS ? H + 10 : lattice_y(j + 1);
                // A street is kept if there is a point at either end, so a point never loses a
                // street on the grid that leads to it.
                const bool kept = point_nodes_.count({i, j}) || point_nodes_.count({i, j + 1});
                segment({lattice_x(i), ya}, {lattice_x(i), yb}, kept);
            }
        for (int j = 0; j < LATTICE_ROWS; ++j)
            for (int i = -1; i < LATTICE_COLS; ++i) {
                const double xa = i < 0 ? -10 : lattice_x(i), xb = i + 1 >= LATTICE_COLS ? W + 10 : lattice_x(i + 1);
                const bool kept = point_nodes_.count({i, j}) || point_nodes_.count({i + 1, j});
                segment({xa, lattice_y(j)}, {xb, lattice_y(j)}, kept);
            }
    }

    // In the centre a left-out street becomes a wing joining the blocks either side.
    void paint_centre_joins() {
        for (const auto& [a, b] : dropped_) {
            if (style_of(district_at((a + b) / 2)) != Style::Centre) continue;
            const bool vertical = a.x() == b.x();
            // The wing is 22 wide and stops 12 short of each crossing: a street of 100 gives one
            // of 76. Blocks begin 6.5 + 3 = 9.5 from the street's line, so the wing's half width
            // of 11 reaches 1.5 into each side and closes the gap.
            const QRectF r = vertical ? QRectF(a.x() - 11, a.y() + 12, 22, b.y() - a.y() - 24)
                                      : QRectF(a.x() + 12, a.y() - 11, b.x() - a.x() - 24, 22);
            if (near_avenue(r.center(), 40) || !free_for_building(r, 26)) continue;
            building(r, QColor(200, 180, 154));
        }
    }

    void paint_grid_streets() {
        p_.save();
        QPainterPath clip;
        clip.addRect(QRectF(0, 0, W, H));
        // Streets are planned without regard to the reserved ground; cutting it out here is what
        // ends them at its edge.
        clip = clip.subtracted(plan_.reserved);
        p_.setClipPath(clip);
        stroke_streets(grid_streets_, 9, STREET, STREET_CASING);
        p_.restore();
    }

    std::vector<QPainterPath> avenue_paths(double width) const {
        std::vector<QPainterPath> out;
        for (const auto& a : plan_.avenues) {
            // An exact comparison of doubles works here because the widths passed in were
            // collected from these same avenues.
            if (a.width != width) continue;
            QPainterPath path;
            path.moveTo(a.a);
            path.lineTo(a.b);
            out.push_back(path);
        }
        return out;
    }

    void paint_avenues() {
        // The set is ordered, so narrow avenues are stroked first and wide ones run over them.
        // Avenues of equal width are stroked together, which merges their crossings.
        std::set<double> widths;
        for (const auto& a : plan_.avenues) widths.insert(a.width);
        p_.save();
        QPainterPath clip;
        clip.addRect(QRectF(0, 0, W, H));
        // Cuts the airfield and the rail yard out of the avenues. With an empty airfield nothing
        // is cut, not even the yard.
        clip = clip.subtracted(plan_.airfield.isEmpty() ? QPainterPath() : [&] {
            QPainterPath a;
            a.addRect(plan_.airfield);
            a.addRect(plan_.rail_yard);
            return a;
        }());
        p_.setClipPath(clip);
        for (double w : widths) stroke_streets(avenue_paths(w), w, AVENUE, AVENUE_CASING);
        p_.restore();
        // Squares where the avenues meet: a paved circle round a fountain and its lawn.
        for (const QPointF& c : plan_.plazas) {
            p_.setPen(QPen(AVENUE_CASING, 3.5));
            p_.setBrush(AVENUE);
            p_.drawEllipse(c, 76, 76);
            p_.setPen(QPen(QColor(170, 200, 150), 2));
            p_.setBrush(QColor(190, 220, 164));
            p_.drawEllipse(c, 42, 42);
            p_.setPen(QPen(WATER_EDGE, 2));
            p_.setBrush(WATER);
            p_.drawEllipse(c, 16, 16);
        }
    }

    // ---- the river -------------------------------------------------------------------------

    void paint_river() {
        const Band& river = plan_.river;
        // Granite embankments in town; a sandy shore along the park.
        fill(river.outline(9), EMBANKMENT);
        p_.save();
        // The sand is clipped to the third park in the plan, so the order of the parks matters and
        // there must be at least three. It lies over the embankment, and the water filled next
        // hides all but the shore.
        p_.setClipPath(plan_.parks[2].area);
        fill(river.outline(20), SAND);
        p_.restore();
        fill(plan_.water, WATER);
        p_.setPen(QPen(WATER_EDGE, 3));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(plan_.water);

        // The promenade of Прибрежный along the river's left bank, with a row of trees.
        const auto walk = river.side(-1, 26);
        const auto trees = river.side(-1, 48);
        QPainterPath prom;
        bool started = false;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            if (river.centre[i].y() < mid_y(29) + 40 || walk[i].x() > W) continue;
            // The first accepted point opens the path, whichever index it has, because the points
            // before it are skipped. If none qualifies the path is empty and nothing is drawn.
            started ? prom.lineTo(walk[i]) : prom.moveTo(walk[i]);
            started = true;
        }
        p_.setPen(QPen(STREET_CASING, 21, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p_.drawPath(prom);
        p_.setPen(QPen(PROMENADE, 18, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p_.drawPath(prom);
        for (std::size_t i = 0; i < trees.size(); i += 4)
            if (river.centre[i].y() > mid_y(29) + 60 && !plan_.reserved.contains(trees[i]) && !near_avenue(trees[i], 20))
                tree(trees[i], 7);
        // Piers of the river port below the factories.
        p_.setPen(Qt::NoPen);
        const auto west = river.side(+1, 0);
        // Six piers, from y = 3560 to 4010. Each one takes its x from the nearest point of the
        // bank, so it follows the river if the bank moves, while the y values are fixed in world
        // units.
        for (double y = 3560; y < 4100; y += 90) {
            std::size_t best = 0;
            for (std::size_t i = 0; i < west.size(); ++i)
                if (std::abs(west[i].y() - y) < std::abs(west[best].y() - y)) best = i;
            fill(QRectF(west[best].x() - 4, y - 5, 26, 10), EMBANKMENT.darker(110));
        }
    }

    // The distance is measured from the avenue's middle line, not its edge: a reach of 40 leaves
    // 25 beside an avenue 30 wide. Spots past either end do not count as near.
    bool near_avenue(QPointF q, double reach) const {
        for (const auto& a : plan_.avenues) {
            const bool vertical = a.a.x() == a.b.x();
            if (vertical && std::abs(q.x() - a.a.x()) < reach && q.y() > std::min(a.a.y(), a.b.y()) &&
                q.y() < std::max(a.a.y(), a.b.y()))
                return true;
            if (!vertical && std::abs(q.y() - a.a.y()) < reach && q.x() > std::min(a.a.x(), a.b.x()) &&
                q.x() < std::max(a.a.x(), a.b.x()))
                return true;
        }
        return false;
    }

    void paint_bridges() {
        p_.save();
        // Avenues are drawn over their full length and the clip, 16 units beyond the water, leaves
        // just the crossings. A new avenue across the river therefore gets its bridge without
        // further code.
        p_.setClipPath(plan_.river.outline(16));
        for (const auto& a : plan_.avenues) {
            // The dark line is 8 wider than the light one above it, which leaves a parapet of 4 on
            // each side.
            p_.setPen(QPen(QColor(150, 144, 136), a.width + 9, Qt::SolidLine, Qt::FlatCap));
            p_.drawLine(a.a, a.b);
            p_.setPen(QPen(QColor(244, 238, 222), a.width + 1, Qt::SolidLine, Qt::FlatCap));
            p_.drawLine(a.a, a.b);
        }
        p_.restore();
    }

    // ---- railway and airfield --------------------------------------------------------------

    void track(const QPainterPath& path) {
        QPen sleepers(SLEEPER, 7, Qt::CustomDashLine, Qt::FlatCap);
        // Qt measures dashes in pen widths: 0.4 and 0.7 of 7 give sleepers 2.8 long with gaps of
        // 4.9. The thin solid line drawn next along the same path is the rail.
        sleepers.setDashPattern({0.4, 0.7});
        p_.setBrush(Qt::NoBrush);
        p_.setPen(sleepers);
        p_.drawPath(path);
        p_.setPen(QPen(RAIL, 2.4, Qt::SolidLine, Qt::FlatCap));
        p_.drawPath(path);
    }

    void paint_railway() {
        for (const Band& line : plan_.rails) {
            QPainterPath path;
            // Each line needs at least one point for front(), and the throats below read rails[0]
            // and rails[1], so the plan must hold at least two lines.
            path.moveTo(line.centre.front());
            for (const QPointF& q : line.centre) path.lineTo(q);
            p_.setPen(QPen(BALLAST, 18, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            p_.setBrush(Qt::NoBrush);
            p_.drawPath(path);
            track(path);
        }
        const QRectF& y = plan_.rail_yard;
        const int tracks = 8;
        for (int t = 0; t < tracks; ++t) {
            // Spreads the tracks evenly between 22 inside the top and 22 inside the bottom. In a
            // yard 240 high they are 28 apart, which leaves 28 - 12 = 16 for a platform.
            const double ty = y.top() + 22 + t * (y.height() - 44) / (tracks - 1);
            // Platforms between pairs of tracks near the station building.
            if (t % 2 == 0 && t + 1 < tracks) {
                const double ny = y.top() + 22 + (t + 1) * (y.height() - 44) / (tracks - 1);
                fill(QRectF(y.left(), ty + 6, 470, ny - ty - 12), QColor(222, 214, 200));
                fill(QRectF(y.left(), (ty + ny) / 2 - 4, 420, 8), QColor(196, 186, 170));
            }
            QPainterPath path;
            path.moveTo(y.left() + 6, ty);
            path.lineTo(y.right(), ty);
            track(path);
        }
        // The throats joining the open lines to the outer tracks of the yard.
        const double first = y.top() + 22, last = y.bottom() - 22;
        QPainterPath north;
        const QPointF n0 = plan_.rails[0].centre.back();
        north.moveTo(n0);
        // The second control point and the end share the same y, so the curve arrives level and
        // runs smoothly into the first track. The southern throat does the same with the last
        // track.
        north.cubicTo(n0 + QPointF(-70, 0), QPointF(n0.x() - 120, first), QPointF(n0.x() - 240, first));
        track(north);
        QPainterPath south;
        const QPointF s0 = plan_.rails[1].centre.front();
        south.moveTo(s0);
        south.cubicTo(s0 + QPointF(-60, -20), QPointF(s0.x() - 100, last), QPointF(s0.x() - 220, last));
        track(south);
    }

    void paint_airfield() {
        const QRectF& a = plan_.airfield;
        p_.setPen(QPen(QColor(150, 150, 150), 2.5, Qt::DashLine));
        p_.setBrush(Qt::NoBrush);
        // The left and top fence lines lie inside the airfield; the other two are pushed 40 past
        // its edges.
        p_.drawRect(a.adjusted(4, 4, 40, 40));
        fill(plan_.apron, QColor(184, 186, 190));
        fill(plan_.taxiway, ASPHALT.lighter(112));
        // These x values, like the hangars and parked aircraft below, are fixed world positions.
        // Moving the airfield in the plan would not take them along.
        for (double x : {3780.0, 4220.0, 4700.0})
            fill(QRectF(x, plan_.taxiway.top(), 16, plan_.runway.top() - plan_.taxiway.top()), ASPHALT.lighter(112));
        fill(QRectF(plan_.apron.center().x() - 8, plan_.apron.bottom(), 16, plan_.taxiway.top() - plan_.apron.bottom()),
             ASPHALT.lighter(112));
        p_.setPen(QPen(QColor(232, 200, 80), 1.5));
        p_.drawLine(QPointF(plan_.taxiway.left(), plan_.taxiway.center().y()),
                    QPointF(plan_.taxiway.right(), plan_.taxiway.center().y()));
        const QRectF& r = plan_.runway;
        fill(r, ASPHALT);
        p_.setPen(QPen(Qt::white, 2.5, Qt::CustomDashLine, Qt::FlatCap));
        QPen dashes(Qt::white, 2.5, Qt::CustomDashLine, Qt::FlatCap);
        // Counted in pen widths again: 10 and 8 times 2.5 give dashes of 25 and gaps of 20.
        dashes.setDashPattern({10, 8});
        p_.setPen(dashes);
        p_.drawLine(QPointF(r.left() + 90, r.center().y()), QPointF(r.right(), r.center().y()));
        for (int s = 0; s < 6; ++s)  // threshold stripes
            fill(QRectF(r.left() + 12, r.top() + 6 + s * 8, 60, 4), Qt::white);
        // Terminal, hangars and a few aircraft.
        building(plan_.terminal, QColor(200, 206, 218));
        fill(plan_.terminal.adjusted(10, 14, -10, -14), QColor(184, 194, 210));
        for (int h = 0; h < 3; ++h) building(QRectF(3700 + h * 110, 6030, 80, 46), QColor(196, 200, 208));
        for (int h = 0; h < 3; ++h) aircraft(QPointF(4130 + h * 100, 6058), 0);
        aircraft(QPointF(4000, plan_.runway.center().y()), 90);
    }

    // Drawn with the nose up at angle 0. The angle is in degrees and turns clockwise, so the 90
    // used on the runway points the nose to the right.
    void aircraft(QPointF c, double angle) {
        p_.save();
        p_.translate(c);
        p_.rotate(angle);
        QPainterPath plane;
        plane.addRoundedRect(QRectF(-3.5, -20, 7, 40), 3, 3);
        plane.addRect(QRectF(-20, -4, 40, 7));
        plane.addRect(QRectF(-8, 14, 16, 4));
        p_.fillPath(plane.simplified(), QColor(250, 250, 252));
        p_.restore();
    }

    // ---- districts -------------------------------------------------------------------------

    void paint_tint() {
        // Each district gets a gentle wash of its own colour; the borders fall half-way between lattice
        // lines, so every point lies inside its own district's wash.
        const double xs[] = {0, mid_x(13), mid_x(28), W};
        // These limits have to follow the district borders, because each cell takes its colour
        // from the district at its centre. A border inside a cell would tint part of a neighbour
        // wrongly. Several cells may belong to one district.
        const double ys[] = {0, mid_y(10), mid_y(21), mid_y(24), mid_y(29), mid_y(32), mid_y(42), mid_y(45), H};
        p_.save();
        QPainterPath land;
        land.addRect(QRectF(0, 0, W, H));
        // The water is left out so that the river keeps one colour through all districts.
        p_.setClipPath(land.subtracted(plan_.water));
        // Multiplying by a pale colour can only darken, so streets and roofs stay visible under
        // the wash: a channel of 200 under a wash of 0.8 becomes 160. The restore below ends this
        // mode.
        p_.setCompositionMode(QPainter::CompositionMode_Multiply);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 8; ++j) {
                const QRectF r(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
                p_.fillRect(r, mix(Qt::white, district_colour(district_at(r.center())), 0.2));
            }
        p_.restore();
    }
};

}  // namespace

QImage paint_city(const CityPlan& plan, int width) {
    // The height follows the world's proportions and is rounded to whole pixels. The transform
    // scales each axis on its own, so the world still fills the image exactly and no unpainted row
    // is left.
    const int height = static_cast<int>(std::lround(width * H / W));
    QImage image(width, height, QImage::Format_RGB32);
    {
        // The inner block ends the Painter, and with it the QPainter working on the image, before
        // the image is returned.
        Painter painter(plan, image, QTransform::fromScale(width / W, height / H));
        painter.paint({});
    }
    return image;
}

QImage paint_city_region(const CityPlan& plan, QRectF world_rect, QSize out, const std::function<bool()>& cancelled) {
    if (out.isEmpty() || world_rect.isEmpty()) return {};
    QImage image(out, QImage::Format_RGB32);
    // A cancelled picture comes back as a null image, the same as for empty input, so a caller can
    // tell from isNull() that there is nothing to show.
    return paint_city_region_into(plan, world_rect, image, cancelled) ? image : QImage();
}

// Paints into the caller's image at its present size. After a cancel it returns false and the
// image holds the layers finished so far; with a null image or an empty rectangle it returns false
// before touching a pixel.
bool paint_city_region_into(const CityPlan& plan, QRectF world_rect, QImage& image,
                            const std::function<bool()>& cancelled) {
    if (image.isNull() || world_rect.isEmpty()) return false;
    image.fill(LAND);  // beyond the world's edge
    // Each axis has its own scale, so a rectangle whose proportions differ from the image's is
    // stretched, not cropped.
    QTransform t = QTransform::fromScale(image.width() / world_rect.width(), image.height() / world_rect.height());
    // Added after the scale, the shift acts first on a world point. With a rectangle from x =
    // 1000, 500 wide, on an image of 1000 pixels, x = 1250 becomes 250 and then pixel 500.
    t.translate(-world_rect.x(), -world_rect.y());
    Painter painter(plan, image, t);
    return painter.paint(cancelled);
}

}  // namespace bodro::citymap
