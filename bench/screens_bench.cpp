// The main menu, the map and every management screen: building one and painting its first frame in the bench's window, in a game with
// some history; and the points market's update of its 100 rows that every machines_changed (each
// day end) asks for. A screen must be built and painted within one frame (16 ms).
#include <memory>

#include <QApplication>
#include <QDeadlineTimer>
#include <QGraphicsOpacityEffect>

#include "bench_support.h"
#include "paint_counter.h"
#include "ui/app/screen.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_map_screen.h"
#include "ui/screens/achievements_screen.h"
#include "ui/screens/bank_screen.h"
#include "ui/screens/competitors_screen.h"
#include "ui/screens/employees_screen.h"
#include "ui/screens/finances_screen.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/points_market_screen.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/services_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/stats_screen.h"
#include "ui/screens/tasks_screen.h"

namespace {

using namespace bodro;
using namespace bodro::bench;

// A game some weeks in: several machines, staff, a technology in research, deposit and loan
// history, a month of profit-and-loss entries; the clock stays paused.
struct World : BenchGame {
    BenchShell shell{*services};

    World() {
        GameState& game = services->game;
        EconomyManager& economy = services->economy;
        game.money = 500000.0;
        int bought = 0;
        for (const LocationPtr& loc : game.locations)
            if (bought < 6 && economy.buy_point(loc->data->id)) ++bought;
        for (const MachinePtr& m : game.machines) economy.start_refill(m->id);
        economy.hire_employee(Role::TECHNICIAN, 3, "Иван");
        economy.hire_employee(Role::MANAGER, 2, "Анна");
        economy.hire_employee(Role::MARKETER, 4, "Пётр");
        // A month of days: four slots each, machines kept stocked so that they sell.
        for (int day = 0; day < 30; ++day) {
            for (const MachinePtr& m : game.machines) economy.start_refill(m->id);
            for (int slot = 0; slot < 4; ++slot) economy.advance_slot();
        }
        game.money = 500000.0;
        for (const ResearchPtr& node : game.research)
            if (node->data && economy.start_research(node->data->id)) break;
        for (int i = 0; i < 12; ++i) {
            game.deposit_history.push_back(BankEntry{i + 1, 1000.0 * (i % 3 == 0 ? -1 : 1) * (i + 1)});
            game.loan_history.push_back(BankEntry{i + 1, 50000.0 * (i % 2 == 0 ? 1 : -1)});
        }
        game.deposit = 20000.0;
        game.loan = 50000.0;
        game.pause_ticks(true);
        // Every hint seen, so each build measures the screen alone.
        for (const char* id : {"menu", "map", "employees", "competitors", "points", "bank", "research", "services", "tasks"})
            game.hints_seen.insert(id);
    }
};

// Made on first use and gone before the application object, as every widget must be.
std::unique_ptr<World> g_world;

World& world() {
    if (!g_world) g_world = std::make_unique<World>();
    return *g_world;
}

void flush() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A screen open for a while: its entrance fade is over, so repaints draw it directly.
void settle(QWidget* screen) {
    const QDeadlineTimer deadline(2000);
    while (screen->graphicsEffect() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Paints a frame of the window the screen is in, as the event loop does: into the window's backing
// store. A new screen fades in from opacity 0, and a frame at exactly 0 draws nothing; the first
// frame that counts is one frame (16 ms of 180) into the fade, which draws every widget into the
// effect's offscreen picture. (QWidget::render draws nothing of a widget under such an effect.)
void paint(QWidget* screen) {
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(screen->graphicsEffect())) fade->setOpacity(16.0 / 180.0);
    screen->window()->repaint();
}

// Whether a frame paints the screen: a figure that painted nothing would measure nothing.
bool paints(QWidget* screen) {
    const TreePaintCounter counter(screen);
    paint(screen);
    return counter.paints > 0;
}

// The screen as a switch builds it: construction, show (polish and layout) and the first frame.
// Kept out of line so that a profiler can pick out exactly the measured part.
template <typename T>
[[gnu::noinline]] T* build_and_paint(World& w) {
    auto* screen = new T(*w.shell.ctx, &w.shell.host);
    screen->resize(w.shell.host.size());
    screen->show();
    paint(screen);
    return screen;
}

// One untimed build first, so that the fonts and glyphs the screen uses are loaded, as they are
// once the game has been running a little.
template <typename T>
void BM_BuildAndFirstPaint(benchmark::State& state) {
    World& w = world();
    {
        auto warm = std::make_unique<T>(*w.shell.ctx, &w.shell.host);
        warm->resize(w.shell.host.size());
        warm->show();
        if (!paints(warm.get())) {
            state.SkipWithError("the screen was not painted");
            return;
        }
    }
    flush();
    for (auto _ : state) {
        T* screen = build_and_paint<T>(w);
        state.PauseTiming();
        delete screen;
        flush();
        state.ResumeTiming();
    }
}

// The main menu with "reduce motion" on: no splash covers its first frame, so the whole menu is
// built and painted at once (with the splash, its first frame is the splash alone and the rest is
// built behind it).
void BM_MainMenuWithoutSplash(benchmark::State& state) {
    GameState& game = world().services->game;
    game.reduce_motion = true;
    BM_BuildAndFirstPaint<MainMenu>(state);
    game.reduce_motion = false;
}

// What a day end costs the open market: machines_changed brings every row up to date, then the
// layout pass and a repaint of the whole screen.
void BM_MarketRefreshOnMachinesChanged(benchmark::State& state) {
    World& w = world();
    auto screen = std::make_unique<PointsMarketScreen>(*w.shell.ctx, &w.shell.host);
    screen->resize(w.shell.host.size());
    screen->show();
    flush();
    settle(screen.get());
    paint(screen.get());
    for (auto _ : state) {
        emit w.services->game.machines_changed();
        flush();
        paint(screen.get());
    }
}

// The same after a purchase, when one row turns from a buy button into a profit figure and back.
void BM_MarketRefreshAfterPurchaseAndSale(benchmark::State& state) {
    World& w = world();
    auto screen = std::make_unique<PointsMarketScreen>(*w.shell.ctx, &w.shell.host);
    screen->resize(w.shell.host.size());
    screen->show();
    flush();
    settle(screen.get());
    const std::string id = w.services->game.locations.back()->data->id;
    for (auto _ : state) {
        w.services->economy.buy_point(id);
        flush();
        w.services->economy.sell_point(id);
        flush();
        paint(screen.get());
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// Kept out of line, as build_and_paint is, for a profiler.
[[gnu::noinline]] void rebuild_and_paint(PointsMarketScreen& screen) {
    screen.rebuild();
    flush();
    paint(&screen);
}

// Every heading and row removed and built again, laid out and the screen painted.
void BM_MarketFullRebuild(benchmark::State& state) {
    World& w = world();
    auto screen = std::make_unique<PointsMarketScreen>(*w.shell.ctx, &w.shell.host);
    screen->resize(w.shell.host.size());
    screen->show();
    flush();
    settle(screen.get());
    for (auto _ : state) rebuild_and_paint(*screen);
}

BENCHMARK(BM_MarketRefreshOnMachinesChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketRefreshAfterPurchaseAndSale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketFullRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, MainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuWithoutSplash)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, CityMapScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, BankScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, ResearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, ServicesScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, EmployeesScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, CompetitorsScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, PointsMarketScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, TasksScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, AchievementsScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, StatsScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, FinancesScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, SettingsScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return run_benchmarks(argc, argv, g_world);
}
