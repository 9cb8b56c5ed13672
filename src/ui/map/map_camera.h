#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace bodro {

// What the scale bar shows for a zoom: a round distance, its line length and its label.
struct ScaleBarChoice {
    double metres = 1000.0;
    double length_px = 100.0;  // device pixels of the map area
    QString label = QStringLiteral("1 км");
};

// The camera of the city map and the gesture recogniser of its pointer input. Plain mathematics,
// no widgets: the map view feeds it sizes and pointer events and draws what it says.
//
// Units. The camera position is in world units (the city is 4800 x 6324 of them). Screen positions
// and the view size are device pixels of the map area, and zoom() is device pixels per world unit.
// The gameplay constants are logical pixels of the 720-px canvas (tap threshold 14, the 170-px
// scale bar, MAX_ZOOM 3.0 per logical pixel, the 10-px fit guard); the camera converts each of them
// once through its content scale (UiTheme::content_scale(), given by the view). So
// logical_zoom() = zoom() / content_scale() is the figure the rules speak of (label zoom 0.4, tap
// reach 36 / zoom), and at content scale 1 every number equals the rule's exactly.
//
// Gestures. One finger (or the left mouse button) is a tap until its summed motion exceeds the
// threshold; then it pans, catching up with the whole motion at once. A second finger switches to
// pinching at once, zooming about the fingers' midpoint by the change of their distance. A gesture
// that ever had two fingers down never ends in a tap, even when its last finger is lifted without
// moving (otherwise every pinch would end by tapping whatever lies under the remaining finger).
class MapCamera {
public:
    static constexpr double WORLD_W = 4800.0;
    static constexpr double WORLD_H = 6324.0;
    static constexpr double MAX_ZOOM = 3.0;        // per logical pixel
    static constexpr double TAP_THRESHOLD = 14.0;  // logical pixels
    static constexpr double ZOOM_FACTOR = 1.2;
    static constexpr double FIT_MIN_WIDTH = 10.0;  // logical pixels
    static constexpr double SCALE_BAR_MAX = 170.0;  // logical pixels
    static constexpr double SCALE_BAR_MIN = 24.0;   // logical pixels
    static constexpr double METRES_PER_UNIT = 12000.0 / 4800.0;

    explicit MapCamera(double content_scale = 1.0);

    // Called after every change of position or zoom (the view redraws and moves its scale bar).
    std::function<void()> on_changed;

    void set_content_scale(double scale);
    double content_scale() const { return scale_; }

    // --- state ---
    QPointF position() const { return cam_; }
    double zoom() const { return zoom_; }
    double logical_zoom() const { return zoom_ / scale_; }
    QSizeF view_size() const { return view_; }
    bool fitted() const { return fitted_; }
    // Sets position and zoom as given, without clamping (tests, restoring a view).
    void set_state(QPointF position, double zoom);

    // --- transforms ---
    QPointF screen_to_world(QPointF screen) const;
    QPointF world_to_screen(QPointF world) const;
    // Where the world's top-left corner lies on screen; the world is drawn scaled by zoom().
    QPointF world_origin_on_screen() const;

    // --- operations ---
    // The zoom at which the world just covers the view in both directions.
    double min_zoom() const;
    double max_zoom() const { return MAX_ZOOM * scale_; }
    void clamp();
    // Minimum zoom at the world centre; nothing on a view narrower than 10 logical px.
    void fit();
    void zoom_at(QPointF screen, double factor);
    // The zoom buttons: about the centre of the view.
    void zoom_in() { zoom_at(view_centre(), ZOOM_FACTOR); }
    void zoom_out() { zoom_at(view_centre(), 1.0 / ZOOM_FACTOR); }
    void pan_by(QPointF screen_motion);
    // The map area was laid out: fits the first time it is wide enough, then keeps the camera.
    void resized(QSizeF view);

    // --- scale bar ---
    static ScaleBarChoice scale_bar_for(double zoom, double content_scale = 1.0);
    ScaleBarChoice scale_bar() const { return scale_bar_for(zoom_, scale_); }

    // --- gestures; the returned position, when there is one, is a tap there (screen px) ---
    void finger_down(int id, QPointF pos);
    std::optional<QPointF> finger_up(int id, QPointF pos);
    void finger_moved(int id, QPointF pos);
    // The platform withdrew the touch sequence: forget every finger, no tap.
    void touch_cancelled();
    void mouse_down(QPointF pos);
    std::optional<QPointF> mouse_up(QPointF pos);
    void mouse_moved(QPointF pos);
    // steps > 0 zooms in by 1.2 per notch (one notch = 1.0), steps < 0 out.
    void wheel(QPointF pos, double steps);

    bool touch_active() const { return !fingers_.empty(); }
    bool mouse_held() const { return mouse_down_; }
    bool dragging() const { return dragging_; }
    // True while a finger or the mouse button is down: the view draws the picture the fast way.
    bool gesture_active() const { return touch_active() || mouse_down_; }
    int finger_count() const { return static_cast<int>(fingers_.size()); }

private:
    struct Finger {
        int id;
        QPointF pos;
    };

    QPointF view_centre() const { return QPointF(view_.width() / 2.0, view_.height() / 2.0); }
    Finger* finger(int id);
    void drag_step(QPointF motion);
    void pinch_step();
    void reset_pinch_distance();
    void changed();

    double scale_ = 1.0;
    QPointF cam_{WORLD_W * 0.5, WORLD_H * 0.5};
    double zoom_ = 0.5;
    QSizeF view_{0, 0};
    bool fitted_ = false;

    std::vector<Finger> fingers_;  // in the order they went down
    bool dragging_ = false;
    bool mouse_down_ = false;
    bool multi_touch_ = false;  // this touch sequence has had two fingers down
    QPointF mouse_pos_;
    QPointF accumulator_;
    double pinch_distance_ = 0.0;
};

}  // namespace bodro
