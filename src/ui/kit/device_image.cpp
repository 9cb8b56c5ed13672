#include "ui/kit/device_image.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace bodro::kit {

void draw_device_image(QPainter& p, QPointF at, const QImage& image) {
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    const QTransform& world = p.worldTransform();
    if (ratio == 1.0 || image.devicePixelRatio() != ratio || image.depth() < 16 ||
        world.type() > QTransform::TxTranslate || p.viewTransformEnabled()) {
        p.drawImage(at, image);
        return;
    }
    // The same pixels at ratio 1, shared rather than copied, through a painter scaled back by the
    // ratio: Qt sees a translation only, and copies.
    const QImage plain(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    const QPointF device = world.map(at) * ratio;
    p.save();
    p.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    p.drawImage(QPointF(std::round(device.x()), std::round(device.y())), plain);
    p.restore();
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
