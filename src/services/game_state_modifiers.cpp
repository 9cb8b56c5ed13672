/*
 * Turns staff, finished research, difficulty, unlocks and rivals into the bonuses, discounts and
 * factors of the running game. Nothing is cached: the queries walk the lists afresh, so a hire or
 * a finished technology counts at the next call. Staff effects come from staff_sum and research
 * effects from done_effect_sum; the modifiers combine them and clamp where a limit applies. Only
 * the two unlock methods and recompute_market_shares change state, and only the last emits a
 * signal.
 */
#include <algorithm>

#include "core/econ.h"
#include "services/game_state.h"

namespace bodro {

namespace {
bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Sum over staff of per_skill x skill x effectiveness for one role; people without a role count for nothing.
double staff_sum(const std::vector<EmployeePtr>& staff, Role role, double per_skill) {
    double sum = 0.0;
    for (const EmployeePtr& person : staff)
        if (person->role_data && person->role_data->role == role)
            sum += per_skill * person->skill * person->effectiveness();
    return sum;
}
}  // namespace

// --- unlocks ---

bool GameState::location_is_open(const std::string& id) const {
    // An unknown id gives a null point, which reads as closed.
    const LocationPtr point = location(id);
    return point && point->unlocked;
}

bool GameState::is_machine_type_unlocked(const std::string& type_id) const {
    return contains(unlocked_machine_types, type_id);
}

void GameState::unlock_machine_type(const std::string& type_id) {
    if (!contains(unlocked_machine_types, type_id)) unlocked_machine_types.push_back(type_id);
}

// Adds the drink to the machines owned now. A repeated unlock returns early and leaves their menus
// alone; effective_menu covers a machine that lacks the drink.
void GameState::unlock_drink(const std::string& drink_id) {
    if (contains(unlocked_drinks, drink_id)) return;
    unlocked_drinks.push_back(drink_id);
    for (const MachinePtr& machine : machines)
        if (!contains(machine->menu, drink_id)) machine->menu.push_back(drink_id);
}

// Works on a copy: the machine's own drinks keep their order and missing unlocked ones follow, so
// {a} with {b, a} unlocked gives {a, b}. The default menu is used only when both lists are empty.
std::vector<std::string> GameState::effective_menu(const VMMachine& machine) const {
    std::vector<std::string> menu = machine.menu;
    for (const std::string& drink : unlocked_drinks)
        if (!contains(menu, drink)) menu.push_back(drink);
    if (menu.empty()) menu = Econ::DEFAULT_MENU;
    return menu;
}

// --- research lookups ---

ResearchPtr GameState::research_by_id(const std::string& tech_id) const {
    for (const ResearchPtr& node : research)
        if (node->data && node->data->id == tech_id) return node;
    return nullptr;
}

bool GameState::is_researched(const std::string& tech_id) const {
    const ResearchPtr node = research_by_id(tech_id);
    return node && node->is_done();
}

// Fractions add up rather than compound: 0.10 and 0.05 give 0.15.
double GameState::done_effect_sum(Effect effect) const {
    double sum = 0.0;
    for (const ResearchPtr& node : research)
        if (node->is_done() && node->data && node->data->effect == effect) sum += node->data->value_fraction();
    return sum;
}

// --- modifiers ---

double GameState::demand_bonus() const {
    return staff_sum(employees, Role::MARKETER, 0.03) + staff_sum(employees, Role::MANAGER, 0.01) +
           done_effect_sum(Effect::DEMAND_BONUS);
}

// Capped so that at least 40% of a cost remains: 0.10 from managers plus 0.55 from research gives
// 0.6, not 0.65.
double GameState::cost_reduction() const {
    return std::clamp(staff_sum(employees, Role::MANAGER, 0.02) + done_effect_sum(Effect::COST_REDUCTION), 0.0, 0.6);
}

double GameState::margin_bonus() const { return done_effect_sum(Effect::MARGIN_BONUS); }

double GameState::repair_discount() const {
    // Tied to the technology's id, so it comes on top of any repair effect summed below.
    const double energy = is_researched("energy_machine") ? 0.15 : 0.0;
    return std::clamp(energy + done_effect_sum(Effect::REPAIR_DISCOUNT), 0.0, 0.8);
}

double GameState::restock_discount() const {
    return std::clamp(done_effect_sum(Effect::RESTOCK_DISCOUNT), 0.0, 0.8);
}

// --- difficulty: 0 easy, 1 normal, 2 hard; anything else plays as normal ---

double GameState::difficulty_demand() const {
    switch (difficulty) {
        case 0: return 1.2;
        case 2: return 0.85;
        default: return 1.0;
    }
}

double GameState::difficulty_cost() const {
    switch (difficulty) {
        case 0: return 0.9;
        case 2: return 1.15;
        default: return 1.0;
    }
}

// new_game takes the opening money from here, so difficulty must be set before it runs.
double GameState::difficulty_start_money() const {
    switch (difficulty) {
        case 0: return Econ::START_MONEY * 2.0;
        case 2: return Econ::START_MONEY * 0.7;
        default: return Econ::START_MONEY;
    }
}

// --- market share ---

double GameState::player_strength() const {
    double strength = 0.0;
    for (const MachinePtr& machine : machines) {
        // Level 1 counts 1.0 and each further level 0.25: a premium machine at level 3 gives 1.5 +
        // 0.3 = 1.8.
        strength += 1.0 + (machine->level - 1) * 0.25;
        if (machine->data && machine->data->id == "premium") strength += 0.3;
    }
    return strength;
}

double GameState::rivals_strength() const {
    double strength = 0.0;
    for (const CompetitorPtr& rival : competitors) strength += rival->strength();
    return strength;
}

void GameState::recompute_market_shares() {
    const double total = player_strength() + rivals_strength();
    // Avoids dividing by zero; the old shares stay and no signal goes out.
    if (total <= 0.0) return;
    for (const CompetitorPtr& rival : competitors) rival->market_share = rival->strength() / total;
    // A directly connected handler must not recompute the shares, or it would recurse.
    emit machines_changed();
}

double GameState::competition_factor() const {
    const double player = player_strength();
    const double rivals = rivals_strength();
    // Without a machine the market is empty; there is nobody to lose customers to.
    if (player + rivals <= 0.0) return 1.0;
    const double rivals_share = std::clamp(rivals / (player + rivals), 0.0, 1.0);
    // Rivals take at most a fifth: strengths 3 against 1 give a share of 0.25 and a factor of
    // 0.95.
    return std::clamp(1.0 - 0.2 * rivals_share, 0.8, 1.0);
}

}  // namespace bodro
