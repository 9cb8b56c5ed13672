// The kit's fade: at every pixel ratio, a frame of it shows the widget at the fade's opacity over
// what lies behind it, as the stock opacity effect does, though its pixels are copied another way.
// (At full opacity both leave the widget to draw itself.)
#include <QBackingStore>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QImage>
#include <QPainter>
#include <QTest>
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
            auto* fade = new kit::DeviceOpacityEffect(scene.screen);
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

// A frame of a shown window, as its backing store holds it after a repaint of `area`.
QImage window_frame(QWidget& window, const QRect& area) {
    window.repaint(area);
    return static_cast<QImage*>(window.backingStore()->paintDevice())->copy();
}

// The same scene in a shown window: a frame of the kit's fade equals one of Qt's own opacity
// effect, over a plain window (drawn without a picture of the widget), over a backdrop that is not
// one colour, and for a repaint of part of the screen.
TEST_F(KitFade, AWindowFrameEqualsTheStockEffectsOverAnyBackdrop) {
    struct Case {
        const char* name;
        bool gradient_behind;
        QRect area;
    };
    const Case cases[] = {
        {"plain window", false, {}},
        {"gradient behind", true, {}},
        {"part repainted", false, {30, 40, 90, 50}},
    };
    for (const Case& c : cases) {
        for (const double o : {16.0 / 180.0, 0.5, 0.95}) {
            SCOPED_TRACE(testing::Message() << c.name << ", opacity " << o);
            Scene scene;
            if (c.gradient_behind) {
                QPalette pal = scene.backdrop.palette();
                QLinearGradient g(0, 0, 240, 200);
                g.setColorAt(0, QColor(200, 40, 40));
                g.setColorAt(1, QColor(20, 160, 60));
                pal.setBrush(QPalette::Window, g);
                scene.backdrop.setPalette(pal);
            }
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.backdrop));
            const QRect area = c.area.isNull() ? scene.backdrop.rect() : c.area;
            auto* stock = new QGraphicsOpacityEffect;
            stock->setOpacity(o);
            scene.screen->setGraphicsEffect(stock);
            window_frame(scene.backdrop, scene.backdrop.rect());
            const QImage expected = window_frame(scene.backdrop, area);
            auto* fade = new kit::DeviceOpacityEffect(scene.screen);
            fade->setOpacity(o);
            scene.screen->setGraphicsEffect(fade);
            window_frame(scene.backdrop, scene.backdrop.rect());
            const QImage faded = window_frame(scene.backdrop, area);
            ASSERT_EQ(faded.size(), expected.size());
            EXPECT_LE(largest_difference(faded, expected), 1);
        }
    }
}

}  // namespace
}  // namespace bodro
