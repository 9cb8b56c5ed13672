/*
 * Turns the game's locations into markers in screen space and draws them from small cached images.
 * A new camera is stored and announced through on_redraw; painting then has markers() project the
 * locations, skip those outside the view and choose a kind and a label for the rest. Each marker
 * is blitted as one disc sprite and, if it has text, one label sprite. The sprites sit in a single
 * store shared by all overlays, so a paint first discards stale ones and only then looks any up.
 */
#include "ui/map/points_overlay.h"

#include <array>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include "core/city.h"
#include "services/economy_manager.h"
#include "services/game_state.h"
#include "ui/kit/device_image.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// Corners of the polygon that stands in for a circle: 24 puts one every 15 degrees.
constexpr int RING_SEGMENTS = 24;
constexpr double PI = 3.14159265358979323846;

// Computed on the first call and kept, so a ring only scales and shifts these points. Entry 0 is
// (1, 0); entry 6 is about (0, 1), straight down on screen because y grows downward.
const std::array<QPointF, RING_SEGMENTS>& unit_ring() {
    static const std::array<QPointF, RING_SEGMENTS> ring = [] {
        std::array<QPointF, RING_SEGMENTS> r{};
        for (int i = 0; i < RING_SEGMENTS; ++i) {
            const double a = 2.0 * PI * i / RING_SEGMENTS;
            r[static_cast<std::size_t>(i)] = QPointF(std::cos(a), std::sin(a));
        }
        return r;
    }();
    return ring;
}

// The pen straddles the outline, so the stroke reaches width / 2 to either side: radius 18.5 with
// width 2 covers 17.5 to 19.5, just inside a disc of 20.
void draw_ring(QPainter& p, QPointF centre, double radius, double width, const QColor& color) {
    QPolygonF poly;
    poly.reserve(RING_SEGMENTS);
    for (const QPointF& u : unit_ring()) poly << centre + u * radius;
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
}

// Linear scan in which the first match wins if several machines name the same location. The
// pointer is borrowed from the game's list, so use it at once and don't keep it.
const VMMachine* first_machine_at(const GameState& game, const std::string& location_id) {
    for (const MachinePtr& m : game.machines)
        if (m && m->location_id == location_id) return m.get();
    return nullptr;
}

// The marks that tell the kinds apart without their colours: a cross for a broken machine, an
// empty cup for one that has run dry. White strokes, centred on c, within radius r.
void draw_cross(QPainter& p, QPointF c, double r) {
    // With r = 20 each arm ends 8.4 across and 8.4 down from c, about 11.9 away, which leaves the
    // cross well inside the disc.
    const double a = r * 0.42;
    p.setPen(QPen(Qt::white, r * 0.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
    p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
}

// The «＋» the map's hint and the onboarding tell the player to tap.
void draw_plus(QPainter& p, QPointF c, double r, const QColor& ink) {
    const double a = r * 0.5;
    p.setPen(QPen(ink, r * 0.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
    p.drawLine(c + QPointF(0, -a), c + QPointF(0, a));
}

void draw_empty_cup(QPainter& p, QPointF c, double r) {
    // With r = 20 the cup is 18 wide at the mouth, 12 at the base and 20 high. It is drawn as an
    // open polyline, so the mouth has no line across it.
    const double top = r * 0.45, bottom = r * 0.3, h = r * 0.5;
    QPolygonF cup;
    cup << c + QPointF(-top, -h) << c + QPointF(-bottom, h) << c + QPointF(bottom, h) << c + QPointF(top, -h);
    p.setPen(QPen(Qt::white, r * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(cup);
}

QString profit_label(double profit) {
    // NaN and infinities become 0, as converting them to an integer is undefined. 1234.9 reads
    // "+1234", and -0.5 is cut to 0 and reads "+0".
    const long long whole = std::isfinite(profit) ? static_cast<long long>(profit) : 0;  // cut toward zero
    // A loss keeps its own sign rather than reading "+-300".
    if (whole < 0) return QString::asprintf("%lld ₽/д", whole);
    return QString::asprintf("+%lld ₽/д", whole);
}

}  // namespace

PointsOverlay::PointsOverlay(GameState& game, EconomyManager& economy) : game_(game), economy_(economy) {}

void PointsOverlay::set_camera(QPointF cam, double z, QSizeF vsize) {
    cam_ = cam;
    zoom_ = z;
    view_ = vsize;
    refresh();
}

void PointsOverlay::refresh() {
    if (on_redraw) on_redraw();
}

// zoom_ counts device pixels while LABEL_ZOOM counts logical ones, so the threshold grows with the
// interface: at a content scale of 1.5 labels appear from zoom 0.6.
bool PointsOverlay::labels_shown() const { return zoom_ >= LABEL_ZOOM * UiTheme::content_scale(); }

QColor PointsOverlay::owned_color() { return QColor::fromRgbF(0.2f, 0.52f, 0.28f); }
QColor PointsOverlay::broken_color() { return QColor::fromRgbF(0.72f, 0.22f, 0.18f); }
QColor PointsOverlay::empty_color() { return QColor::fromRgbF(0.72f, 0.48f, 0.1f); }
QColor PointsOverlay::free_color() { return QColor::fromRgbF(0.36f, 0.34f, 0.31f, 0.92f); }
QColor PointsOverlay::owned_label_color() { return QColor::fromRgbF(0.08f, 0.3f, 0.1f); }
QColor PointsOverlay::free_label_color() { return QColor::fromRgbF(0.25f, 0.2f, 0.15f); }

std::vector<OverlayMarker> PointsOverlay::markers() const {
    std::vector<OverlayMarker> out;
    // The view is 0 x 0 until set_camera() has been called, and then there is nothing to project
    // onto.
    if (view_.width() < 1.0) return out;
    const bool labels = labels_shown();
    const double margin = UiTheme::pxf(OFFSCREEN_MARGIN);
    const QPointF half(view_.width() / 2.0, view_.height() / 2.0);
    for (const LocationPtr& loc : game_.locations) {
        if (!loc || !loc->data) continue;
        const NormPos& n = loc->data->map_pos;
        const QPointF world(n.x * CityConfig::WORLD_WIDTH, n.y * CityConfig::WORLD_HEIGHT);
        // The camera's point lands in the middle of the view. With cam x 1000, zoom 0.5 and a view
        // 800 wide, world x 1200 goes to 200 * 0.5 + 400 = 500.
        const QPointF sp = (world - cam_) * zoom_ + half;
        // The test is on the centre only; the margin keeps markers whose disc or label still
        // reaches into the view.
        if (sp.x() < -margin || sp.x() > view_.width() + margin || sp.y() < -margin ||
            sp.y() > view_.height() + margin)
            continue;
        OverlayMarker mk;
        mk.location_id = loc->data->id;
        mk.pos = sp;
        if (const VMMachine* m = first_machine_at(game_, loc->data->id)) {
            // Broken is tested first, so a broken machine that also sells nothing is shown as
            // broken.
            mk.kind = m->is_broken()                   ? OverlayMarker::Kind::Broken
                      : economy_.sells_nothing(*m) ? OverlayMarker::Kind::Empty
                                                    : OverlayMarker::Kind::Owned;
            // The profit is estimated only when it will be shown; an empty label makes paint()
            // skip the text.
            if (labels) mk.label = profit_label(economy_.estimate_machine_profit(*m));
        } else {
            mk.kind = OverlayMarker::Kind::Free;
            // Thousands, cut and not rounded: a price of 12900 reads "12к ₽".
            if (labels) mk.label = QString::asprintf("%lldк ₽", static_cast<long long>(loc->data->price / 1000.0));
        }
        out.push_back(std::move(mk));
    }
    return out;
}

// Created on first use and kept until the program ends. There is no lock, so painting has to stay
// on one thread.
PointsOverlay::Sprites& PointsOverlay::sprites() {
    static Sprites kept;
    return kept;
}

// Label texts carry changing profits, so the store would grow without end; at 1024 labels it is
// emptied and refilled on demand. Clearing invalidates every Sprite reference handed out earlier.
void PointsOverlay::drop_sprites_if_stale(double dpr) {
    Sprites& kept = sprites();
    const double key = UiTheme::content_scale() * dpr;
    if (key == kept.scale && kept.labels.size() < 1024) return;
    kept.scale = key;
    kept.markers.clear();
    kept.labels.clear();
}

namespace {

QImage blank_sprite(QSizeF size_px, double dpr) {
    QImage img(static_cast<int>(std::ceil(size_px.width() * dpr)), static_cast<int>(std::ceil(size_px.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

}  // namespace

const PointsOverlay::Sprite& PointsOverlay::marker_sprite(OverlayMarker::Kind kind, double dpr) {
    std::map<int, Sprite>& markers = sprites().markers;
    const auto it = markers.find(static_cast<int>(kind));
    if (it != markers.end()) return it->second;

    // Two units of room for the antialiased edge. Rounding up makes the offset whole, so a snapped
    // centre plus the offset is still a whole pixel.
    const double half = std::ceil(UiTheme::pxf(MARKER_R) + 2.0);
    Sprite s;
    s.image = blank_sprite(QSizeF(2 * half, 2 * half), dpr);
    s.offset = QPointF(-half, -half);
    QPainter p(&s.image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(half, half);
    p.setPen(Qt::NoPen);
    if (kind == OverlayMarker::Kind::Free) {
        p.setBrush(free_color());
        p.drawEllipse(c, UiTheme::pxf(FREE_R), UiTheme::pxf(FREE_R));
        draw_ring(p, c, UiTheme::pxf(17.0), UiTheme::pxf(1.5), QColor::fromRgbF(1.f, 1.f, 1.f, 0.85f));
        draw_plus(p, c, UiTheme::pxf(FREE_R), UiTheme::ink_on(free_color()));
    } else {
        const double r = UiTheme::pxf(MARKER_R);
        p.setBrush(kind == OverlayMarker::Kind::Broken  ? broken_color()
                   : kind == OverlayMarker::Kind::Empty ? empty_color()
                                                        : owned_color());
        p.drawEllipse(c, r, r);
        draw_ring(p, c, UiTheme::pxf(18.5), UiTheme::pxf(2.0), QColor::fromRgbF(1.f, 1.f, 1.f, 0.9f));
        if (kind == OverlayMarker::Kind::Broken) draw_cross(p, c, r);
        if (kind == OverlayMarker::Kind::Empty) draw_empty_cup(p, c, r);
    }
    // The painter must let go of the image before it is moved into the map. References into a
    // std::map survive later insertions, so the returned one holds until the store is cleared.
    p.end();
    return markers.emplace(static_cast<int>(kind), std::move(s)).first->second;
}

const PointsOverlay::Sprite& PointsOverlay::label_sprite(const QString& text, bool owned, double dpr) {
    std::map<std::pair<QString, bool>, Sprite>& labels = sprites().labels;
    // The colour depends on owned, so the same text may need two images.
    const auto key = std::make_pair(text, owned);
    const auto it = labels.find(key);
    if (it != labels.end()) return it->second;

    const QFont font = UiTheme::font(LABEL_SIZE);
    const QFontMetricsF fm(font);
    const double one = UiTheme::pxf(1.0);
    const double pad = one + 1.0;  // the halo plus room for antialiasing
    const double advance = fm.horizontalAdvance(text);
    Sprite s;
    s.image = blank_sprite(QSizeF(advance + 2 * pad, fm.ascent() + fm.descent() + 2 * pad), dpr);
    // Anchor: the label's horizontal centre on its baseline.
    s.offset = QPointF(-advance / 2.0 - pad, -fm.ascent() - pad);
    QPainter p(&s.image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    const QPointF base(pad, pad + fm.ascent());
    p.setPen(QColor::fromRgbF(1.f, 1.f, 1.f, 0.9f));
    // The halo is the text in translucent white, shifted one step up, right, down and left; the
    // coloured text must follow so that it lies on top.
    for (const QPointF& o : {QPointF(0, -one), QPointF(one, 0), QPointF(0, one), QPointF(-one, 0)})
        p.drawText(base + o, text);
    p.setPen(owned ? owned_label_color() : free_label_color());
    p.drawText(base, text);
    p.end();
    return labels.emplace(key, std::move(s)).first->second;
}

void PointsOverlay::paint(QPainter& p) const { paint(p, markers()); }

void PointsOverlay::paint(QPainter& p, const std::vector<OverlayMarker>& list) const {
    if (list.empty()) return;
    const double dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
    // Has to run before the loop, which holds references into the maps that this may clear.
    drop_sprites_if_stale(dpr);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Sprites land on whole pixels, so their antialiased edges stay crisp.
    const auto snapped = [](QPointF a) { return QPointF(std::round(a.x()), std::round(a.y())); };
    for (const OverlayMarker& mk : list) {
        const bool owned = mk.kind != OverlayMarker::Kind::Free;
        const QPointF centre = snapped(mk.pos);
        const Sprite& marker = marker_sprite(mk.kind, dpr);
        kit::draw_device_image(p, centre + marker.offset, marker.image);
        if (mk.label.isEmpty()) continue;
        // The baseline sits 35 logical pixels below an owned marker's centre and 33 below a free
        // one's, whose disc is 2 smaller.
        const double below = UiTheme::pxf(MARKER_R + (owned ? 15.0 : 13.0));
        const Sprite& label = label_sprite(mk.label, owned, dpr);
        // Rounded after the offset is added, because a label's offset contains half its text width
        // and is seldom whole.
        kit::draw_device_image(p, snapped(QPointF(mk.pos.x(), mk.pos.y() + below) + label.offset), label.image);
    }
    p.restore();
}

}  // namespace bodro
