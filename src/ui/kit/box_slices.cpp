// Boxes drawn from nine slices of a small picture, for any size.
#include <algorithm>
#include <cmath>

#include <QHash>
#include <QImage>
#include <QPainter>

#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// The picture's middle, in device pixels each way: every row and column of a box's middle is alike
// (the shadow only moves the box down), so the middle of any box repeats it.
constexpr int MIDDLE = 64;
// The pictures together stay within a few megabytes.
constexpr double BUDGET_BYTES = 4e6;

// One direction of a box on the device: where its sides fall in pixels from the whole pixel before
// its first edge, and how the picture's pixels are shared out along it.
struct Axis {
    int near = 0;     // pixels of the near side's slice (corners, border, the shadow's rounding)
    int far = 0;      // pixels of the far side's slice
    int length = 0;   // pixels the box covers
    int kept = 0;     // pixels of the picture: the whole length, or both slices and MIDDLE
    double shift = 0; // device pixels the picture's far edge lies nearer than the box's
    bool repeats() const { return kept < length; }

    Axis(double phase, double extent, double near_room, double far_room) {
        const double end = phase + extent;
        length = static_cast<int>(std::ceil(end));
        near = static_cast<int>(std::ceil(phase + near_room)) + 1;
        far = length - (static_cast<int>(std::floor(end - far_room)) - 1);
        kept = near + MIDDLE + far < length ? near + MIDDLE + far : length;
        shift = length - kept;
    }
};

struct Picture {
    QImage image;  // device pixels, at ratio 1
    QRgb middle = 0;
};

QByteArray key_of(const BoxStyle& box, double dpr, QPointF phase, const Axis& x, const Axis& y, QSizeF device) {
    QByteArray key;
    // Where an edge falls between device pixels matters; a whole picture also holds its length.
    const auto end_of = [](const Axis& a, double phase_a, double extent) {
        return a.repeats() ? phase_a + extent - std::floor(phase_a + extent) : extent;
    };
    for (const double v : {dpr, phase.x(), phase.y(), end_of(x, phase.x(), device.width()),
                           end_of(y, phase.y(), device.height()), box.radius, box.border_w, box.shadow,
                           UiTheme::content_scale(), UiTheme::dark ? 1.0 : 0.0, double(box.bg.rgba()),
                           double(box.border_c.rgba())})
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    return key;
}

const Picture& picture_for(const BoxStyle& box, double dpr, QPointF phase, const Axis& x, const Axis& y,
                           QSizeF device) {
    static QHash<QByteArray, Picture> pictures;
    static double held = 0;
    const QByteArray key = key_of(box, dpr, phase, x, y, device);
    auto it = pictures.constFind(key);
    if (it != pictures.constEnd()) return *it;
    const double bytes = 4.0 * x.kept * y.kept;
    if (held + bytes > BUDGET_BYTES) {
        pictures.clear();
        held = 0;
    }
    Picture picture;
    picture.image = QImage(x.kept, y.kept, QImage::Format_ARGB32_Premultiplied);
    picture.image.setDevicePixelRatio(dpr);
    picture.image.fill(Qt::transparent);
    {
        QPainter p(&picture.image);
        // The box shortened by whole pixels, so that its far edges fall between pixels as the real ones do.
        const QRectF rect(phase / dpr, QSizeF((device.width() - x.shift) / dpr, (device.height() - y.shift) / dpr));
        paint_box(p, rect, box);
    }
    picture.image.setDevicePixelRatio(1);
    picture.middle = reinterpret_cast<const QRgb*>(picture.image.constScanLine(std::min(y.near, y.kept - 1)))[std::min(x.near, x.kept - 1)];
    held += bytes;
    return *pictures.insert(key, picture);
}

// A run of device pixels along one direction and the picture's pixels it shows: copied once, or
// (the middle) repeated.
struct Run {
    int at, length, from, period;
    bool middle;
};

QList<Run> runs(const Axis& a) {
    if (!a.repeats()) return {{0, a.length, 0, a.length, false}};
    return {{0, a.near, 0, a.near, false},
            {a.near, a.length - a.near - a.far, a.near, MIDDLE, true},
            {a.length - a.far, a.far, a.near + MIDDLE, a.far, false}};
}

}  // namespace

void paint_box_once(QPainter& p, const QSize& size, double dpr, const BoxStyle& box) {
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    if (size.isEmpty() || !p.device() || p.transform().type() > QTransform::TxTranslate || dpr <= 0 ||
        p.device()->devicePixelRatioF() != dpr) {
        paint_box(p, whole, box);
        return;
    }
    const QPointF corner = p.deviceTransform().map(QPointF(0, 0));
    const QPoint base(static_cast<int>(std::floor(corner.x())), static_cast<int>(std::floor(corner.y())));
    const QPointF phase = corner - QPointF(base);
    const QSizeF device = QSizeF(size) * dpr;
    // What the corners and the shadow's rounding take at each side, with a pixel for antialiasing.
    const double radius = UiTheme::pxf(box.radius) * dpr, border = UiTheme::pxf(box.border_w) * dpr;
    const double shadow = box.shadow > 0 ? UiTheme::pxf(box.shadow) * dpr : 0.0;
    const double side = radius + border + 1;
    const Axis x(phase.x(), device.width(), side, side);
    const Axis y(phase.y(), device.height(), side + shadow, side + shadow);
    const Picture& picture = picture_for(box, dpr, phase, x, y, device);

    p.save();
    // Device pixels counted from the whole pixel before the box's corner: every piece is a plain copy.
    p.setWorldTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr));
    const QTransform moved = p.deviceTransform();
    if (moved.type() > QTransform::TxTranslate) {
        p.restore();
        paint_box(p, whole, box);
        return;
    }
    p.translate(base.x() - moved.dx(), base.y() - moved.dy());
    for (const Run& ry : runs(y)) {
        for (const Run& rx : runs(x)) {
            if (rx.length <= 0 || ry.length <= 0) continue;
            if (rx.middle && ry.middle) {
                if (qAlpha(picture.middle) > 0)
                    p.fillRect(QRect(rx.at, ry.at, rx.length, ry.length), QColor::fromRgba(qUnpremultiply(picture.middle)));
                continue;
            }
            for (int dy = 0; dy < ry.length; dy += ry.period)
                for (int dx = 0; dx < rx.length; dx += rx.period)
                    p.drawImage(QPoint(rx.at + dx, ry.at + dy), picture.image,
                                QRect(rx.from, ry.from, std::min(rx.period, rx.length - dx), std::min(ry.period, ry.length - dy)));
        }
    }
    p.restore();
}

}  // namespace bodro
