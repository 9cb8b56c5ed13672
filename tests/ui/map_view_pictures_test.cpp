// Renders the whole map area (picture, points, buttons, scale bar) in both palettes. With
// BODRO_MAP_SHOTS=<dir> set, the images are also written there to be looked at.
#include <memory>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/city.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_view.h"

namespace bodro {
namespace {

struct Scene {
    const char* name;
    double zoom;  // 0: fitted
};

TEST(MapViewPictures, MapAreaInBothPalettes) {
    QTemporaryDir dir;
    set_data_dir(dir.path());
    UiTheme::set_content_scale(1.0);
    Services services;
    services.game.new_game();
    // A small chain near the start point: working, broken and free points side by side.
    services.game.money = 1e7;
    int bought = 0;
    for (const LocationPtr& loc : services.game.locations) {
        if (bought >= 8) break;
        if (services.economy.buy_point(loc->data->id)) ++bought;
    }
    services.game.machines[2]->condition = 10;
    services.game.machines[5]->condition = 15;
    const LocationPtr p0 = services.game.location("p0");
    const QPointF p0_world(p0->data->map_pos.x * CityConfig::WORLD_WIDTH,
                           p0->data->map_pos.y * CityConfig::WORLD_HEIGHT);
    const QString out = qEnvironmentVariable("BODRO_MAP_SHOTS");
    const bool has_picture = !CityVisuals::shared()->is_empty();

    for (const bool dark : {true, false}) {
        UiTheme::set_mode(dark);
        for (const Scene& s : {Scene{"fit", 0}, Scene{"labels", 0.4}, Scene{"close", 3.0}}) {
            QWidget screen;
            screen.resize(720, 1000);
            kit::gradient_bg()->setParent(&screen);
            auto* view = new MapView(services, &screen);
            view->setGeometry(0, 0, 720, 1000);
            screen.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
            if (s.zoom > 0) view->camera().set_state(p0_world, s.zoom), view->camera().clamp();
            view->refresh();
            const QImage img = screen.grab().toImage();

            if (has_picture) {
                // The city picture is under the map: not a flat background colour everywhere.
                QSet<QRgb> colours;
                for (int y = 100; y < 900; y += 37)
                    for (int x = 20; x < 640; x += 31) colours.insert(img.pixel(x, y));
                EXPECT_GT(colours.size(), 8) << s.name;
            }
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                img.save(QDir(out).filePath(QStringLiteral("map_%1_%2.png").arg(s.name, dark ? "dark" : "light")));
            }
        }
    }
    UiTheme::set_mode(true);
}

}  // namespace
}  // namespace bodro
