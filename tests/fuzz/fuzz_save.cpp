// Feeds arbitrary bytes as save.json through the whole load path, then plays on a little:
// one save and one day of slots on whatever the load put in memory. Besides the sanitizers,
// a state the game could not go on from (a non-finite amount, a condition out of range, a
// machine nobody can reach) stops the run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "core/econ.h"
#include "fuzz_support.h"
#include "services/services.h"

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_save: broken state after load: %s\n", what);
    std::abort();
}

bool finite(double value) { return std::isfinite(value); }
bool within(double value, double lo, double hi) { return finite(value) && value >= lo && value <= hi; }

void check_state(const bodro::GameState& g) {
    require(finite(g.money) && finite(g.accumulated_income) && finite(g.total_revenue), "wallet");
    require(finite(g.deposit) && finite(g.loan) && g.deposit >= 0 && g.loan >= 0, "bank");
    require(g.day >= 1 && g.slot >= 0 && g.slot < bodro::Econ::SLOT_COUNT, "calendar");
    require(g.pnl_history.size() <= 60, "profit-and-loss history length");
    for (const auto& e : g.pnl_history) require(finite(e.revenue) && finite(e.expense) && finite(e.profit), "pnl");

    std::set<std::string> ids;
    for (const auto& m : g.machines) {
        require(!m->id.empty() && ids.insert(m->id).second, "machine ids unique");
        require(within(m->condition, 0.0, 100.0), "machine condition");
        require(finite(m->price) && finite(m->total_revenue), "machine amounts");
        for (int portions : m->stock) require(portions >= 0, "machine stock");
        require(g.location_is_open(m->location_id), "machine at an open point");
    }
    ids.clear();
    for (const auto& e : g.employees) {
        require(!e->id.empty() && ids.insert(e->id).second, "employee ids unique");
        require(within(e->fatigue, 0.0, 100.0) && finite(e->salary()), "employee");
    }
    for (const auto& c : g.competitors)
        require(finite(c->capital) && within(c->market_share, 0.0, 1.0) && finite(c->strength()), "competitor");
    for (const auto& r : g.research) require(r->data && finite(r->progress_hours), "research");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bodro::fuzz::process();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bodro;
    fuzz::write_input("save.json", data, size);
    Services services;
    if (!services.save.load_game()) return 0;
    check_state(services.game);
    services.save.save_game();
    for (int i = 0; i < Econ::SLOT_COUNT; ++i) services.economy.advance_slot();
    check_state(services.game);
    return 0;
}
