// The kit's fade: at every pixel ratio, a frame of it shows the widget at the fade's opacity over
// what lies behind it, as the stock opacity effect does, though its pixels are copied another way.
// (At full opacity both leave the widget to draw itself.)
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/image_compare.h"
#include "ui/kit/device_image.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

using test_support::largest_difference;

// A screen-like widget (gradient, a shadowed panel with a text and a button) on a backdrop of its
// own colour, at a place that falls on whole device pixels at every ratio tried.
struct Scene {
    QWidget backdrop;
    QWidget* screen;

    Scene() {
        backdrop.resize(240, 200);
        QPalette pal = backdrop.palette();
        pal.setColor(QPalette::Window, QColor(40, 90, 160));
        backdrop.setPalette(pal);
        backdrop.setAutoFillBackground(true);
        screen = new QWidget(&backdrop);
        screen->setGeometry(4, 8, 200, 160);
        kit::gradient_bg()->setParent(screen);
        auto* column = new QVBoxLayout(screen);
        KitPanel* panel = kit::panel();
        panel->body()->addWidget(kit::label("💰 Баланс 10 000 ₽", 16));
        panel->body()->addWidget(kit::button("Понятно"));
        column->addWidget(panel);
        backdrop.ensurePolished();
        backdrop.show();
    }

    QImage picture(double dpr) {
        // Laid out before each picture, as a shown window is before its frame.
        QCoreApplication::sendPostedEvents();
        QImage image((QSizeF(backdrop.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::black);
        backdrop.render(&image);
        return image;
    }
};

// behind and over blended as an opacity effect blends them: over at o, behind showing through.
QImage blended(QImage behind, QImage over, double o) {
    behind.setDevicePixelRatio(1);
    over.setDevicePixelRatio(1);
    QPainter p(&behind);
    p.setOpacity(o);
    p.drawImage(0, 0, over);
    p.end();
    return behind;
}

class KitFade : public ::testing::Test {
protected:
    void SetUp() override {
        UiTheme::set_mode(true);
        UiTheme::set_content_scale(1.0);
    }
};

TEST_F(KitFade, AFrameShowsTheWidgetAtTheOpacityOverWhatIsBehindAtEveryRatio) {
    for (const double dpr : {1.0, 2.0, 2.75}) {
        for (const double o : {0.0, 16.0 / 180.0, 0.5, 0.95}) {
            SCOPED_TRACE(testing::Message() << "ratio " << dpr << ", opacity " << o);
            Scene scene;
            scene.screen->hide();
            const QImage behind = scene.picture(dpr);
            scene.screen->show();
            const QImage opaque = scene.picture(dpr);
            auto* fade = new kit::DeviceOpacityEffect;
            fade->setOpacity(o);
            scene.screen->setGraphicsEffect(fade);
            QImage faded = scene.picture(dpr);
            QImage expected = blended(behind, opaque, o);
            faded.setDevicePixelRatio(1);
            ASSERT_EQ(faded.size(), expected.size());
            // One step of rounding between blending once and blending in Qt's two passes.
            EXPECT_LE(largest_difference(faded, expected), 1);
        }
    }
}

}  // namespace
}  // namespace bodro
