// Pictures made at the device's pixel ratio land pixel for pixel where Qt's own drawing puts them,
// at every ratio, offset and opacity.
#include <QPainter>
#include <gtest/gtest.h>

#include "support/image_compare.h"
#include "ui/kit/device_image.h"

namespace bodro {
namespace {

using test_support::largest_difference;

// Half-transparent stripes and steps, so that a pixel moved or blended twice shows.
QImage pattern(QSize pixels, double dpr) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const int a = (x + y) % 3 == 0 ? 255 : 128;
            image.setPixel(x, y, qPremultiply(qRgba((x * 37) % 256, (y * 53) % 256, (x * y) % 256, a)));
        }
    image.setDevicePixelRatio(dpr);
    return image;
}

TEST(DeviceImage, LandsWhereQtDrawsItAtEveryRatioOffsetAndOpacity) {
    struct Case {
        double dpr;
        QPointF translate, at;
        double opacity;
    };
    const Case cases[] = {
        {1.0, {0, 0}, {3, 4}, 1.0},       {2.0, {5, 2}, {1, 1}, 1.0},     {2.75, {0, 0}, {0, 0}, 1.0},
        {2.75, {4, 8}, {0, 0}, 1.0},      {2.75, {0, 0}, {8, 4}, 0.5},    {2.75, {12, 0}, {4, 8}, 16.0 / 180.0},
        {3.0, {1, 2}, {3, 4}, 0.75},
    };
    // Each lands on whole device pixels, as the kit's and the map's pictures are placed.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.dpr << ", at " << c.at.x() << "," << c.at.y()
                                        << " translated " << c.translate.x() << "," << c.translate.y()
                                        << ", opacity " << c.opacity);
        const QImage picture = pattern(QSize(44, 33), c.dpr);
        const auto paint = [&](bool ours) {
            QImage target(QSize(120, 100), QImage::Format_ARGB32_Premultiplied);
            target.setDevicePixelRatio(c.dpr);
            target.fill(QColor(30, 60, 90));
            QPainter p(&target);
            p.translate(c.translate);
            p.setOpacity(c.opacity);
            if (ours) kit::draw_device_image(p, c.at, picture);
            else p.drawImage(c.at, picture);
            return target;
        };
        EXPECT_LE(largest_difference(paint(true), paint(false)), 1);
    }
}

}  // namespace
}  // namespace bodro
