// The simulation a running game pays for: one slot step and one day end of a big chain (100
// machines, 20 staff, a technology in research), and the save and load of that game with full
// histories. A slot step and a day end run inside a frame; the save follows every day end.
#include <memory>

#include "bench_support.h"

namespace {

using namespace bodro;
using namespace bodro::bench;

struct BigGame : BenchGame {
    ResearchPtr studied;

    BigGame() {
        GameState& game = services->game;
        // Full histories: the profit-and-loss list at its limit, a long bank record.
        studied = build_big_chain(*services, 70);
        for (int i = 0; i < 60; ++i) {
            game.deposit_history.push_back(BankEntry{i + 1, 1000.0 * (i % 3 == 0 ? -1 : 1) * (i + 1)});
            game.loan_history.push_back(BankEntry{i + 1, 50000.0 * (i % 2 == 0 ? 1 : -1)});
        }
        game.pause_ticks(true);
        tend_machines(game);
    }

    void keep_researching() { bench::keep_researching(studied); }
};

std::unique_ptr<BigGame> g_game;

BigGame& big_game() {
    if (!g_game) g_game = std::make_unique<BigGame>();
    return *g_game;
}

// A step inside the day (not the last slot, whose step also ends the day).
void BM_SlotStep(benchmark::State& state) {
    BigGame& g = big_game();
    GameState& game = g.services->game;
    tend_machines(game);
    long long served = 0;
    for (const MachinePtr& m : game.machines) served -= m->total_served;
    for (auto _ : state) {
        game.slot = 0;
        g.services->economy.advance_slot();
    }
    for (const MachinePtr& m : game.machines) served += m->total_served;
    state.counters["machines"] = static_cast<double>(game.machines.size());
    state.counters["cups_per_step"] = static_cast<double>(served) / static_cast<double>(state.iterations());
}

// The day's end without its save to disk, which is measured on its own below.
void BM_DayEnd(benchmark::State& state) {
    BigGame& g = big_game();
    GameState& game = g.services->game;
    g.services->save.set_enabled(false);
    for (auto _ : state) {
        g.services->economy.end_day();
        state.PauseTiming();
        g.keep_researching();
        game.money = 1e12;
        tend_machines(game);
        for (const EmployeePtr& e : game.employees) e->resting_today = false;
        state.ResumeTiming();
    }
    g.services->save.set_enabled(true);
    state.counters["machines"] = static_cast<double>(game.machines.size());
    state.counters["staff"] = static_cast<double>(game.employees.size());
}

void BM_SaveGame(benchmark::State& state) {
    BigGame& g = big_game();
    for (auto _ : state) g.services->save.save_game();
}

void BM_LoadGame(benchmark::State& state) {
    BigGame& g = big_game();
    g.services->save.save_game();
    for (auto _ : state) {
        if (!g.services->save.load_game()) {
            state.SkipWithError("load_game failed");
            break;
        }
    }
}

BENCHMARK(BM_SlotStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return run_benchmarks(argc, argv, g_game);
}
