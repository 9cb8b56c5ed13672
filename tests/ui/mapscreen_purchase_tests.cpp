// Taps on the city map: the guard, the reach, the nearest point, opening a card, buying a point.
#include <QLabel>

#include "mapscreen_fixture.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"

namespace bodro::test {
namespace {

// Fixture for taps with a clock that moves only when a test changes now_, so the guard against
// quick taps is checked without waiting.
class MapTap : public MapScreenTest {
protected:
    CityMapScreen* open_with_clock() {
        CityMapScreen* map = open_map();
        // The clock reads now_ through this on each call, so later changes to now_ take effect
        // without setting it again.
        map->purchase()->set_clock([this] { return now_; });
        return map;
    }

    // Counts the confirm dialogs that still exist. A closed one may count until its deferred
    // deletion, so tests flush before expecting 0.
    static int dialogs(QWidget* map) { return map->findChildren<QWidget*>("KitConfirm").size(); }

    // A free point of the generated city.
    LocationPtr free_point() {
        // Free means both locked and without machines. The result is null if the city has no such
        // point.
        for (const LocationPtr& p : game().locations)
            if (!p->unlocked && game().machines_in(p->data->id).empty()) return p;
        return nullptr;
    }

    qint64 now_ = 1000;
};

// Two made-up points 40 units apart, to measure reach and ties without the city's neighbours.
class HitTest : public MapScreenTest {
protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        game().new_game();
        a_.id = "a";
        // Map positions are fractions of a 4800 x 6324 world, so a stands at (1000, 1000) and b at
        // (1040, 1000).
        a_.map_pos = {1000.0 / 4800.0, 1000.0 / 6324.0};
        b_.id = "b";
        b_.map_pos = {1040.0 / 4800.0, 1000.0 / 6324.0};
        // The points are given pointers to a_ and b_, which must stay in place while the points
        // are used.
        game().locations = {std::make_shared<VMLocation>(&a_), std::make_shared<VMLocation>(&b_)};
    }
    // Takes the reach from the zoom, as a tap does, and turns a miss into "none" so that failures
    // are readable.
    std::string pick(QPointF world, double zoom) {
        const LocationPtr p = MapPurchase::nearest_point(game(), world, MapPurchase::hit_radius(zoom));
        return p ? p->data->id : std::string("none");
    }
    LocationData a_, b_;
};

// The radius is 36 / zoom held within 30 to 120 world units: zoom 0.5 gives 72, zoom 3.0 gives 12
// and is raised to 30, zoom 0.237 gives about 152 and is cut to 120. At zooms 1.2 and 0.3 the
// formula meets the limits exactly.
TEST(MapTapReach, HitRadiusIs36PixelsWithinWorldLimits) {
    const struct {
        double zoom;
        double radius;
    } cases[] = {{3.0, 30.0}, {1.2, 30.0}, {1.0, 36.0}, {0.5, 72.0}, {0.3, 120.0}, {0.237, 120.0}};
    for (const auto& c : cases) EXPECT_NEAR(MapPurchase::hit_radius(c.zoom), c.radius, 1e-9) << c.zoom;
}

// A point exactly at the radius is missed. The taps lie to the left of a, away from b, which is
// always 40 units farther and so cannot be picked instead.
TEST_F(HitTest, ReachIsStrictAtEveryZoom) {
    const struct {
        double zoom;
        double distance_left_of_a;
        const char* expected;
    } cases[] = {
        {3.0, 29.9, "a"}, {3.0, 30.0, "none"},  // 90 px at the highest zoom
        {0.5, 71.9, "a"}, {0.5, 72.0, "none"},  // 36 px at zoom 0.5
        {0.1, 119.9, "a"}, {0.1, 120.0, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pick({1000.0 - c.distance_left_of_a, 1000.0}, c.zoom), c.expected)
            << c.zoom << " at " << c.distance_left_of_a;
}

// At zoom 0.5 the reach is 72, so both points are within it and distance decides: x = 1015 is 15
// from a and 25 from b. At x = 1020 both are 20 away.
TEST_F(HitTest, NearestWinsAndTiesGoToTheEarlierPoint) {
    EXPECT_EQ(pick({1015.0, 1000.0}, 0.5), "a");
    EXPECT_EQ(pick({1025.0, 1000.0}, 0.5), "b");
    EXPECT_EQ(pick({1020.0, 1000.0}, 0.5), "a");
    // The tie follows list order, not position.
    std::swap(game().locations[0], game().locations[1]);
    EXPECT_EQ(pick({1020.0, 1000.0}, 0.5), "b");
}

TEST_F(MapTap, TapsCloserThan120MsToTheLastAcceptedAreIgnored) {
    CityMapScreen* map = open_with_clock();
    const LocationPtr p = free_point();
    ASSERT_NE(p, nullptr);
    const QPointF at = MapPurchase::world_pos(*p);
    map->purchase()->tap(at, 1.0);
    EXPECT_EQ(dialogs(map), 1);
    // The clock now reads 1119, one millisecond too early after the tap at 1000.
    now_ += 119;
    map->purchase()->tap(at, 1.0);
    EXPECT_EQ(dialogs(map), 1);
    // Measured from the last accepted tap, not the ignored one.
    now_ += 1;
    map->purchase()->tap(at, 1.0);
    // The tap at 1120 is exactly 120 ms after the accepted one and only 1 ms after the ignored
    // one. It opens a second dialog beside the first, which was never answered.
    EXPECT_EQ(dialogs(map), 2);
}

TEST_F(MapTap, ShortOfMoneyShowsOnlyTheNeededAmount) {
    CityMapScreen* map = open_with_clock();
    const LocationPtr p = free_point();
    // One hundredth short is already too little; the message still names the full price.
    game().money = p->data->price - 0.01;
    map->purchase()->tap(MapPurchase::world_pos(*p), 1.0);
    EXPECT_EQ(dialogs(map), 0);
    EXPECT_EQ(toasts(map), QStringList{QString::asprintf("Не хватает денег (нужно %.0f ₽)", p->data->price)});
}

TEST_F(MapTap, ConfirmedPurchaseOpensThePointWithAnEmptyMachine) {
    CityMapScreen* map = open_with_clock();
    const LocationPtr p = free_point();
    const std::string id = p->data->id;
    // Rewards for a first purchase would come on top of the price.
    game().daily_tasks.clear();
    game().achievements.insert("first_machine");
    // Taken after the rewards are ruled out, so the price is the only difference left to measure.
    const double money = game().money;
    map->purchase()->tap(MapPurchase::world_pos(*p), 1.0);

    QWidget* dialog = map->findChild<QWidget*>("KitConfirm");
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("Покупка точки"));
    EXPECT_TRUE(texts.contains(QString::fromStdString(p->data->title) + "\n" +
                               QString::asprintf("Цена: %.0f ₽ · Трафик ~%.0f ч/д · Аренда %.0f ₽/д",
                                                 p->data->price, p->data->base_traffic, p->data->rent_per_day)));
    click(find_text(dialog, "Купить"));
    // Lets the closed dialog be deleted before the dialogs are counted.
    flush();

    EXPECT_EQ(dialogs(map), 0);
    EXPECT_TRUE(p->unlocked);
    ASSERT_EQ(game().machines_in(id).size(), 1u);
    EXPECT_EQ(game().machines_in(id).front()->stock, (Stock{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(game().money, money - p->data->price);
    EXPECT_EQ(toasts(map).last(), "✅ Куплено: " + QString::fromStdString(p->data->title));

    // The same spot now opens the new machine's card.
    now_ += 500;
    // 500 ms is well past the 120 ms guard, so this tap is accepted.
    map->purchase()->tap(MapPurchase::world_pos(*p), 1.0);
    ASSERT_NE(map->purchase()->card(), nullptr);
    EXPECT_EQ(map->purchase()->card()->machine(), game().machines_in(id).front());
}

// The tap checks the money once and the confirmation must check it again, because it can change
// while the dialog is open.
TEST_F(MapTap, PurchaseRefusedWhenMoneyRanOutUnderTheDialog) {
    CityMapScreen* map = open_with_clock();
    const LocationPtr p = free_point();
    map->purchase()->tap(MapPurchase::world_pos(*p), 1.0);
    game().money = 10.0;
    const std::size_t machines = game().machines.size();
    click(find_text(map->findChild<QWidget*>("KitConfirm"), "Купить"));
    flush();
    EXPECT_EQ(game().machines.size(), machines);
    EXPECT_FALSE(p->unlocked);
    EXPECT_EQ(toasts(map), QStringList{QString::asprintf("Не хватает денег (нужно %.0f ₽)", p->data->price)});
    EXPECT_EQ(dialogs(map), 0);
}

TEST_F(MapTap, OwnedPointOpensCardAndFarTapDoesNothing) {
    CityMapScreen* map = open_with_clock();
    // Far beyond the longest reach of 120 units from any point on the map.
    map->purchase()->tap({-5000.0, -5000.0}, 1.0);
    EXPECT_EQ(map->purchase()->card(), nullptr);
    EXPECT_EQ(dialogs(map), 0);
    EXPECT_TRUE(toasts(map).isEmpty());

    // Moves past the guard, in case the tap that hit nothing was also counted as accepted.
    now_ += 200;
    const LocationPtr start = game().location("p0");
    map->purchase()->tap(MapPurchase::world_pos(*start), 1.0);
    MachineCard* card = map->purchase()->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->machine()->id, "m1");
    // The card covers the whole map, its dim area included, so no tap gets past it.
    EXPECT_EQ(card->geometry(), map->rect());
}

// The other tests call tap() directly; this one sends a real mouse click through the view and its
// camera.
TEST_F(MapTap, ClickOnTheMapReachesTheTapHandler) {
    CityMapScreen* map = open_with_clock();
    MapView* view = map->map_view();
    const QPointF world = MapPurchase::world_pos(*game().location("p0"));
    // Rounding to whole pixels moves the click by half a pixel at most on each axis, far less than
    // the reach.
    const QPoint on_screen = view->camera().world_to_screen(world).toPoint();
    ASSERT_TRUE(view->rect().contains(on_screen));
    QTest::mouseClick(view, Qt::LeftButton, {}, on_screen);
    ASSERT_NE(map->purchase()->card(), nullptr);
    EXPECT_EQ(map->purchase()->card()->machine()->id, "m1");
}

}  // namespace
}  // namespace bodro::test
