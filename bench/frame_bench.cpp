// Frames of the city map in a big game (100 machines, 20 staff, a technology in research) at speed
// ×4, in the bench's window: an ordinary frame (the game's update, the screen's, then the layout pass
// and the repaint of what changed, the map always among it, as while the camera moves), and the
// frame in which a day ends, with its save.
#include <memory>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include "bench_support.h"
#include "core/econ.h"
#include "ui/app/screen.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_view.h"

namespace {

using namespace bodro;
using namespace bodro::bench;

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double SPEED = 4.0;

struct MapGame : BenchGame {
    ResearchPtr studied;
    BenchShell shell{*services};
    std::unique_ptr<CityMapScreen> screen;

    MapGame() {
        GameState& game = services->game;
        studied = build_big_chain(*services, 30);
        game.hints_seen.insert("map");
        game.onboarding_done = true;
        game.game_speed = SPEED;
        tend();
        CityVisuals::shared();  // loaded long before, as in a game under way
        QWidget& host = shell.host;
        const QDeadlineTimer exposed(5000);
        while (!(host.windowHandle() && host.windowHandle()->isExposed()) && !exposed.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        screen = std::make_unique<CityMapScreen>(*shell.ctx, &host);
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
        tend_machines(services->game);
        keep_researching(studied);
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
        // Played up to one short frame before the end, as the frame loop would.
        while ((Econ::SLOT_SECONDS - game.time_accumulator()) / SPEED > GameState::MAX_FRAME_SECONDS / 2)
            game.update(GameState::MAX_FRAME_SECONDS / 2);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return run_benchmarks(argc, argv, g_game);
}
