// The map for assistive technology and the keyboard: its points as named, pressable items, and
// the arrows going from point to point.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include "mapscreen_fixture.h"
#include "ui/kit/spoken_text.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_accessible.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"

namespace bodro::test {
namespace {

// Reads the map through Qt's accessibility interface, as a screen reader would, and checks it
// against the game's own list of points. Items are looked up by location id, then read for their
// names or pressed, and the effect of a press is sought in the screen's widgets after flush(). The
// arrow test drives the view's point focus directly and ends by checking that the accessible side
// reports the same point.
class MapAccessibility : public MapScreenTest {
protected:
    QAccessibleInterface* point_item(MapView* view, const std::string& id) {
        QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view);
        // Relies on the map's children standing in the order of game().locations, so one index
        // serves both. The id must belong to an existing location.
        for (int i = 0; i < map->childCount(); ++i)
            if (game().locations[static_cast<std::size_t>(i)]->data->id == id) return map->child(i);
        return nullptr;
    }
};

TEST_F(MapAccessibility, EveryPointIsNamedByAddressAndState) {
    CityMapScreen* screen = open_map();
    MapView* view = screen->map_view();
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->role(), QAccessible::List);
    EXPECT_EQ(map->text(QAccessible::Name), "Карта города");
    ASSERT_GE(map->childCount(), static_cast<int>(game().locations.size()));

    // The game's first machine, in each of its states, and a free point.
    const MachinePtr machine = game().machines.front();
    const LocationPtr ours = game().location(machine->location_id);
    const QString address = QString::fromStdString(ours->data->title);
    QAccessibleInterface* item = point_item(view, ours->data->id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    // The same item is read again after each change to the machine, so its name has to be worked
    // out when asked for, not stored when the item was made.
    machine->stock = VMMachine::empty_stock();
    EXPECT_EQ(item->text(QAccessible::Name), address + " — ваш автомат, пуст");
    // The stock is still empty here, so this also fixes the precedence: a broken machine is
    // announced as broken, not as empty.
    machine->condition = 0.0;
    EXPECT_EQ(item->text(QAccessible::Name), address + " — ваш автомат, сломан");

    const LocationPtr& free = game().locations.back();
    ASSERT_TRUE(game().machines_in(free->data->id).empty());
    EXPECT_EQ(point_item(view, free->data->id)->text(QAccessible::Name),
              QString::fromStdString(free->data->title) + " — свободна, " + kit::spoken_money(free->data->price));
}

TEST_F(MapAccessibility, PressingAPointDoesWhatATapDoes) {
    CityMapScreen* screen = open_map();
    MapView* view = screen->map_view();
    const MachinePtr machine = game().machines.front();
    LocationPtr free;
    // Picks a point that has no machine and that the current money can pay for. Without a break,
    // the last match in the list wins.
    for (const LocationPtr& p : game().locations)
        if (game().machines_in(p->data->id).empty() && p->data->price <= game().money) free = p;
    ASSERT_NE(free, nullptr);

    point_item(view, free->data->id)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    flush();
    EXPECT_NE(screen->findChild<QWidget*>("KitConfirm"), nullptr) << "no offer to buy the free point";

    point_item(view, machine->location_id)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    flush();
    ASSERT_NE(screen->purchase()->card(), nullptr);
    // Having some card open is not enough; it must be the card of the machine standing at the
    // pressed point.
    EXPECT_EQ(screen->purchase()->card()->machine(), machine);
}

TEST_F(MapAccessibility, ArrowsGoToTheNearestPointThatWayAndTheCameraFollows) {
    CityMapScreen* screen = open_map();
    MapView* view = screen->map_view();
    // Goes through the camera on each call, because a move of the focus may also pan the view and
    // make an earlier screen position stale.
    const auto on_screen = [&](const std::string& id) {
        QPointF world;
        EXPECT_TRUE(MapPointFocus::world_pos(game(), id, world));
        return view->camera().world_to_screen(world);
    };
    ASSERT_FALSE(view->point_focus().active());
    // With no point focused yet, the first arrow has nothing to start from and must still choose a
    // point.
    ASSERT_TRUE(view->move_point_focus({1, 0}));
    std::string previous = view->point_focus().current();
    // Each Right goes further right on screen, and the point stays in view.
    for (int i = 0; i < 6; ++i) {
        const double x = on_screen(previous).x();
        // A false result means there is no further point that way, so fewer than six steps are
        // fine.
        if (!view->move_point_focus({1, 0})) break;
        const std::string now = view->point_focus().current();
        EXPECT_NE(now, previous);
        // The small slack tolerates rounding and a point at the same horizontal position.
        EXPECT_GT(on_screen(now).x(), x - 1e-6);
        EXPECT_TRUE(QRectF(QPointF(0, 0), view->camera().view_size()).contains(on_screen(now))) << now;
        previous = now;
    }
    // The focused point is the map's focused accessible child.
    view->setFocus();
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(map->focusChild(), nullptr);
    // Only the start is compared, since the item's name continues with the state of the point
    // after its address.
    EXPECT_TRUE(map->focusChild()->text(QAccessible::Name).startsWith(
        QString::fromStdString(game().location(previous)->data->title)));
}

}  // namespace
}  // namespace bodro::test
