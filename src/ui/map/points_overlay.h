#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace bodro {

class GameState;
class EconomyManager;

// One marker of the points overlay, as it would be drawn.
struct OverlayMarker {
    enum class Kind { Owned, Broken, Empty, Free };
    std::string location_id;
    QPointF pos;    // centre on screen (device px of the map area)
    Kind kind = Kind::Free;
    QString label;  // empty when labels are hidden at this zoom
    bool operator==(const OverlayMarker&) const = default;
};

// The markers of the city's points, drawn in screen pixels over the picture so that they keep
// their size at every zoom. Not a widget: the map view paints it right after the picture. Sizes
// are logical pixels (MARKER_R 20, label size 16, the 50-px off-screen margin) converted through
// UiTheme::pxf; LABEL_ZOOM is per logical pixel like the camera's zoom.
class PointsOverlay {
public:
    static constexpr double LABEL_ZOOM = 0.4;
    static constexpr double MARKER_R = 20.0;
    static constexpr double FREE_R = 18.0;
    static constexpr double OFFSCREEN_MARGIN = 50.0;
    static constexpr double LABEL_SIZE = 16.0;

    PointsOverlay(GameState& game, EconomyManager& economy);

    // Asked for a redraw (the view connects its update() here).
    std::function<void()> on_redraw;

    // cam in world units, z in device px per world unit, vsize in device px.
    void set_camera(QPointF cam, double z, QSizeF vsize);
    void refresh();

    QPointF camera() const { return cam_; }
    double zoom() const { return zoom_; }
    QSizeF view_size() const { return view_; }
    bool labels_shown() const;

    // What a redraw would draw, in drawing order.
    std::vector<OverlayMarker> markers() const;
    void paint(QPainter& p) const;
    // Draws these markers, as markers() gave them.
    void paint(QPainter& p, const std::vector<OverlayMarker>& list) const;

    static QColor owned_color();
    static QColor broken_color();
    static QColor empty_color();
    static QColor free_color();
    static QColor owned_label_color();
    static QColor free_label_color();

private:
    // Antialiased discs and halo text cost far more than a blit, and there are a hundred of them
    // on every frame; each distinct marker and label is therefore drawn once into a small image,
    // kept for every overlay (the map is built anew at each visit).
    struct Sprite {
        QImage image;
        QPointF offset;  // of the image's top-left corner from its anchor, in device px
    };
    static const Sprite& marker_sprite(OverlayMarker::Kind kind, double dpr);
    static const Sprite& label_sprite(const QString& text, bool owned, double dpr);
    struct Sprites {
        double scale = 0.0;  // content scale x device pixel ratio the sprites are for
        std::map<int, Sprite> markers;
        std::map<std::pair<QString, bool>, Sprite> labels;
    };
    static Sprites& sprites();
    static void drop_sprites_if_stale(double dpr);

    GameState& game_;
    EconomyManager& economy_;
    QPointF cam_{0, 0};
    double zoom_ = 0.15;
    QSizeF view_{0, 0};

};

}  // namespace bodro
