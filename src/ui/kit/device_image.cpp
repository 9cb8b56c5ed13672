#include "ui/kit/device_image.h"

#include <cmath>

#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include "ui/kit/backdrop_blend.h"

namespace bodro::kit {

void draw_device_image(QPainter& p, QPointF at, const QImage& image) {
    const qreal ratio = image.devicePixelRatio();
    const QTransform to_device = p.deviceTransform();
    // Only where the painter's own scale is the image's ratio, and it moves at most.
    const bool plain_scale = to_device.type() <= QTransform::TxScale && to_device.m11() == ratio && to_device.m22() == ratio;
    if (ratio == 1.0 || image.depth() < 16 || !plain_scale) {
        p.drawImage(at, image);
        return;
    }
    // Rounded as Qt rounds the place of an image it scales, on the device's pixels: the widget's
    // place in the window is part of it.
    const QPointF device = to_device.map(at);
    const QPointF target(std::floor(device.x() + 0.5), std::floor(device.y() + 0.5));
    p.save();
    p.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    const QTransform moved = p.deviceTransform();
    if (moved.type() > QTransform::TxTranslate) {
        p.restore();
        p.drawImage(at, image);
        return;
    }
    // The same pixels at ratio 1, shared rather than copied, through a painter that only moves:
    // Qt copies them.
    const QImage plain(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    p.drawImage(target - QPointF(moved.dx(), moved.dy()), plain);
    p.restore();
}

// A screen fades in over the window's plain background: then a frame is the widget drawn as it
// is, with that colour laid over it at the rest of the opacity. That is the same blend, without a
// picture of the whole widget to make, clear and blend at every frame.
bool DeviceOpacityEffect::fade_over_solid(QPainter& painter, qreal o) {
    const QWidget* widget = widget_;
    QBackingStore* store = widget ? widget->backingStore() : nullptr;
    // Only in a frame of the window itself: a grab draws the source elsewhere.
    if (!store || painter.device() != store->paintDevice() || painter.device()->devType() != QInternal::Image) return false;
    if (painter.hasClipping() || painter.deviceTransform().type() > QTransform::TxScale) return false;
    auto& device = *static_cast<QImage*>(painter.device());
    // Its pixels are changed in place below: a shared image would be copied away from the painter.
    if (!device.isDetached()) return false;
    const std::optional<QRgb> behind = plain_backdrop(*widget);
    if (!behind) return false;
    const QRect rect = painter.deviceTransform().mapRect(QRectF(widget->rect())).toAlignedRect() & device.rect();
    const QRegion clip = painter.paintEngine()->systemClip();
    const QRegion area = clip.isEmpty() ? QRegion(rect) : clip & rect;
    // Parents paint before their children: the widget's place holds what lies behind it.
    if (!shows_colour(device, area, *behind)) return false;
    drawSource(&painter);
    // Blended here rather than filled through the painter: drawing the children leaves the
    // painter's clip at the last child's.
    blend_over_colour(device, area, *behind, o);
    return true;
}

void DeviceOpacityEffect::draw(QPainter* painter) {
    const qreal o = opacity();
    if (opacityMask().style() != Qt::NoBrush) {
        QGraphicsOpacityEffect::draw(painter);
        return;
    }
    if (qFuzzyIsNull(o)) return;
    if (qFuzzyCompare(o, 1.0)) {
        drawSource(painter);
        return;
    }
    if (fade_over_solid(*painter, o)) return;
    // As Qt's own effect does for a widget, in the painter's device coordinates.
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    painter->save();
    painter->setOpacity(o);
    painter->setWorldTransform(QTransform());
    draw_device_image(*painter, offset, pixmap.toImage());
    painter->restore();
}

}  // namespace bodro::kit
