// The staff, competitors and points market screens: building one and painting its first frame,
// and the market's update of its 100 rows that every machines_changed (each day end) asks for.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/frame_loop.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/competitors_screen.h"
#include "ui/screens/employees_screen.h"
#include "ui/screens/points_market_screen.h"

namespace {

using namespace bodro;

// A game some days in: a handful of machines, staff, rivals with shares; the clock stays paused.
struct World {
    QTemporaryDir dir;
    std::unique_ptr<Services> services;
    QWidget host;
    std::unique_ptr<Router> router;
    FrameLoop frames;
    std::unique_ptr<AppContext> ctx;

    World() {
        set_data_dir(dir.path());
        services = std::make_unique<Services>();
        GameState& game = services->game;
        game.new_game();
        game.money = 500000.0;
        int bought = 0;
        for (const LocationPtr& loc : game.locations)
            if (bought < 6 && services->economy.buy_point(loc->data->id)) ++bought;
        for (const MachinePtr& m : game.machines) services->economy.start_refill(m->id);
        services->economy.hire_employee(Role::TECHNICIAN, 3, "Иван");
        services->economy.hire_employee(Role::MANAGER, 2, "Анна");
        services->economy.hire_employee(Role::MARKETER, 4, "Пётр");
        for (int i = 0; i < 12; ++i) services->economy.advance_slot();
        game.pause_ticks(true);
        // Every hint seen, so each build measures the screen alone.
        for (const char* id : {"employees", "competitors", "points"}) game.hints_seen.insert(id);

        host.resize(720, 1280);
        host.show();
        router = std::make_unique<Router>(&host);
        ctx = std::make_unique<AppContext>(AppContext{*services, *router, frames});
        router->set_context(ctx.get());
    }
};

World& world() {
    static World w;
    return w;
}

void flush() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename T>
void BM_BuildAndFirstPaint(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        auto* screen = new T(*w.ctx, &w.host);
        screen->resize(w.host.size());
        screen->show();
        QPixmap frame = screen->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        delete screen;
        flush();
        state.ResumeTiming();
    }
}

// What a day end costs the open market: machines_changed brings every row up to date, then the
// layout pass and a repaint of the visible part.
void BM_MarketRefreshOnMachinesChanged(benchmark::State& state) {
    World& w = world();
    auto screen = std::make_unique<PointsMarketScreen>(*w.ctx, &w.host);
    screen->resize(w.host.size());
    screen->show();
    flush();
    QPixmap frame = screen->grab();
    for (auto _ : state) {
        emit w.services->game.machines_changed();
        flush();
        frame = screen->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

// The same after a purchase, when one row turns from a buy button into a profit figure and back.
void BM_MarketRefreshAfterPurchaseAndSale(benchmark::State& state) {
    World& w = world();
    auto screen = std::make_unique<PointsMarketScreen>(*w.ctx, &w.host);
    screen->resize(w.host.size());
    screen->show();
    flush();
    const std::string id = w.services->game.locations.back()->data->id;
    for (auto _ : state) {
        w.services->economy.buy_point(id);
        flush();
        w.services->economy.sell_point(id);
        flush();
        QPixmap frame = screen->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// Every heading and row removed and built again, laid out and the visible part painted.
void BM_MarketFullRebuild(benchmark::State& state) {
    World& w = world();
    auto screen = std::make_unique<PointsMarketScreen>(*w.ctx, &w.host);
    screen->resize(w.host.size());
    screen->show();
    flush();
    for (auto _ : state) {
        screen->rebuild();
        flush();
        QPixmap frame = screen->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

BENCHMARK(BM_MarketRefreshOnMachinesChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketRefreshAfterPurchaseAndSale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketFullRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, PointsMarketScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, EmployeesScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, CompetitorsScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
