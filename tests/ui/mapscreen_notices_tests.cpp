// What the map says when machines stop selling or money runs out, and the badge of stopped machines.
#include <QLabel>

#include "mapscreen_fixture.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"

namespace bodro::test {
namespace {

class MapNotices : public MapScreenTest {
protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        game().ensure_loaded();
        game().achievements.insert("first_sale");
        game().hints_seen.insert("map");
    }
    // The badge's count, or 0 while it is hidden.
    static int badge(CityMapScreen* map) {
        QLabel* b = map->stopped_badge();
        return b && b->isVisibleTo(map) ? b->text().toInt() : 0;
    }
};

TEST_F(MapNotices, AMachineRunningOutIsToldOnceAndCountedOnThePointsButton) {
    CityMapScreen* map = open_map();
    ASSERT_NE(map->stopped_badge(), nullptr);
    EXPECT_EQ(badge(map), 0);
    const QString address = QString::fromStdString(game().location("p0")->data->title);

    game().machines.front()->stock.fill(1000);
    economy().advance_slot();
    game().machines.front()->stock[CUP] = 0;
    economy().advance_slot();
    EXPECT_EQ(toasts(map), QStringList{"☕ Автомат пуст: " + address});
    EXPECT_EQ(badge(map), 1);
    // On the points button's corner, inside it.
    QLabel* b = map->stopped_badge();
    EXPECT_EQ(b->parentWidget(), map->nav_buttons().front());
    EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry()));

    economy().advance_slot();
    EXPECT_EQ(toasts(map).size(), 1) << "said once";

    // Refilled: the badge goes.
    game().machines.front()->stock.fill(50);
    emit game().machines_changed();
    EXPECT_EQ(badge(map), 0);
}

TEST_F(MapNotices, MoneyBelowZeroIsSaidOnTheMap) {
    CityMapScreen* map = open_map();
    game().machines.front()->stock.fill(1000);
    economy().advance_slot();
    game().money = -250.0;
    economy().advance_slot();
    EXPECT_EQ(toasts(map).last(), QString::fromUtf8("💸 Деньги ниже нуля: \u2212250 ₽"));
}

TEST_F(MapNotices, AHandedMachineIsCentredWithItsCardOpen) {
    router_->go("city_map", {{Router::FOCUS_MACHINE, "m1"}});
    host_->show();
    flush();
    auto* map = qobject_cast<CityMapScreen*>(router_->current());
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->purchase()->card(), nullptr);
    EXPECT_EQ(map->purchase()->card()->machine()->id, "m1");
    const MapCamera& camera = map->map_view()->camera();
    const QPointF on_screen = camera.world_to_screen(MapPurchase::world_pos(*game().location("p0")));
    EXPECT_TRUE(QRectF(map->map_view()->rect()).contains(on_screen));
    EXPECT_GE(camera.logical_zoom(), 1.0 - 1e-9);

    // An id that is gone by now opens the map as usual.
    router_->go("city_map", {{Router::FOCUS_MACHINE, "m9"}});
    flush();
    map = qobject_cast<CityMapScreen*>(router_->current());
    EXPECT_EQ(map->purchase()->card(), nullptr);
}

}  // namespace
}  // namespace bodro::test
