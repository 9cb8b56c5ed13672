/*
 * Plays one slot for the simulated player, calling the economy's operations in a fixed order from
 * collecting income to upgrading machines. The steps share one purse, so an earlier step has first
 * claim on the money. Repairs and refills need just their own cost, while points, research, hires
 * and upgrades must also leave reserve() in hand. Between calls the player remembers the day it
 * last set prices.
 */
#include "programs/sim/greedy_player.h"

#include <algorithm>
#include <limits>

#include "core/catalog.h"
#include "services/services.h"

namespace bodro::sim {
namespace {

constexpr double REFILL_BELOW = 0.35;     // refill when a used ingredient falls below this share
constexpr double REPAIR_BELOW = 70.0;     // repair below this condition
constexpr double REST_FATIGUE = 75.0;

bool needs_refill(const VMMachine& m, const MenuStats& stats) {
    // Ingredients the menu does not use are skipped. With a capacity of 100, a used one at 30 asks
    // for a refill and one at 40 does not.
    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        if (stats.use[i] > 0 && m.stock[i] < m.capacity() * REFILL_BELOW) return true;
    }
    return false;
}

}  // namespace

void GreedyPlayer::act() {
    GameState& g = s_.game;
    if (g.accumulated_income > 0) g.collect_income();
    service_machines();
    set_prices();
    expand();
    research();
    staff();
    upgrade();
}

// Money kept back for rent, wages and the next refills.
double GreedyPlayer::reserve() const {
    // Two machines and wages of 1000 in total give 15000 + 18000 + 3000 = 36000.
    const GameState& g = s_.game;
    double wages = 0;
    for (const auto& e : g.employees) wages += e->salary();
    return 15000.0 + 9000.0 * g.machines.size() + 3 * wages;
}

void GreedyPlayer::service_machines() {
    GameState& g = s_.game;
    EconomyManager& e = s_.economy;
    for (const auto& m : g.machines) {
        if (m->is_busy()) continue;
        double repair = m->repair_cost() * (1.0 - g.repair_discount());
        // A machine gets at most one job per pass. One too dear to repair falls through to the
        // refill test, unless it is broken.
        if (m->condition < REPAIR_BELOW && g.money >= repair) {
            e.start_repair(m->id);
        } else if (!m->is_broken() && needs_refill(*m, e.menu_stats(*m))) {
            if (g.money >= m->refill_cost(e.daily_prices(), g.restock_discount())) e.start_refill(m->id);
        }
    }
}

// The price per cup with the best expected margin: demand falls with the price, clamped below.
double GreedyPlayer::best_price(const VMMachine& machine) {
    EconomyManager& e = s_.economy;
    MenuStats stats = e.menu_stats(machine);
    VMMachine probe = machine;
    double best = machine.price;
    // Minus infinity lets the first trial price win even at a loss, and a tie keeps the lower
    // price. Factor 0.5, price 100, premium 1.2 and cost 40 give 0.5 * (120 - 40) = 40.
    double best_margin = -std::numeric_limits<double>::infinity();
    for (double p = Econ::MIN_PRICE; p <= Econ::MAX_PRICE; p += 5.0) {
        probe.price = p;
        double margin = e.price_factor(probe) * (p * stats.premium - stats.cost);
        if (margin > best_margin) {
            best_margin = margin;
            best = p;
        }
    }
    return best;
}

void GreedyPlayer::set_prices() {
    GameState& g = s_.game;
    if (priced_day_ == g.day) return;
    priced_day_ = g.day;
    for (const auto& m : g.machines) {
        double p = best_price(*m);
        if (p != m->price) s_.economy.set_price(m->id, p);
    }
}

// Buys the free point with the most traffic per rouble that leaves the reserve untouched.
void GreedyPlayer::expand() {
    GameState& g = s_.game;
    LocationPtr best;
    double best_score = 0;
    for (const auto& loc : g.locations) {
        if (loc->unlocked || !loc->data || !g.machines_in(loc->data->id).empty()) continue;
        // The extra 9000 is what reserve() adds per machine. With no machines or staff, a point
        // costing 20000 needs 44000 in hand.
        if (g.money - loc->data->price < reserve() + 9000.0) continue;
        // Thirty days of rent count as price: traffic 120, price 30000 and rent 1000 score 120 /
        // 60000 = 0.002.
        double score = loc->data->base_traffic / (loc->data->price + 30.0 * loc->data->rent_per_day);
        if (score > best_score) {
            best_score = score;
            best = loc;
        }
    }
    if (best) s_.economy.buy_point(best->data->id);
}

// One research at a time (only the first in progress gains hours), the cheapest first.
void GreedyPlayer::research() {
    GameState& g = s_.game;
    for (const auto& node : g.research) {
        if (node->state == VMResearch::IN_PROGRESS) return;
    }
    ResearchPtr cheapest;
    for (const auto& node : g.research) {
        if (!node->data || !s_.economy.can_start_research(node->data->id)) continue;
        if (!cheapest || node->data->cost < cheapest->data->cost) cheapest = node;
    }
    if (cheapest && g.money - cheapest->data->cost >= reserve()) s_.economy.start_research(cheapest->data->id);
}

void GreedyPlayer::staff() {
    GameState& g = s_.game;
    auto count = [&](Role role) {
        return std::count_if(g.employees.begin(), g.employees.end(), [&](const EmployeePtr& e) {
            return e->role_data && e->role_data->role == role;
        });
    };
    struct Want {
        Role role;
        std::size_t min_machines;
        long per_machines;  // one person per this many machines
    };
    const Want wants[] = {{Role::MARKETER, 3, 4}, {Role::TECHNICIAN, 5, 6}};
    for (const Want& w : wants) {
        if (g.machines.size() < w.min_machines) continue;
        // Whole division plus one: 3 machines want 1 marketer, 4 want 2 and 8 want 3. A pass hires
        // at most one person per role.
        long wanted = static_cast<long>(g.machines.size()) / w.per_machines + 1;
        if (count(w.role) >= wanted) continue;
        const int skill = 2;
        if (g.money - s_.economy.hire_cost(w.role, skill) >= reserve() + 20000.0) {
            s_.economy.hire_employee(w.role, skill, "Сотрудник " + std::to_string(g.employees.size() + 1));
        }
    }
    for (const auto& e : g.employees) {
        // The call is a toggle, so an employee already resting must be skipped.
        if (!e->resting_today && e->fatigue >= REST_FATIGUE) s_.economy.toggle_rest(e->id);
    }
}

void GreedyPlayer::upgrade() {
    GameState& g = s_.game;
    // An empty list would make min_element return end(), which must not be dereferenced.
    if (g.machines.empty()) return;
    auto lowest = std::min_element(g.machines.begin(), g.machines.end(),
                                   [](const MachinePtr& a, const MachinePtr& b) { return a->level < b->level; });
    double cost = s_.economy.upgrade_cost(**lowest);
    // While the lowest machine is busy, no other is upgraded in its place.
    if (!(*lowest)->is_busy() && g.money - cost >= reserve() + 250000.0) s_.economy.upgrade_machine((*lowest)->id);
}

}  // namespace bodro::sim
