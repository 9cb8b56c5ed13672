#include "ui/map/map_view.h"

#include <cmath>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "services/services.h"
#include "ui/kit/device_image.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_refiner.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_accessible.h"

namespace bodro {

namespace {

// The three zoom buttons: their column's left edge this far in from the right edge.
constexpr int BUTTONS_INSET = 64;
constexpr int BUTTONS_TOP = 10;
constexpr int BUTTONS_SPACING = 6;
constexpr int BUTTON_HEIGHT = 52;
constexpr int BUTTON_WIDTH = 54;
// The scale bar: bottom-left, its box from 48 to 10 px above the bottom edge.
constexpr int BAR_LEFT = 10;
constexpr int BAR_BOTTOM = 10;
constexpr int BAR_TOP = 48;
constexpr int BAR_PAD_X = 8;
// A close-up reaches this fraction of the view beyond each edge, so small pans stay sharp.
constexpr double REFINE_MARGIN = 0.25;

}  // namespace

MapView::MapView(Services& services, QWidget* parent)
    : QWidget(parent), services_(services), camera_(UiTheme::content_scale()),
      overlay_(services.game, services.economy), point_focus_(services.game, camera_),
      visuals_(CityPicture::instance().ready()), device_ratio_(devicePixelRatioF()) {
    // Before anything asks assistive technology about the map.
    install_map_accessibility();
    setObjectName(QStringLiteral("MapView"));
    setAccessibleName(QStringLiteral("Карта города"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMinimumHeight(UiTheme::px(300));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    build_buttons();
    build_scale_bar();
    refiner_ = new CityRefiner(this);
    connect(refiner_, &CityRefiner::ready, this, qOverload<>(&QWidget::update));
    camera_.on_changed = [this] { apply_camera(); };
    overlay_.on_redraw = [this] { update(); };
    if (!visuals_) {
        picture_opacity_ = 0.0;
        CityPicture& picture = CityPicture::instance();
        picture_wait_ = connect(&picture, &CityPicture::loaded, this, &MapView::picture_arrived);
        picture.start();
    }
}

void MapView::picture_arrived() {
    disconnect(picture_wait_);
    visuals_ = CityPicture::instance().ready();
    picture_opacity_ = 0.0;
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(FADE_IN_MS);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        picture_opacity_ = v.toDouble();
        update();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    refine();
    update();
}

MapView::~MapView() {
    camera_.on_changed = nullptr;
    overlay_.on_redraw = nullptr;
}

void MapView::build_buttons() {
    zoom_in_ = kit::button(QStringLiteral("＋"), BUTTON_HEIGHT);
    zoom_out_ = kit::button(QStringLiteral("－"), BUTTON_HEIGHT);
    home_ = kit::button(QStringLiteral("⌂"), BUTTON_HEIGHT);
    zoom_in_->setObjectName(QStringLiteral("MapZoomIn"));
    zoom_out_->setObjectName(QStringLiteral("MapZoomOut"));
    home_->setObjectName(QStringLiteral("MapHome"));
    zoom_in_->setAccessibleName(QStringLiteral("Приблизить"));
    zoom_out_->setAccessibleName(QStringLiteral("Отдалить"));
    home_->setAccessibleName(QStringLiteral("Весь город"));
    for (KitButton* b : {zoom_in_, zoom_out_, home_}) b->setParent(this);
    connect(zoom_in_, &QAbstractButton::clicked, this, [this] { camera_.zoom_in(); });
    connect(zoom_out_, &QAbstractButton::clicked, this, [this] { camera_.zoom_out(); });
    connect(home_, &QAbstractButton::clicked, this, [this] { camera_.fit(); });
}

void MapView::build_scale_bar() {
    scale_bar_ = kit::panel(QColor::fromRgbF(0.f, 0.f, 0.f, 0.5f), 6);
    scale_bar_->setObjectName(QStringLiteral("MapScaleBar"));
    BoxStyle box = scale_bar_->box();
    box.border_w = 0;
    box.shadow = 0;
    box.margins = QMargins(BAR_PAD_X, 5, BAR_PAD_X, 5);
    scale_bar_->set_box(box);
    scale_bar_->setParent(this);
    scale_bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    scale_bar_->body()->setSpacing(UiTheme::px(2));

    scale_line_ = new QWidget;
    scale_line_->setObjectName(QStringLiteral("MapScaleLine"));
    scale_line_->setAutoFillBackground(true);
    QPalette pal = scale_line_->palette();
    pal.setColor(QPalette::Window, QColor::fromRgbF(1.f, 1.f, 1.f, 0.85f));
    scale_line_->setPalette(pal);
    scale_line_->setFixedSize(UiTheme::px(100), UiTheme::px(3));
    scale_bar_->body()->addWidget(scale_line_, 0, Qt::AlignLeft);

    scale_label_ = kit::label(QStringLiteral("1 км"), 13, QColor::fromRgbF(1.f, 1.f, 1.f, 0.9f));
    scale_label_->setObjectName(QStringLiteral("MapScaleLabel"));
    scale_bar_->body()->addWidget(scale_label_, 0, Qt::AlignLeft);
}

void MapView::place_children() {
    const int bw = UiTheme::px(BUTTON_WIDTH);
    const int bh = UiTheme::px(BUTTON_HEIGHT);
    const int x = width() - UiTheme::px(BUTTONS_INSET);
    int y = UiTheme::px(BUTTONS_TOP);
    for (KitButton* b : {zoom_in_, zoom_out_, home_}) {
        b->setGeometry(x, y, bw, bh);
        b->raise();
        y += bh + UiTheme::px(BUTTONS_SPACING);
    }
    const int top = height() - UiTheme::px(BAR_TOP);
    const int bottom = height() - UiTheme::px(BAR_BOTTOM);
    const int w = std::max(scale_line_->width(), scale_label_->sizeHint().width()) + 2 * UiTheme::px(BAR_PAD_X);
    scale_bar_->setGeometry(UiTheme::px(BAR_LEFT), top, w, bottom - top);
    scale_bar_->raise();
}

void MapView::update_scale_bar() {
    const ScaleBarChoice c = camera_.scale_bar();
    scale_line_->setFixedSize(static_cast<int>(std::lround(c.length_px)), UiTheme::px(3));
    scale_label_->setText(c.label);
    place_children();
}

QString MapView::scale_bar_text() const { return scale_label_->text(); }

int MapView::scale_bar_line_length() const { return scale_line_->width(); }

void MapView::apply_camera() {
    update_scale_bar();
    overlay_.set_camera(camera_.position(), camera_.zoom(), camera_.view_size());
    if (!camera_.gesture_active()) refine();
}

void MapView::set_visuals(std::shared_ptr<const CityVisuals> visuals) {
    disconnect(picture_wait_);
    visuals_ = std::move(visuals);
    still().clear();
    refiner_->clear();
    refine();
    update();
}

bool MapView::wants_close_up() const { return visuals_ && wants_close_up(*visuals_, camera_.zoom(), device_ratio_); }

bool MapView::wants_close_up(const CityVisuals& visuals, double zoom, double ratio) {
    if (visuals.is_empty()) return false;
    const double picture_px_per_unit = visuals.level(0).width() / MapCamera::WORLD_W;
    return zoom * ratio > picture_px_per_unit * REFINE_MAGNIFICATION;
}

void MapView::refine() {
    if (!visuals_ || visuals_->is_empty()) return;
    if (!wants_close_up()) {
        if (!refiner_->tile().is_null() || refiner_->busy()) refiner_->clear();
        return;
    }
    const double zoom = camera_.zoom();
    const QRectF seen(camera_.screen_to_world(QPointF(0, 0)), camera_.view_size() / zoom);
    refiner_->ensure(seen, zoom, REFINE_MARGIN, device_ratio_);
}

void MapView::refresh() { overlay_.refresh(); }

MapView::Still& MapView::still() {
    static Still kept;
    return kept;
}

bool MapView::fitted_for(QRectF place, double ratio, const CityVisuals*& visuals, MapCamera& camera) {
    visuals = CityPicture::instance().ready().get();
    if (!visuals || visuals->is_empty()) return false;
    camera.set_content_scale(UiTheme::content_scale());
    camera.resized(place.size());
    return camera.fitted() && !wants_close_up(*visuals, camera.zoom(), ratio);
}

bool MapView::prepare_picture(QRectF place, double ratio, int rows) {
    const CityVisuals* visuals = nullptr;
    MapCamera camera;
    if (!fitted_for(place, ratio, visuals, camera)) return true;
    Still& kept = still();
    const QPointF origin = camera.world_origin_on_screen();
    kept.painted = {origin, camera.zoom(), place.size(), ratio};
    return kept.picture.build(*visuals, origin, camera.zoom(), QRectF(QPointF(0, 0), place.size()), ratio, rows);
}

void MapView::prepare_markers(Services& services, QRectF place, double ratio) {
    const CityVisuals* visuals = nullptr;
    MapCamera camera;
    if (!fitted_for(place, ratio, visuals, camera)) return;
    Still& kept = still();
    const PaintedView painted{camera.world_origin_on_screen(), camera.zoom(), place.size(), ratio};
    if (kept.painted != painted) return;
    PointsOverlay overlay(services.game, services.economy);
    overlay.set_camera(camera.position(), camera.zoom(), place.size());
    update_layer(kept, *visuals, overlay, painted.origin, painted.zoom, QRectF(QPointF(0, 0), place.size()), ratio,
                 place.topLeft() * ratio);
}

void MapView::paint_map(QPainter& painter, bool smooth) {
    const double ratio = device_ratio_of(painter);
    const QRectF view(QPointF(0, 0), camera_.view_size());
    const bool fading = picture_opacity_ < 1.0;
    if (fading) {
        painter.save();
        painter.setOpacity(picture_opacity_);
    }
    const CityRefiner::Tile& tile = refiner_->tile();
    const bool tile_drawn = !tile.is_null() && std::abs(tile.zoom - camera_.zoom()) <= 1e-9 * tile.zoom;
    // Same zoom and ratio: one image pixel per device pixel, a plain copy at the tile's place.
    const QPointF at = tile_drawn ? camera_.world_to_screen(tile.world_rect.topLeft()) * ratio : QPointF();
    const QRectF tile_rect(QPointF(std::round(at.x()), std::round(at.y())) / ratio,
                           QSizeF(tile.image.size()) / tile.image.devicePixelRatio());
    // An opaque close-up over the whole view hides the picture: it is not drawn, and lets its memory go.
    const bool hidden = tile_drawn && !tile.image.hasAlphaChannel() && !fading && painter.opacity() >= 1.0 &&
                        painter.transform().type() <= QTransform::TxTranslate && tile_rect.contains(view);
    if (visuals_ && hidden) {
        still().clear();
        visuals_->release_pages();
    } else if (visuals_) {
        const QPointF origin = camera_.world_origin_on_screen();
        const double zoom = camera_.zoom();
        // The picture is kept as one device-pixel layer while the camera stays put, and copied: the
        // map repaints every frame while the clock runs. A zoom slow to draw keeps it from its first
        // frame, a quick one from its second at the same place, so that a view drawn once (a screen's
        // first frame, a step of a zoom) costs no copy. Close-ups cover the picture soon and take
        // their own memory, and a scaled painter would blur the copy.
        Still& kept = still();
        const PaintedView painted{origin, zoom, view.size(), ratio};
        const bool unmoved = painted == kept.painted;
        kept.painted = painted;
        const bool keep = smooth && (unmoved || !visuals_->quick_to_draw(zoom, ratio)) && !wants_close_up() &&
                          painter.transform().type() <= QTransform::TxTranslate;
        if (keep && !tile_drawn && !fading && painter.opacity() >= 1.0) {
            paint_layer(painter, kept, origin, zoom, view);
            return;
        }
        if (keep) {
            kept.picture.draw(painter, *visuals_, origin, zoom, view);
        } else {
            kept.clear();
            visuals_->draw(painter, origin, zoom, view, smooth);
        }
    }
    if (tile_drawn) kit::draw_device_image(painter, tile_rect.topLeft(), tile.image);
    if (fading) painter.restore();
    overlay_.paint(painter);
}

void MapView::paint_layer(QPainter& painter, Still& kept, QPointF origin, double zoom, const QRectF& view) {
    // The view's corner may fall between device pixels (a widget 61 px down at 2.75 starts at 167.75):
    // the markers are placed in the layer as they would be on the device, and the layer copied to
    // the device pixel nearest the corner.
    const QPointF corner = painter.deviceTransform().map(view.topLeft());
    update_layer(kept, *visuals_, overlay_, origin, zoom, view, device_ratio_of(painter), corner);
    kit::draw_device_image(painter, view.topLeft(), kept.layer);
}

void MapView::update_layer(Still& kept, const CityVisuals& visuals, const PointsOverlay& overlay, QPointF origin,
                           double zoom, const QRectF& view, double ratio, QPointF corner) {
    // The markers change far less often than the map repaints (a machine breaks, a day ends): the
    // picture with the markers over it is one copy while they stay as they are.
    std::vector<OverlayMarker> markers = overlay.markers();
    const QSize size = (view.size() * ratio).toSize().expandedTo(QSize(1, 1));
    const double scale = UiTheme::content_scale();
    const QPointF phase = corner - QPointF(std::floor(corner.x() + 0.5), std::floor(corner.y() + 0.5));
    if (kept.layer.size() == size && kept.layer.devicePixelRatio() == ratio && kept.layered == kept.painted &&
        kept.markers == markers && kept.markers_scale == scale && kept.phase == phase)
        return;
    // Opaque where the picture fills the view, so that the copy is a plain one.
    const bool fills = QRectF(origin, QSizeF(MapCamera::WORLD_W, MapCamera::WORLD_H) * zoom).contains(view);
    const QImage::Format format = fills ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (kept.layer.size() != size || kept.layer.format() != format) kept.layer = QImage(size, format);
    kept.layer.setDevicePixelRatio(ratio);
    if (!fills) kept.layer.fill(Qt::transparent);
    QPainter q(&kept.layer);
    q.translate(phase / ratio - view.topLeft());
    kept.picture.draw(q, visuals, origin, zoom, view);
    overlay.paint(q, markers);
    kept.layered = kept.painted;
    kept.markers = std::move(markers);
    kept.markers_scale = scale;
    kept.phase = phase;
}

void MapView::paintEvent(QPaintEvent*) {
    if (devicePixelRatioF() != device_ratio_) {
        // On a screen of another density: the close-up made for the old one is too soft or too large.
        device_ratio_ = devicePixelRatioF();
        refine();
    }
    QPainter p(this);
    const bool fast = camera_.gesture_active();
    last_paint_fast_ = fast;
    paint_map(p, !fast);
    if (hasFocus()) point_focus_.paint(p);
}

void MapView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    camera_.resized(QSizeF(size()));
    apply_focus();
    place_children();
}

void MapView::focus_on(QPointF world) {
    focus_ = world;
    apply_focus();
}

void MapView::apply_focus() {
    // Only once the camera has fitted the view: the fit would move it away again.
    if (!focus_ || !camera_.fitted()) return;
    // Close enough to tell the point from its neighbours, at least as close as the player had it.
    constexpr double FOCUS_ZOOM = 1.0;  // per logical pixel
    camera_.set_state(*focus_, std::max(camera_.zoom(), FOCUS_ZOOM * camera_.content_scale()));
    focus_.reset();
    // A point near the city's edge: the view stays inside the city.
    camera_.clamp();
    camera_.set_state(camera_.position(), camera_.zoom());
}

void MapView::gesture_ended() {
    if (camera_.gesture_active()) return;
    // The last frames of a drag were drawn the fast way: settle on a smooth one.
    if (last_paint_fast_) update();
    refine();
}

bool MapView::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin: {
        // A finger on a zoom button belongs to the button: declining the sequence lets Qt turn it
        // into the mouse press and click the button understands.
        auto* te = static_cast<QTouchEvent*>(e);
        if (!te->points().isEmpty() && childAt(te->points().first().position().toPoint())) {
            e->ignore();
            return false;
        }
        [[fallthrough]];
    }
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* te = static_cast<QTouchEvent*>(e);
        std::optional<QPointF> tap;
        for (const QEventPoint& pt : te->points()) {
            switch (pt.state()) {
            case QEventPoint::Pressed:
                camera_.finger_down(pt.id(), pt.position());
                break;
            case QEventPoint::Updated:
                camera_.finger_moved(pt.id(), pt.position());
                break;
            case QEventPoint::Released:
                if (auto t = camera_.finger_up(pt.id(), pt.position())) tap = t;
                break;
            default:
                break;
            }
        }
        e->accept();
        if (!camera_.touch_active()) gesture_ended();
        if (tap) emit tapped(*tap);
        return true;
    }
    case QEvent::TouchCancel:
        camera_.touch_cancelled();
        gesture_ended();
        e->accept();
        return true;
    default:
        return QWidget::event(e);
    }
}

bool MapView::ignore_mouse(const QMouseEvent* e) const {
    const bool synthesized = e->source() == Qt::MouseEventSynthesizedBySystem ||
                             e->source() == Qt::MouseEventSynthesizedByQt;
    return synthesized && camera_.touch_active();
}

void MapView::mousePressEvent(QMouseEvent* e) {
    if (ignore_mouse(e) || e->button() != Qt::LeftButton) return;
    camera_.mouse_down(e->position());
}

void MapView::mouseReleaseEvent(QMouseEvent* e) {
    if (ignore_mouse(e) || e->button() != Qt::LeftButton) return;
    const std::optional<QPointF> tap = camera_.mouse_up(e->position());
    gesture_ended();
    if (tap) emit tapped(*tap);
}

void MapView::mouseMoveEvent(QMouseEvent* e) {
    if (ignore_mouse(e)) return;
    camera_.mouse_moved(e->position());
}

bool MapView::move_point_focus(QPointF direction) {
    if (!point_focus_.move(direction)) return false;
    update();
    announce_point_focus(this, point_focus_.current());
    return true;
}

void MapView::press_point(const std::string& location_id) {
    if (!location_id.empty()) emit point_pressed(QString::fromStdString(location_id));
}

void MapView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!point_focus_.active()) break;
            if (!e->isAutoRepeat()) press_point(point_focus_.current());
            return;
        case Qt::Key_Escape:
            // Out of the points to the next control; the arrows pan the map again.
            if (!hasFocus()) break;
            point_focus_.clear();
            focusNextChild();
            update();
            return;
        default:
            break;
    }
    QWidget::keyPressEvent(e);
}

void MapView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void MapView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void MapView::wheelEvent(QWheelEvent* e) {
    const double steps = e->angleDelta().y() / 120.0;
    if (steps != 0.0) camera_.wheel(e->position(), steps);
    e->accept();
}

}  // namespace bodro
