// Frames of the city map in a big game (100 machines, 20 staff, a technology in research) at speed
// ×4, in a 720×1280 window: an ordinary frame (the game's update, the screen's, then the layout pass
// and the repaint of what changed, the map always among it, as while the camera moves), and the
// frame in which a day ends, with its save.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include "core/econ.h"
#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/frame_loop.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_view.h"

namespace {

using namespace bodro;

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double SPEED = 4.0;
constexpr int PLENTY = 1000000000;

struct MapGame {
    QTemporaryDir dir;
    std::unique_ptr<Services> services;
    ResearchPtr studied;
    QWidget host;
    std::unique_ptr<Router> router;
    FrameLoop frames;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<CityMapScreen> screen;

    MapGame() {
        set_data_dir(dir.path());
        services = std::make_unique<Services>();
        shared_rng().seed(1);
        GameState& game = services->game;
        EconomyManager& economy = services->economy;
        game.new_game();
        game.money = 1e12;
        for (const LocationPtr& loc : game.locations)
            if (game.machines.size() < 100) economy.buy_point(loc->data->id);
        static const Role roles[] = {Role::TECHNICIAN, Role::MANAGER, Role::MARKETER};
        for (int i = 0; i < 20; ++i) economy.hire_employee(roles[i % 3], 1 + i % 5, "Сотрудник");
        for (const ResearchPtr& node : game.research)
            if (node->data && economy.start_research(node->data->id)) {
                studied = node;
                break;
            }
        for (int day = 0; day < 30; ++day) {
            tend();
            for (int slot = 0; slot < 4; ++slot) economy.advance_slot();
        }
        game.money = 1e12;
        game.hints_seen.insert("map");
        game.onboarding_done = true;
        game.game_speed = SPEED;
        tend();

        CityVisuals::shared();  // loaded long before, as in a game under way
        host.resize(720, 1280);
        host.show();
        const QDeadlineTimer exposed(5000);
        while (!(host.windowHandle() && host.windowHandle()->isExposed()) && !exposed.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        router = std::make_unique<Router>(&host);
        ctx = std::make_unique<AppContext>(AppContext{*services, *router, frames});
        router->set_context(ctx.get());
        screen = std::make_unique<CityMapScreen>(*ctx, &host);
        screen->resize(host.size());
        screen->show();
        // Its entrance fade over, as on a screen the player has been looking at.
        const QDeadlineTimer deadline(2000);
        while (screen->graphicsEffect() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        services->game.pause_ticks(false);
        run_frame(FRAME_SECONDS);
    }

    // Machines stocked and sound, the technology still in progress, no advert due, however long a
    // run plays.
    void tend() {
        // An advert shown at a day end pauses the clock until it closes.
        services->game.days_since_interstitial = 0;
        services->game.pause_ticks(false);
        for (const MachinePtr& m : services->game.machines) {
            m->stock.fill(PLENTY);
            m->condition = 100.0;
            m->task = ServiceJob{};
        }
        if (studied) {
            studied->state = VMResearch::IN_PROGRESS;
            studied->progress_hours = 0.0;
        }
    }

    // What the frame loop does each frame, then the layout pass and the window's repaint.
    void run_frame(double seconds) {
        services->game.update(seconds);
        screen->frame(seconds);
        screen->map_view()->update();
        QApplication::processEvents();
        ++frames_run;
    }
    int frames_run = 0;
};

std::unique_ptr<MapGame> g_game;

MapGame& map_game() {
    if (!g_game) g_game = std::make_unique<MapGame>();
    return *g_game;
}

// Most frames only move the clock; one in sixty also runs a slot step.
void BM_MapFrameX4(benchmark::State& state) {
    MapGame& g = map_game();
    for (auto _ : state) {
        g.run_frame(FRAME_SECONDS);
        benchmark::DoNotOptimize(g.frames_run);
    }
}

// The frame that crosses the end of the day: the last slot's step, the day end with its save, the
// screen's answer to the new day, and the repaint.
void BM_DayEndFrame(benchmark::State& state) {
    MapGame& g = map_game();
    GameState& game = g.services->game;
    for (auto _ : state) {
        state.PauseTiming();
        // Up to the day's last slot, with the frame that ends it still to come.
        while (game.slot != Econ::SLOT_COUNT - 1) g.services->economy.advance_slot();
        g.tend();
        const double to_day_end = (Econ::SLOT_SECONDS - game.time_accumulator()) / SPEED;
        const int day = game.day;
        state.ResumeTiming();
        g.run_frame(to_day_end + 1e-6);
        if (game.day == day) {
            state.SkipWithError("the frame did not end the day");
            break;
        }
        benchmark::DoNotOptimize(g.frames_run);
    }
}

BENCHMARK(BM_MapFrameX4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayEndFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_game.reset();
    return 0;
}
