#include "ui/screen_registry.h"

#include <QTimer>

#include "ui/app/app_context.h"
#include "ui/app/router.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_warmup.h"
#include "ui/screens/achievements_screen.h"
#include "ui/screens/bank_screen.h"
#include "ui/screens/competitors_screen.h"
#include "ui/screens/employees_screen.h"
#include "ui/screens/finances_screen.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/notices_screen.h"
#include "ui/screens/points_market_screen.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/services_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/stats_screen.h"
#include "ui/screens/tasks_screen.h"
#include "ui/screens/tutorial.h"

namespace bodro {

namespace {
template <typename T>
Router::Factory factory() {
    return [](AppContext& ctx, QWidget* parent) -> Screen* { return new T(ctx, parent); };
}
}  // namespace

// The one list of the game's screens, by id.
void register_all_screens(Router& router) {
    router.register_screen("main_menu", factory<MainMenu>());
    router.register_screen("tutorial", factory<TutorialScreen>());
    router.register_screen("city_map", factory<CityMapScreen>());
    router.register_screen("bank", factory<BankScreen>());
    router.register_screen("research", factory<ResearchScreen>());
    router.register_screen("services", factory<ServicesScreen>());
    router.register_screen("settings", factory<SettingsScreen>());
    router.register_screen("achievements", factory<AchievementsScreen>());
    router.register_screen("tasks", factory<TasksScreen>());
    router.register_screen("stats", factory<StatsScreen>());
    router.register_screen("employees", factory<EmployeesScreen>());
    router.register_screen("competitors", factory<CompetitorsScreen>());
    router.register_screen("points_market", factory<PointsMarketScreen>());
    router.register_screen("finances", factory<FinancesScreen>());
    router.register_screen("notices", factory<NoticesScreen>());
    // The map is the screen a session most often opens next, and the menu's splash gives the time.
    router.prepare_before_first_visit("city_map", [](AppContext& ctx, QWidget& host) {
        new MapWarmup(host, ctx.router, ctx.services);
    });
    // The map's picture loads on a worker from the first turn of the event loop, while the first
    // screen is shown.
    QTimer::singleShot(0, &router, [] { CityPicture::instance().start(); });
}

}  // namespace bodro
