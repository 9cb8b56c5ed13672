// A player's first session from the first start to a saved game, continued by a second start; and
// a save that cannot be read.
#include <cmath>
#include <set>

#include <QVariantAnimation>

#include "e2e_fixture.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"
#include "ui/map/side_menu.h"
#include "ui/screens/bank_screen.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/onboarding.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"

namespace bodro::e2e {
namespace {

// What a continued game must bring back.
struct Snapshot {
    double money = 0.0;
    double accumulated = 0.0;
    int day = 0;
    int coins = 0;
    double deposit = 0.0;
    Json machines, research;
    std::set<std::string> open_points;

    static Snapshot of(const GameState& game) {
        Snapshot s;
        s.money = game.money;
        s.accumulated = game.accumulated_income;
        s.day = game.day;
        s.coins = game.coins;
        s.deposit = game.deposit;
        s.machines = Json::array();
        for (const MachinePtr& m : game.machines) s.machines.push_back(m->to_dict());
        s.research = Json::array();
        for (const ResearchPtr& r : game.research) s.research.push_back(r->to_dict());
        for (const LocationPtr& p : game.locations)
            if (p->unlocked) s.open_points.insert(p->data->id);
        return s;
    }
};

class Session : public Program {
protected:
    // The splash plays its own 2.25 s timeline; jump to its end instead of waiting for it.
    void end_splash(MainMenu* menu) {
        if (IntroSplash* splash = menu->splash())
            if (auto* timeline = splash->findChild<QVariantAnimation*>()) timeline->setCurrentTime(timeline->duration());
        settle();
        ASSERT_EQ(menu->splash(), nullptr);
    }

    CityMapScreen* map() { return current<CityMapScreen>(); }

    // A finger on a world point of the map: press and release on the map itself.
    void tap_map_at(const LocationPtr& point) {
        MapView* view = map()->map_view();
        const QPoint at = view->camera().world_to_screen(MapPurchase::world_pos(*point)).toPoint();
        ASSERT_TRUE(view->rect().contains(at)) << point->data->id;
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
        settle();
        now_ms_ += 1000;  // the next tap is well past the double-tap guard
    }

    void open_from_map(const QString& nav_label, const QString& id) {
        ASSERT_NE(map(), nullptr);
        tap(button(map(), nav_label));
        ASSERT_EQ(current_id(), id);
        read_hint();
    }

    void back_to_map() {
        tap(button(current(), QStringLiteral("←")));
        ASSERT_EQ(current_id(), "city_map");
        map()->purchase()->set_clock([this] { return now_ms_; });
    }

    qint64 now_ms_ = 10000;
};

TEST_F(Session, FirstSessionIsSavedAndContinuedOnTheNextStart) {
    launch();
    MainMenu* menu = built_menu();
    ASSERT_NE(menu, nullptr);

    // First start: the walkthrough opens over the splash; the player skips it.
    ASSERT_NE(menu->onboarding(), nullptr);
    tap(menu->onboarding()->skip_button());
    EXPECT_EQ(menu->onboarding(), nullptr);
    EXPECT_TRUE(game().onboarding_done);
    end_splash(menu);
    read_hint();

    tap(menu->new_game_tile());
    ASSERT_EQ(current_id(), "city_map");
    read_hint();
    map()->purchase()->set_clock([this] { return now_ms_; });
    ASSERT_EQ(game().machines.size(), 1u);

    // Buy a point with a tap on the map and "Купить" in the confirmation.
    const LocationPtr point = game().location("p1");
    ASSERT_NE(point, nullptr);
    ASSERT_FALSE(point->unlocked);
    const double before_purchase = game().money;
    tap_map_at(point);
    QWidget* dialog = map()->findChild<QWidget*>(QStringLiteral("KitConfirm"));
    ASSERT_NE(dialog, nullptr);
    tap(button(dialog, QStringLiteral("Купить")));
    ASSERT_TRUE(point->unlocked);
    ASSERT_EQ(game().machines_in("p1").size(), 1u);
    const MachinePtr bought = game().machines_in("p1").front();
    EXPECT_LT(game().money, before_purchase);
    EXPECT_EQ(bought->stock, VMMachine::empty_stock());

    // Refill it through its card.
    tap_map_at(point);
    MachineCard* card = map()->purchase()->card();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->machine(), bought);
    tap(card->refill_button());
    EXPECT_TRUE(bought->is_busy());
    tap(card->close_button());
    EXPECT_EQ(map()->purchase()->card(), nullptr);

    // Several days at speed 4: one game day is 16 s, 4 s of real time.
    tap(map()->speed_button());
    tap(map()->speed_button());
    ASSERT_EQ(game().game_speed, 4.0);
    const int first_day = game().day;
    frames(3 * 4 * 60 + 30, 1.0 / 60.0);
    EXPECT_EQ(game().day, first_day + 3);
    EXPECT_FALSE(bought->is_busy());
    EXPECT_GT(bought->total_served, 0);
    EXPECT_GT(game().accumulated_income, 0.0);
    EXPECT_EQ(map()->day_label()->text().contains(QString::number(game().day)), true);

    // Collect the income.
    const double uncollected = game().accumulated_income;
    const double before_collect = game().money;
    tap(map()->collect_button());
    EXPECT_EQ(game().accumulated_income, 0.0);
    EXPECT_NEAR(game().money, before_collect + uncollected, 0.005);

    // Start a research with a tap on an available node of the tree.
    open_from_map(QStringLiteral("🔬 Наука"), "research");
    auto* research = current<ResearchScreen>();
    ASSERT_NE(research, nullptr);
    ResearchPtr started;
    for (const ResearchPtr& node : game().research) {
        if (node->state != VMResearch::AVAILABLE || !services_->economy.can_start_research(node->data->id)) continue;
        KitPanel* box = research->view()->node_box(node->data->id);
        if (!box) continue;
        const QPoint at = box->mapTo(research->view(), box->rect().center());
        if (!research->view()->rect().contains(at)) continue;
        QTest::mousePress(research->view(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(research->view(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        started = node;
        break;
    }
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->state, VMResearch::IN_PROGRESS);
    back_to_map();

    // Put money in the bank.
    open_from_map(QStringLiteral("🏦 Банк"), "bank");
    const double before_deposit = game().money;
    tap(button(current(), QStringLiteral("+10 000")));
    EXPECT_DOUBLE_EQ(game().deposit, 10000.0);
    EXPECT_NEAR(game().money, before_deposit - 10000.0, 0.005);
    back_to_map();

    // A few more frames, so the saved game is in the middle of a day, then save from the side menu.
    frames(30);
    tap(map()->menu_button());
    ASSERT_NE(map()->side_menu(), nullptr);
    QFile::remove(path("save.json"));
    tap(button(map()->side_menu(), QStringLiteral("💾 Сохранить")));
    ASSERT_TRUE(QFile::exists(path("save.json")));
    const Snapshot saved = Snapshot::of(game());
    double rent = 0.0;
    for (const LocationPtr& p : game().locations)
        if (!game().machines_in(p->data->id).empty()) rent += p->data->rent_per_day;

    // The next start continues it.
    quit();
    launch();
    menu = built_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->onboarding(), nullptr);
    end_splash(menu);
    ASSERT_TRUE(menu->continue_tile()->isEnabled());
    tap(menu->continue_tile());
    ASSERT_EQ(current_id(), "city_map");

    const Snapshot loaded = Snapshot::of(game());
    // Continuing starts the day again, which charges the rent once more. The few seconds away
    // credit some income at most, and not a whole day.
    EXPECT_NEAR(loaded.money, saved.money - rent, 0.005);
    EXPECT_GE(loaded.accumulated, saved.accumulated);
    EXPECT_EQ(loaded.day, saved.day);
    EXPECT_EQ(loaded.coins, saved.coins);
    EXPECT_DOUBLE_EQ(loaded.deposit, saved.deposit);
    EXPECT_EQ(loaded.machines, saved.machines);
    EXPECT_EQ(loaded.research, saved.research);
    EXPECT_EQ(loaded.open_points, saved.open_points);
    EXPECT_EQ(game().research_by_id(started->data->id)->state, VMResearch::IN_PROGRESS);
    // And the map shows it.
    EXPECT_EQ(map()->money_label()->text(), QString::asprintf("%.0f ₽", game().money));
}

TEST_F(Session, UnreadableSaveIsKeptAsideAndANewGameStarts) {
    const QByteArray damaged = "{\"version\": 3, \"money\": 12";
    {
        QFile file(path("save.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    launch();
    MainMenu* menu = built_menu();
    ASSERT_NE(menu, nullptr);
    tap(menu->onboarding()->skip_button());
    end_splash(menu);
    read_hint();
    // The menu reads the save at once: it is set aside, and with nothing to continue a new game
    // starts without asking.
    EXPECT_FALSE(menu->continue_tile()->isEnabled());
    ASSERT_NE(menu->findChild<QLabel*>("SetAsideNotice"), nullptr);
    tap(menu->new_game_tile());
    ASSERT_EQ(current_id(), "city_map");

    EXPECT_TRUE(game().has_game());
    EXPECT_EQ(game().day, 1);
    EXPECT_EQ(game().machines.size(), 1u);
    QFile broken(path("save.json.broken"));
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    EXPECT_EQ(broken.readAll(), damaged);
    EXPECT_FALSE(QFile::exists(path("save.json")));

    // The new game's first save does not touch the kept file.
    read_hint();
    frames(4 * 4 * 60 + 10, 1.0 / 60.0);
    EXPECT_EQ(game().day, 2);
    services_->save.finish_writes();  // the day end's save is written beside the game
    EXPECT_TRUE(QFile::exists(path("save.json")));
    broken.seek(0);
    EXPECT_EQ(broken.readAll(), damaged);
}

}  // namespace
}  // namespace bodro::e2e
