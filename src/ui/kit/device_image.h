#pragma once
#include <QGraphicsOpacityEffect>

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

// The kit's fades: an opacity effect whose frames blend the widget's picture through
// draw_device_image, so that a fade costs the same at any pixel ratio.
class DeviceOpacityEffect : public QGraphicsOpacityEffect {
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

protected:
    void draw(QPainter* painter) override;
};

}  // namespace bodro::kit
