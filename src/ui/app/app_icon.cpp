#include "ui/app/app_icon.h"

#include <array>
#include <memory>
#include <vector>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QThreadPool>

namespace bodro {

namespace {

// The sizes a task bar asks for.
constexpr std::array<int, 4> ICON_SIZES = {48, 64, 128, 256};

void paint_icon_on(QImage& image) {
    const int size = image.width();
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256-unit canvas whatever the output size.
    p.scale(size / 256.0, size / 256.0);

    // The tile: a rounded square in the accent's warm orange, darker towards the bottom.
    QLinearGradient tile(0, 0, 0, 256);
    tile.setColorAt(0.0, QColor(0xFF, 0xA7, 0x4F));
    tile.setColorAt(1.0, QColor(0xD9, 0x5B, 0x1E));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 52, 52);

    // A soft light behind the cup.
    QRadialGradient glow(QPointF(128, 140), 100);
    glow.setColorAt(0.0, QColor(255, 255, 255, 70));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(128, 140), 100, 100);

    // Steam: three soft curls.
    QPen steam(QColor(255, 255, 255, 210), 9, Qt::SolidLine, Qt::RoundCap);
    p.setPen(steam);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double x = 96 + i * 30;
        QPainterPath curl(QPointF(x, 108));
        curl.cubicTo(QPointF(x - 14, 92), QPointF(x + 14, 80), QPointF(x, 62));
        p.drawPath(curl);
    }

    // The saucer.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5A, 0x32, 0x1E));
    p.drawRoundedRect(QRectF(56, 196, 144, 16), 8, 8);

    // The handle, then the cup over it.
    p.setPen(QPen(QColor(0xFF, 0xF6, 0xEC), 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(176, 150), 22, 20);
    QPainterPath cup;
    cup.moveTo(66, 118);
    cup.lineTo(190, 118);
    cup.cubicTo(QPointF(190, 168), QPointF(170, 196), QPointF(128, 196));
    cup.cubicTo(QPointF(86, 196), QPointF(66, 168), QPointF(66, 118));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xF6, 0xEC));
    p.drawPath(cup);

    // Coffee at the brim.
    p.setBrush(QColor(0x7B, 0x45, 0x26));
    p.drawEllipse(QRectF(72, 112, 112, 16));

    // A small map pin on the cup: the city the chain grows in.
    p.setBrush(QColor(0xD9, 0x5B, 0x1E));
    QPainterPath pin;
    pin.moveTo(128, 182);
    pin.cubicTo(QPointF(110, 162), QPointF(108, 154), QPointF(108, 148));
    pin.arcTo(QRectF(108, 128, 40, 40), 180, -180);
    pin.cubicTo(QPointF(148, 154), QPointF(146, 162), QPointF(128, 182));
    p.drawPath(pin);
    p.setBrush(QColor(0xFF, 0xF6, 0xEC));
    p.drawEllipse(QPointF(128, 148), 7, 7);

    p.end();
}

QIcon icon_of(const std::vector<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// Allocated on the calling thread: a worker's own allocations would stay in its malloc arena.
std::vector<QImage> blank_icons() {
    std::vector<QImage> images;
    for (const int size : ICON_SIZES) images.emplace_back(size, size, QImage::Format_ARGB32_Premultiplied);
    return images;
}

}  // namespace

QImage paint_icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    paint_icon_on(image);
    return image;
}

QIcon app_icon() {
    std::vector<QImage> images = blank_icons();
    for (QImage& image : images) paint_icon_on(image);
    return icon_of(images);
}

void set_app_icon_in_background() {
    auto images = std::make_shared<std::vector<QImage>>(blank_icons());
    QThreadPool::globalInstance()->start([images] {
        for (QImage& image : *images) paint_icon_on(image);
        // Pixmaps are made on the interface thread. An application already going drops the call.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [images] { QGuiApplication::setWindowIcon(icon_of(*images)); }, Qt::QueuedConnection);
    });
}

}  // namespace bodro
