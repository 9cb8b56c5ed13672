#include "ui/map/points_overlay.h"

#include <array>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include "core/city.h"
#include "services/economy_manager.h"
#include "services/game_state.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

constexpr int RING_SEGMENTS = 24;
constexpr double PI = 3.14159265358979323846;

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

void draw_ring(QPainter& p, QPointF centre, double radius, double width, const QColor& color) {
    QPolygonF poly;
    poly.reserve(RING_SEGMENTS);
    for (const QPointF& u : unit_ring()) poly << centre + u * radius;
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
}

const VMMachine* first_machine_at(const GameState& game, const std::string& location_id) {
    for (const MachinePtr& m : game.machines)
        if (m && m->location_id == location_id) return m.get();
    return nullptr;
}

QString profit_label(double profit) {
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

bool PointsOverlay::labels_shown() const { return zoom_ >= LABEL_ZOOM * UiTheme::content_scale(); }

QColor PointsOverlay::owned_color() { return QColor::fromRgbF(0.2f, 0.52f, 0.28f); }
QColor PointsOverlay::broken_color() { return QColor::fromRgbF(0.72f, 0.22f, 0.18f); }
QColor PointsOverlay::free_color() { return QColor::fromRgbF(0.36f, 0.34f, 0.31f, 0.92f); }
QColor PointsOverlay::owned_label_color() { return QColor::fromRgbF(0.08f, 0.3f, 0.1f); }
QColor PointsOverlay::free_label_color() { return QColor::fromRgbF(0.25f, 0.2f, 0.15f); }

std::vector<OverlayMarker> PointsOverlay::markers() const {
    std::vector<OverlayMarker> out;
    if (view_.width() < 1.0) return out;
    const bool labels = labels_shown();
    const double margin = UiTheme::pxf(OFFSCREEN_MARGIN);
    const QPointF half(view_.width() / 2.0, view_.height() / 2.0);
    for (const LocationPtr& loc : game_.locations) {
        if (!loc || !loc->data) continue;
        const NormPos& n = loc->data->map_pos;
        const QPointF world(n.x * CityConfig::WORLD_WIDTH, n.y * CityConfig::WORLD_HEIGHT);
        const QPointF sp = (world - cam_) * zoom_ + half;
        if (sp.x() < -margin || sp.x() > view_.width() + margin || sp.y() < -margin ||
            sp.y() > view_.height() + margin)
            continue;
        OverlayMarker mk;
        mk.location_id = loc->data->id;
        mk.pos = sp;
        if (const VMMachine* m = first_machine_at(game_, loc->data->id)) {
            mk.kind = m->is_broken() ? OverlayMarker::Kind::Broken : OverlayMarker::Kind::Owned;
            if (labels) mk.label = profit_label(economy_.estimate_machine_profit(*m));
        } else {
            mk.kind = OverlayMarker::Kind::Free;
            if (labels) mk.label = QString::asprintf("%lldк ₽", static_cast<long long>(loc->data->price / 1000.0));
        }
        out.push_back(std::move(mk));
    }
    return out;
}

void PointsOverlay::paint(QPainter& p) const {
    const std::vector<OverlayMarker> list = markers();
    if (list.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont font = UiTheme::font(LABEL_SIZE);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const double one = UiTheme::pxf(1.0);
    const QColor halo = QColor::fromRgbF(1.f, 1.f, 1.f, 0.9f);
    const std::array<QPointF, 4> halo_offsets = {QPointF(0, -one), QPointF(one, 0), QPointF(0, one), QPointF(-one, 0)};

    for (const OverlayMarker& mk : list) {
        const bool owned = mk.kind != OverlayMarker::Kind::Free;
        p.setPen(Qt::NoPen);
        if (owned) {
            p.setBrush(mk.kind == OverlayMarker::Kind::Broken ? broken_color() : owned_color());
            p.drawEllipse(mk.pos, UiTheme::pxf(MARKER_R), UiTheme::pxf(MARKER_R));
            draw_ring(p, mk.pos, UiTheme::pxf(18.5), UiTheme::pxf(2.0), QColor::fromRgbF(1.f, 1.f, 1.f, 0.9f));
        } else {
            p.setBrush(free_color());
            p.drawEllipse(mk.pos, UiTheme::pxf(FREE_R), UiTheme::pxf(FREE_R));
            draw_ring(p, mk.pos, UiTheme::pxf(17.0), UiTheme::pxf(1.5), QColor::fromRgbF(1.f, 1.f, 1.f, 0.85f));
        }
        if (mk.label.isEmpty()) continue;
        const double below = UiTheme::pxf(MARKER_R + (owned ? 15.0 : 13.0));
        const QPointF base(mk.pos.x() - fm.horizontalAdvance(mk.label) / 2.0, mk.pos.y() + below);
        p.setPen(halo);
        for (const QPointF& o : halo_offsets) p.drawText(base + o, mk.label);
        p.setPen(owned ? owned_label_color() : free_label_color());
        p.drawText(base, mk.label);
    }
    p.restore();
}

}  // namespace bodro
