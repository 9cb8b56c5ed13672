/*
 * Keeps a position and zoom over a world of fixed size and turns pointer input into pans and
 * zooms. A single finger and the mouse both go through drag_step() to pan_by(); two fingers go
 * through pinch_step() to zoom_at(), where the wheel ends too. Those operations clamp the new
 * state before calling on_changed, so a listener sees the settled camera. Touch and mouse share
 * dragging_ and accumulator_. The view size from resized() underlies the centre, the lowest zoom
 * and the clamping, so it has to be set before any of them mean much.
 */
#include "ui/map/map_camera.h"

#include <algorithm>
#include <cmath>

namespace bodro {

namespace {

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

}  // namespace

MapCamera::MapCamera(double content_scale) { set_content_scale(content_scale); }

// The scale is a divisor in logical_zoom(), so zero, negative, infinite and NaN values all become
// 1.
void MapCamera::set_content_scale(double scale) { scale_ = std::isfinite(scale) && scale > 0.0 ? scale : 1.0; }

void MapCamera::set_state(QPointF position, double zoom) {
    cam_ = position;
    zoom_ = zoom;
    changed();
}

void MapCamera::changed() {
    if (on_changed) on_changed();
}

QPointF MapCamera::screen_to_world(QPointF screen) const { return cam_ + (screen - view_centre()) / zoom_; }

QPointF MapCamera::world_to_screen(QPointF world) const { return (world - cam_) * zoom_ + view_centre(); }

QPointF MapCamera::world_origin_on_screen() const { return view_centre() - cam_ * zoom_; }

// The larger ratio wins, so neither direction shows a gap. A 960 x 1581 view gives 0.2 and 0.25;
// at 0.25 the world is 1200 px wide and exactly 1581 high.
double MapCamera::min_zoom() const { return std::max(view_.width() / WORLD_W, view_.height() / WORLD_H); }

void MapCamera::clamp() {
    if (zoom_ <= 0.0) return;
    const double hw = view_.width() / (2.0 * zoom_);
    const double hh = view_.height() / (2.0 * zoom_);
    // hw is half the view in world units. The inner max keeps the upper bound from dropping below
    // the lower one, which std::clamp requires; a view wider than the world then pins the world's
    // left edge to the view's.
    cam_.setX(std::clamp(cam_.x(), hw, std::max(hw, WORLD_W - hw)));
    cam_.setY(std::clamp(cam_.y(), hh, std::max(hh, WORLD_H - hh)));
}

void MapCamera::fit() {
    if (view_.width() < FIT_MIN_WIDTH * scale_) return;
    zoom_ = min_zoom();
    cam_ = QPointF(WORLD_W * 0.5, WORLD_H * 0.5);
    clamp();
    changed();
}

void MapCamera::zoom_at(QPointF screen, double factor) {
    // Written as a negation so that a NaN factor is refused as well.
    if (!(factor > 0.0) || !std::isfinite(factor) || zoom_ <= 0.0) return;
    // The world point under the pointer is taken at the old zoom; after the change cam_ is solved
    // to put it back under the same pixel. Only clamp() may then shift it, near the world's edge.
    const QPointF w = screen_to_world(screen);
    const double lo = min_zoom();
    // On a view so large that the world cannot cover it at the highest zoom, covering wins.
    const double hi = std::max(lo, max_zoom());
    const double z = std::clamp(zoom_ * factor, lo, hi);
    if (z <= 0.0) return;
    zoom_ = z;
    cam_ = w - (screen - view_centre()) / zoom_;
    clamp();
    changed();
}

void MapCamera::pan_by(QPointF screen_motion) {
    if (zoom_ <= 0.0) return;
    // The camera moves against the drag so the map follows the finger: 50 px to the right at zoom
    // 0.5 moves it 100 units left.
    cam_ -= screen_motion / zoom_;
    clamp();
    changed();
}

void MapCamera::resized(QSizeF view) {
    view_ = view;
    // Strictly wider than fit() demands, so fit() cannot return early here and fitted_ is never
    // set without a real fit.
    if (!fitted_ && view_.width() > FIT_MIN_WIDTH * scale_) {
        fit();
        fitted_ = true;
    }
    changed();
}

ScaleBarChoice MapCamera::scale_bar_for(double zoom, double content_scale) {
    const double px_per_metre = zoom / METRES_PER_UNIT;
    const double limit = SCALE_BAR_MAX * content_scale;
    double metres = 100.0;
    // Takes the longest distance that stays within the limit. At zoom 0.5 and scale 1 a metre is
    // 0.2 px: 500 m takes 100 px, 1000 m would take 200 and exceeds 170, so 500 m stays. If even
    // 100 m is too long, it is used anyway.
    for (const double candidate : {100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0}) {
        if (candidate * px_per_metre > limit) break;
        metres = candidate;
    }
    ScaleBarChoice c;
    c.metres = metres;
    c.length_px = std::max(SCALE_BAR_MIN * content_scale, metres * px_per_metre);
    c.label = metres < 1000.0 ? QString::asprintf("%.0f м", metres) : QString::asprintf("%.1f км", metres / 1000.0);
    return c;
}

// --- gestures ---

MapCamera::Finger* MapCamera::finger(int id) {
    // The pointer returned leads into the vector, so it holds only until a finger is added or
    // erased.
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void MapCamera::reset_pinch_distance() {
    pinch_distance_ = fingers_.size() >= 2 ? length(fingers_[0].pos - fingers_[1].pos) : 0.0;
}

void MapCamera::finger_down(int id, QPointF pos) {
    if (Finger* f = finger(id)) {
        f->pos = pos;  // a repeated press of a finger we know: just move it
    } else {
        fingers_.push_back({id, pos});
    }
    if (fingers_.size() == 1) {
        dragging_ = false;
        accumulator_ = QPointF();
        multi_touch_ = false;
    } else {
        multi_touch_ = true;
        reset_pinch_distance();
    }
}

std::optional<QPointF> MapCamera::finger_up(int id, QPointF pos) {
    if (!finger(id)) return std::nullopt;
    // Must be read before the erase and the resets below, which wipe out all it depends on.
    const bool tap = fingers_.size() == 1 && !dragging_ && !multi_touch_;
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }),
                   fingers_.end());
    dragging_ = false;
    // The remaining fingers start afresh: the motion before the lift must not count twice.
    accumulator_ = QPointF();
    reset_pinch_distance();
    if (fingers_.empty()) multi_touch_ = false;
    if (tap) return pos;
    return std::nullopt;
}

void MapCamera::finger_moved(int id, QPointF pos) {
    Finger* f = finger(id);
    if (!f) return;
    const QPointF motion = pos - f->pos;
    f->pos = pos;
    // The new position is already stored, as pinch_step() reads the fingers from the list. Only
    // the first two count; a third merely repeats the step with an unchanged distance.
    if (fingers_.size() >= 2) {
        pinch_step();
        return;
    }
    drag_step(motion);
}

void MapCamera::touch_cancelled() {
    fingers_.clear();
    dragging_ = false;
    multi_touch_ = false;
    accumulator_ = QPointF();
    pinch_distance_ = 0.0;
}

void MapCamera::drag_step(QPointF motion) {
    if (dragging_) {
        pan_by(motion);
        return;
    }
    // Motion is summed as a vector, so jitter back and forth cancels out. At scale 1, three moves
    // of 6 px one way reach 12, still a tap, then 18, which pans by all 18.
    accumulator_ += motion;
    if (length(accumulator_) > TAP_THRESHOLD * scale_) {
        dragging_ = true;
        const QPointF whole = accumulator_;
        accumulator_ = QPointF();
        pan_by(whole);
    }
}

void MapCamera::pinch_step() {
    const QPointF a = fingers_[0].pos;
    const QPointF b = fingers_[1].pos;
    const double d = length(a - b);
    // With no earlier distance to compare, this step only records one; dividing by it would fail.
    if (pinch_distance_ <= 0.0) {
        pinch_distance_ = d;
        return;
    }
    const double factor = d / pinch_distance_;
    // Stored before the return below, so fingers that met leave 0 here and the next step starts a
    // new baseline. From 100 to 150 px the factor is 1.5.
    pinch_distance_ = d;
    if (d <= 0.0) return;  // fingers on one spot: no zoom to zero
    zoom_at((a + b) / 2.0, factor);
}

void MapCamera::mouse_down(QPointF pos) {
    mouse_down_ = true;
    dragging_ = false;
    accumulator_ = QPointF();
    mouse_pos_ = pos;
}

std::optional<QPointF> MapCamera::mouse_up(QPointF pos) {
    if (!mouse_down_) return std::nullopt;
    mouse_down_ = false;
    // Has to be read before dragging_ is cleared.
    const bool tap = !dragging_;
    dragging_ = false;
    if (tap) return pos;
    return std::nullopt;
}

void MapCamera::mouse_moved(QPointF pos) {
    if (!mouse_down_) return;
    const QPointF motion = pos - mouse_pos_;
    mouse_pos_ = pos;
    drag_step(motion);
}

void MapCamera::wheel(QPointF pos, double steps) {
    if (steps == 0.0 || !std::isfinite(steps)) return;
    // Powers make steps multiply: two notches in give 1.44, and one in then one out cancel unless
    // a zoom limit cuts in. Fractional steps work too.
    zoom_at(pos, std::pow(ZOOM_FACTOR, steps));
}

}  // namespace bodro
