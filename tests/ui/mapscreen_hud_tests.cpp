// The HUD and the bottom bar at interface scales where their texts no longer fit on one line.
#include "mapscreen_fixture.h"

namespace bodro::test {
namespace {

class HudTest : public MapScreenTest {
protected:
    // The map in the 972 px wide window of a 1080 x 1920 screen, at the given interface scale.
    CityMapScreen* open_at(double ui_scale) {
        host_->resize(972, 1728);
        UiTheme::set_content_scale(972.0 / 720.0 * ui_scale);
        return open_map();
    }
};

TEST_F(HudTest, WrappedWeatherLineGetsItsRoomAndNavButtonsKeepOneHeight) {
    for (const double scale : {1.0, 1.2, 2.0}) {
        CityMapScreen* map = open_at(scale);
        ASSERT_NE(map, nullptr);
        const std::string at = "at scale " + std::to_string(scale);
        QWidget* hud = map->findChild<QWidget*>(QStringLiteral("MapHud"));
        QLabel* weather = map->weather_label();
        // The weather line as tall as its wrapped text, between the day and the coins, inside the HUD.
        EXPECT_GE(weather->height(), weather->heightForWidth(weather->width())) << at;
        EXPECT_LE(map->day_label()->geometry().bottom(), weather->geometry().top()) << at;
        EXPECT_LE(weather->geometry().bottom(), map->coins_label()->geometry().top()) << at;
        const QLabel* coins = map->coins_label();
        EXPECT_TRUE(QRect(QPoint(0, 0), hud->size()).contains(QRect(coins->mapTo(hud, QPoint(0, 0)), coins->size()))) << at;
        for (KitButton* b : {map->pause_button(), map->speed_button(), map->menu_button()})
            EXPECT_TRUE(map->rect().contains(QRect(b->mapTo(map, QPoint(0, 0)), b->size()))) << at;

        // Whatever wraps, the nav buttons are one height, and each text fits its button's width.
        const int h = map->nav_buttons().front()->height();
        for (KitButton* b : map->nav_buttons()) {
            EXPECT_EQ(b->height(), h) << b->text().toStdString() << " " << at;
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString() << " " << at;
            EXPECT_TRUE(map->rect().contains(QRect(b->mapTo(map, QPoint(0, 0)), b->size()))) << at;
        }
    }
}

}  // namespace
}  // namespace bodro::test
