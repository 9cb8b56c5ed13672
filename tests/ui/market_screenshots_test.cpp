// Pictures of the staff, competitors and points market screens in both palettes, for the docs.
// Runs only when BODRO_SCREENSHOTS_DIR names the folder to write them to.
#include <QDir>
#include <QPixmap>
#include <QScrollArea>

#include "front_fixture.h"
#include "ui/screens/competitors_screen.h"
#include "ui/screens/employees_screen.h"
#include "ui/screens/points_market_screen.h"

namespace bodro {
namespace {

using testing::settle;

class ScreenPictures : public testing::AppFixture {
protected:
    // A game a few days in, made the way a player makes one.
    void play_some_days() {
        GameState& game = services().game;
        EconomyManager& economy = services().economy;
        game.new_game();
        game.money = 400000.0;
        const char* points[] = {"p3", "p7", "p12", "p21", "p40"};
        for (const char* id : points) economy.buy_point(id);
        for (const MachinePtr& m : game.machines) economy.start_refill(m->id);
        economy.hire_employee(Role::TECHNICIAN, 3, "Иван");
        economy.hire_employee(Role::MANAGER, 2, "Мария");
        economy.hire_employee(Role::MARKETER, 5, "Николай");
        economy.start_research("latte");
        for (int i = 0; i < 4 * 5; ++i) economy.advance_slot();
        game.collect_income();
        game.employees[1]->fatigue = 64.0;  // a tired manager, drawn in the bad colour
        economy.toggle_rest(game.employees[1]->id);
        game.pause_ticks(true);
        for (const char* id : {"employees", "competitors", "points"}) game.hints_seen.insert(id);
    }
};

TEST_F(ScreenPictures, Capture) {
    const QString out = qEnvironmentVariable("BODRO_SCREENSHOTS_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "set BODRO_SCREENSHOTS_DIR to write the pictures";
    QDir().mkpath(out);
    returning_player();
    play_some_days();
    open_window();
    Router& router = window_->router();
    router.register_screen("employees", [](AppContext& c, QWidget* p) -> Screen* { return new EmployeesScreen(c, p); });
    router.register_screen("competitors",
                           [](AppContext& c, QWidget* p) -> Screen* { return new CompetitorsScreen(c, p); });
    router.register_screen("points_market",
                           [](AppContext& c, QWidget* p) -> Screen* { return new PointsMarketScreen(c, p); });
    for (bool dark : {true, false}) {
        services().game.dark_theme = dark;
        for (const char* id : {"employees", "competitors", "points_market"}) {
            router.go(id);
            settle();
            // The market shows the rows of the player's own points.
            if (auto* owned = router.current()->findChild<QWidget*>("PointProfit"))
                if (auto* area = router.current()->findChild<QScrollArea*>()) area->ensureWidgetVisible(owned, 0, 300);
            QTest::qWait(250);  // past the entrance fade
            const QString file = QString("%1/%2_%3.png").arg(out, id, dark ? "dark" : "light");
            EXPECT_TRUE(window_->grab().save(file)) << file.toStdString();
        }
    }
    // The largest interface scale offered, where the one-line market rows are the tightest.
    services().game.ui_scale = 1.2;
    services().game.apply_ui_scale();
    for (const char* id : {"points_market", "employees"}) {
        router.go(id);
        settle();
        QTest::qWait(250);
        const QString file = QString("%1/%2_light_s12.png").arg(out, id);
        EXPECT_TRUE(window_->grab().save(file)) << file.toStdString();
    }
}

}  // namespace
}  // namespace bodro
