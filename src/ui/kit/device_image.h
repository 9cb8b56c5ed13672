#pragma once
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

class QImage;
class QPainter;
class QPointF;

namespace bodro::kit {

// Draws an image made at the painter's device pixel ratio pixel for pixel onto the device: a plain
// copy, or a blend at the painter's opacity. Qt draws an image whose ratio is neither 1 nor 2
// through its scaling path, pixel by pixel, even where it lands 1:1; at a phone's 2.75 a blend the
// size of the screen costs twenty times the plain one. `at` is in the painter's coordinates and
// lands on the nearest device pixel; under more than a translation the image is drawn as Qt would.
void draw_device_image(QPainter& p, QPointF at, const QImage& image);

// The kit's fades: an opacity effect for `widget` (Qt tells an effect nothing of its widget). Over
// a backdrop of one colour, a frame draws the widget as it is and lays that colour over it at the
// rest of the opacity; over anything else it blends the widget's picture through
// draw_device_image, so that a fade costs the same at any pixel ratio.
class DeviceOpacityEffect : public QGraphicsOpacityEffect {
public:
    explicit DeviceOpacityEffect(QWidget* widget) : widget_(widget) {}

protected:
    void draw(QPainter* painter) override;

private:
    bool fade_over_solid(QPainter& painter, qreal o);

    QPointer<QWidget> widget_;
};

}  // namespace bodro::kit
