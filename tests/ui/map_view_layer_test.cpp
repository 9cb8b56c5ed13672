// The map's picture and markers, kept as one layer between repaints while the camera stays put:
// every repaint shows what a view drawn afresh shows, whatever changed since the last one.
#include <functional>
#include <memory>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "services/services.h"
#include "support/map_test_fixture.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_view.h"

namespace bodro {
namespace {

class MapLayerTest : public test::MapGameTest {
protected:
    void TearDown() override { UiTheme::set_content_scale(1.0); }

    // Two repaints at the same place, the second from what the first kept.
    QImage repaint() {
        paint();
        return paint();
    }
    QImage paint() {
        QImage image(view_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        view_->paint_map(p);
        return image;
    }
    // As a view drawn afresh shows it: nothing kept.
    QImage fresh() {
        view_->set_visuals(visuals_);
        return paint();
    }

    std::shared_ptr<const CityVisuals> visuals_;
};

TEST_F(MapLayerTest, EveryChangeOfTheMarkersShowsAtTheNextRepaint) {
    const struct {
        const char* what;
        std::function<void(Services&)> change;
    } cases[] = {
        {"a point bought", [](Services& s) { s.game.money = 1e9; s.economy.buy_point(s.game.locations[3]->data->id); }},
        {"a machine broken", [](Services& s) { s.game.machines.front()->condition = 0; }},
        {"the interface scale", [](Services&) { UiTheme::set_content_scale(1.5); }},
    };
    CityVisuals::shared();  // loaded (or found missing) before the view is made: no fade-in
    open_view({360, 480});
    QImage picture(480, 632, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    visuals_ = std::make_shared<const CityVisuals>(picture);
    view_->set_visuals(visuals_);
    game().money = 1e9;
    services_->economy.buy_point(game().locations[0]->data->id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage before = repaint();
        c.change(*services_);
        view_->refresh();
        const QImage after = paint();
        EXPECT_NE(after, before);
        EXPECT_EQ(after, fresh());
    }
}

// The warm-up draws the picture a band of rows per step: the still is the one a single drawing makes.
TEST(CityStillTest, APictureDrawnInBandsIsThePictureDrawnWhole) {
    QImage picture(480, 632, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x ^ y) % 256));
    const CityVisuals visuals(picture);
    const QPointF origin(-13.37, -21.6);
    const double zoom = 0.0913;
    const QRectF view(0, 0, 393, 600);
    for (const double dpr : {1.0, 2.75}) {
        SCOPED_TRACE(dpr);
        const auto copied = [&](CityStill& still) {
            QImage target((view.size() * dpr).toSize(), QImage::Format_RGB32);
            target.setDevicePixelRatio(dpr);
            target.fill(Qt::black);
            QPainter p(&target);
            still.draw(p, visuals, origin, zoom, view);
            return target;
        };
        CityStill whole, banded;
        int steps = 1;
        while (!banded.build(visuals, origin, zoom, view, dpr, 7)) ++steps;
        EXPECT_GT(steps, 10);
        EXPECT_EQ(copied(banded), copied(whole));
    }
}

}  // namespace
}  // namespace bodro
