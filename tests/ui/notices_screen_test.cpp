// The notices list: newest first with their days, and the way from a machine's notice to the map.
#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_purchase.h"
#include "ui/screens/notices_screen.h"

namespace bodro::testing {
namespace {

class NoticesList : public AppFixture {
protected:
    NoticesScreen* open_list() {
        returning_player();
        services().game.hints_seen.insert("map");
        open_window("notices");
        return current<NoticesScreen>();
    }
    static QStringList rows(NoticesScreen* s) {
        QStringList out;
        for (KitPanel* row : s->findChildren<KitPanel*>("NoticeRow"))
            out << row->findChild<QLabel*>("RowTitle")->text() + " | " + row->findChild<QLabel*>("RowSubtitle")->text();
        return out;
    }
};

TEST_F(NoticesList, NewestFirstWithTheirDaysAndAMachineOneLeadsToItsCard) {
    GameState& game = services().game;
    game.new_game();
    game.pause_ticks(true);
    game.post_notice("event", "⚠ Кража: −500 ₽");
    game.day = 3;
    game.post_notice("machine_empty", "☕ Автомат пуст: ул. Ленина, 1", "m1");
    game.post_notice("machine_empty", "☕ Автомат пуст: где-то", "m7");  // sold since
    NoticesScreen* s = open_list();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rows(s), (QStringList{"☕ Автомат пуст: где-то | День 3", "☕ Автомат пуст: ул. Ленина, 1 | День 3",
                                    "⚠ Кража: −500 ₽ | День 1"}));
    // Only the notice of a machine still standing offers the way to it.
    const QList<KitButton*> show = s->findChildren<KitButton*>("NoticeShow");
    ASSERT_EQ(show.size(), 1);

    // A new notice while the list is open comes in on top.
    game.post_notice("research", "🔬 Исследование завершено: Латте");
    settle();
    EXPECT_EQ(rows(s).front(), "🔬 Исследование завершено: Латте | День 3");

    tap(s->findChildren<KitButton*>("NoticeShow").front());
    settle();
    auto* map = current<CityMapScreen>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->purchase()->card(), nullptr);
    EXPECT_EQ(map->purchase()->card()->machine()->id, "m1");
}

TEST_F(NoticesList, EmptyBeforeAnythingHappened) {
    NoticesScreen* s = open_list();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(rows(s).isEmpty());
    EXPECT_NE(find_label(s, "Пока ничего не случилось."), nullptr);
}

}  // namespace
}  // namespace bodro::testing
