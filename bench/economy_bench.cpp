// The simulation a running game pays for: one slot step and one day end of a big chain (100
// machines, 20 staff, a technology in research), and the save and load of that game with full
// histories. A slot step and a day end run inside a frame; the save follows every day end.
#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"

namespace {

using namespace bodro;

constexpr int PLENTY = 1000000000;

// Every machine working and so well stocked that a run never empties one: every step sells, as
// in a busy game.
void tend(GameState& game) {
    for (const MachinePtr& m : game.machines) {
        m->stock.fill(PLENTY);
        m->condition = 100.0;
        m->task = ServiceJob{};
    }
}

struct BigGame {
    QTemporaryDir dir;
    std::unique_ptr<Services> services;
    ResearchPtr studied;

    BigGame() {
        set_data_dir(dir.path());
        services = std::make_unique<Services>();
        shared_rng().seed(1);  // the same weather and events in every run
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
        // Full histories: the profit-and-loss list at its limit, a long bank record.
        for (int day = 0; day < 70; ++day) {
            tend(game);
            for (int slot = 0; slot < 4; ++slot) economy.advance_slot();
            keep_researching();
        }
        for (int i = 0; i < 60; ++i) {
            game.deposit_history.push_back(BankEntry{i + 1, 1000.0 * (i % 3 == 0 ? -1 : 1) * (i + 1)});
            game.loan_history.push_back(BankEntry{i + 1, 50000.0 * (i % 2 == 0 ? 1 : -1)});
        }
        game.money = 1e12;
        game.pause_ticks(true);
        tend(game);
    }

    // The technology stays in progress however many days a run plays.
    void keep_researching() {
        if (!studied) return;
        studied->state = VMResearch::IN_PROGRESS;
        studied->progress_hours = 0.0;
    }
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
    tend(game);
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
        tend(game);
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_game.reset();
    return 0;
}
