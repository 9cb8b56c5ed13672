#pragma once
#include <optional>
#include <memory>

#include <QPointF>
#include <QWidget>

#include "ui/map/city_visuals.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_point_focus.h"
#include "ui/map/points_overlay.h"

class QLabel;
class QPainter;

namespace bodro {

class Services;
class KitButton;
class KitPanel;
class CityRefiner;

// The map area of the city map: the city picture and the points drawn in one paint, the zoom
// buttons "＋" "－" "⌂" and the scale bar as children, and the pointer input that moves the camera.
// A recognised tap is sent as tapped(pos) with pos in pixels of this widget; the map screen turns it
// into a world point with screen_to_world and runs its tap handler.
//
// Doubled input: the widget takes real touch events (Qt::WA_AcceptTouchEvents) with their finger
// ids. Mouse events that the platform or Qt synthesise from touch (source() is
// Qt::MouseEventSynthesizedBySystem or Qt::MouseEventSynthesizedByQt) are ignored while a touch
// sequence is active, so one finger never pans twice; a doubled tap that still slips through is
// absorbed by the map screen's 120 ms tap guard.
//
// Redraws happen only on camera changes and refresh(), never on a timer. While a finger or the
// mouse button is down the picture is drawn without smoothing; one smooth redraw follows the end
// of the gesture.
//
// The city picture comes from CityPicture. If it is still loading when the view is made, the view
// shows the points at once and fades the picture in once it is there.
//
// Close up, past the picture's own resolution on the device's pixels, the view asks a CityRefiner
// for a sharp painting of what it shows at device resolution (not while a gesture runs) and draws it over the soft picture once it is ready for
// the current zoom; small pans keep using it where it reaches.
class MapView : public QWidget {
    Q_OBJECT

public:
    explicit MapView(Services& services, QWidget* parent = nullptr);
    ~MapView() override;

    Services& services() const { return services_; }
    // Changes made through camera() redraw the view and update the scale bar by themselves.
    MapCamera& camera() { return camera_; }
    const MapCamera& camera() const { return camera_; }
    PointsOverlay& overlay() { return overlay_; }
    // The points changed (machines bought, sold, broken, a new day): redraw them.
    void refresh();
    // Centres the map on a world point, closer in than the fitted view; before the view has its
    // size, as soon as it has.
    void focus_on(QPointF world);
    double zoom() const { return camera_.zoom(); }
    QPointF screen_to_world(QPointF screen) const { return camera_.screen_to_world(screen); }

    // One whole repaint of the map area (picture, then points) into any painter, at this widget's
    // size; paintEvent uses it, and so do the benchmark and the screenshots.
    void paint_map(QPainter& painter, bool smooth = true);

    // Ready the first frame of a map view at that place in the window (logical px) and pixel ratio,
    // fitted, before one is built, in steps: the picture's still `rows` device rows a call (true once
    // it is whole), then the layer of the markers over it, which every map view shares. Nothing
    // while the game's picture is still loading.
    static bool prepare_picture(QRectF place, double ratio, int rows);
    static void prepare_markers(Services& services, QRectF place, double ratio);

    // The city picture (the game's, CityPicture, unless set); an empty one shows nothing and is
    // never refined.
    void set_visuals(std::shared_ptr<const CityVisuals> visuals);
    // How far the picture has faded in: 0 while it loads, 1 when it was there from the start.
    double picture_opacity() const { return picture_opacity_; }
    static constexpr int FADE_IN_MS = 400;
    const CityRefiner& refiner() const { return *refiner_; }
    // Device px per picture px beyond which the view asks for a sharp close-up.
    static constexpr double REFINE_MAGNIFICATION = 1.2;
    // Device px per logical px of the view's screen: the close-up is painted at it, and the
    // picture's level follows the ratio of whatever is painted on, so a phone's high-density screen
    // gets as sharp a map as any other.
    double device_ratio() const { return device_ratio_; }

    // The keyboard's point: Tab gives the map the focus, the arrows (sent by the map screen) move
    // it from point to point, Enter presses the point, Escape lets go of it.
    MapPointFocus& point_focus() { return point_focus_; }
    const MapPointFocus& point_focus() const { return point_focus_; }
    // Moves the point focus that way; false when no point lies there.
    bool move_point_focus(QPointF direction);
    // What a tap on the point does (point_pressed), from a key or assistive technology.
    void press_point(const std::string& location_id);

    KitButton* zoom_in_button() const { return zoom_in_; }
    KitButton* zoom_out_button() const { return zoom_out_; }
    KitButton* home_button() const { return home_; }
    KitPanel* scale_bar() const { return scale_bar_; }
    QString scale_bar_text() const;
    int scale_bar_line_length() const;

signals:
    void tapped(QPointF map_pos);
    void point_pressed(const QString& location_id);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void apply_focus();
    std::optional<QPointF> focus_;
    void build_buttons();
    void build_scale_bar();
    void place_children();
    void apply_camera();
    void update_scale_bar();
    void gesture_ended();
    void refine();
    bool wants_close_up() const;
    static bool wants_close_up(const CityVisuals& visuals, double zoom, double ratio);
    // The game's picture and a camera fitted to `place`, unless a close-up would cover it.
    static bool fitted_for(QRectF place, double ratio, const CityVisuals*& visuals, MapCamera& camera);
    struct Still;
    void paint_layer(QPainter& painter, Still& kept, QPointF origin, double zoom, const QRectF& view);
    // The layer for these markers, the view's corner at `corner` device px in the window.
    static void update_layer(Still& kept, const CityVisuals& visuals, const PointsOverlay& overlay, QPointF origin,
                             double zoom, const QRectF& view, double ratio, QPointF corner);
    void picture_arrived();
    bool ignore_mouse(const QMouseEvent* e) const;

    Services& services_;
    MapCamera camera_;
    PointsOverlay overlay_;
    MapPointFocus point_focus_;
    std::shared_ptr<const CityVisuals> visuals_;
    CityRefiner* refiner_ = nullptr;  // child
    KitButton* zoom_in_ = nullptr;
    KitButton* zoom_out_ = nullptr;
    KitButton* home_ = nullptr;
    KitPanel* scale_bar_ = nullptr;
    QWidget* scale_line_ = nullptr;
    QLabel* scale_label_ = nullptr;
    bool last_paint_fast_ = false;
    // The picture as the last paint of any map view left it, and where that paint put it (at what
    // zoom, view size and pixel ratio): the map is built anew at every visit, fitted as the last
    // was at first, and its first frame then copies the picture rather than scaling it again.
    struct PaintedView {
        QPointF origin;
        double zoom = 0.0;
        QSizeF view;
        double ratio = 0.0;
        bool operator==(const PaintedView&) const = default;
    };
    struct Still {
        CityStill picture;
        PaintedView painted;
        // The picture with the markers over it, for the view `layered`, and those markers at the
        // content scale they were drawn at, placed `phase` device pixels past the layer's corner.
        QImage layer;
        PaintedView layered;
        std::vector<OverlayMarker> markers;
        double markers_scale = 0.0;
        QPointF phase;
        void clear() {
            picture.clear();
            layer = QImage();
            markers.clear();
        }
    };
    static Still& still();
    double device_ratio_ = 1.0;
    double picture_opacity_ = 1.0;
    QMetaObject::Connection picture_wait_;
};

}  // namespace bodro
