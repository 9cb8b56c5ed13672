// What the benchmarks share: a game in a scratch data directory, the big chain several of them
// measure, the machines kept busy however long a run plays, the shell a screen is built in, and
// the main that runs the benchmarks and drops the fixture before the application object goes.
#pragma once
#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include "bench_geometry.h"
#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/frame_loop.h"
#include "ui/app/router.h"

namespace bodro::bench {

// Stock no run can sell out.
constexpr int PLENTY = 1000000000;

// Fresh services over a new game in a data directory of their own; events and weather from a
// known sequence, so every run plays the same days.
struct BenchGame {
    QTemporaryDir dir;
    std::unique_ptr<Services> services;

    BenchGame() {
        set_data_dir(dir.path());
        services = std::make_unique<Services>();
        shared_rng().seed(1);
        services->game.new_game();
    }
};

// Every machine working and so well stocked that each step sells, as in a busy game.
inline void tend_machines(GameState& game) {
    for (const MachinePtr& m : game.machines) {
        m->stock.fill(PLENTY);
        m->condition = 100.0;
        m->task = ServiceJob{};
    }
}

// The technology stays in progress however many days a run plays.
inline void keep_researching(const ResearchPtr& studied) {
    if (!studied) return;
    studied->state = VMResearch::IN_PROGRESS;
    studied->progress_hours = 0.0;
}

// The big chain: 100 machines, 20 staff of every role and skill, a technology in research, played
// for `days` days with the machines tended. Returns the technology being researched.
inline ResearchPtr build_big_chain(Services& services, int days) {
    GameState& game = services.game;
    EconomyManager& economy = services.economy;
    game.money = 1e12;
    for (const LocationPtr& loc : game.locations)
        if (game.machines.size() < 100) economy.buy_point(loc->data->id);
    static const Role roles[] = {Role::TECHNICIAN, Role::MANAGER, Role::MARKETER};
    for (int i = 0; i < 20; ++i) economy.hire_employee(roles[i % 3], 1 + i % 5, "Сотрудник");
    ResearchPtr studied;
    for (const ResearchPtr& node : game.research)
        if (node->data && economy.start_research(node->data->id)) {
            studied = node;
            break;
        }
    for (int day = 0; day < days; ++day) {
        tend_machines(game);
        for (int slot = 0; slot < 4; ++slot) economy.advance_slot();
        keep_researching(studied);
    }
    game.money = 1e12;
    return studied;
}

// The window's host and router a screen is built in, as the shell gives them, at the bench's window size.
struct BenchShell {
    QWidget host;
    std::unique_ptr<Router> router;
    FrameLoop frames;
    std::unique_ptr<AppContext> ctx;

    explicit BenchShell(Services& services) {
        host.resize(window_size());
        host.show();
        // A window paints only once it is exposed; a slow run (a profiler) would paint nothing.
        const QDeadlineTimer exposed(10000);
        while (!(host.windowHandle() && host.windowHandle()->isExposed()) && !exposed.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        router = std::make_unique<Router>(&host);
        ctx = std::make_unique<AppContext>(AppContext{services, *router, frames});
        router->set_context(ctx.get());
    }
};

// Runs the benchmarks the command line asks for; `fixture` is made on first use and must go
// before the application object, as every widget must.
template <typename Fixture>
int run_benchmarks(int argc, char** argv, std::unique_ptr<Fixture>& fixture) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture.reset();
    return 0;
}

}  // namespace bodro::bench
