/*
 * Carries out the player's purchases, sales, pricing, servicing and staffing on the shared
 * GameState. Actions paid in money go through pay before they touch the chain, so a refusal
 * returns with machines and staff unchanged. Changes to machines or staff are then announced
 * through machines_changed. The price functions used for charging are separate, so a quoted price
 * and the charge come from one formula.
 */
#include <algorithm>
#include <cmath>

#include "core/catalog.h"
#include "core/money.h"
#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

// Changes nothing, which lets buy_point use it as its gate. A NO_MONEY refusal carries the price
// that was needed.
ActionResult EconomyManager::check_buy_point(const std::string& location_id) const {
    const LocationPtr loc = game_.location(location_id);
    if (!loc || !loc->data) return ActionResult::refused(Refusal::UNKNOWN);
    // A machine standing at the point blocks the purchase even when the unlocked flag is clear, so
    // buying cannot add a second one there.
    if (loc->unlocked || !game_.machines_in(location_id).empty()) return ActionResult::refused(Refusal::TAKEN);
    if (!game_.can_afford(loc->data->price)) return ActionResult::refused(Refusal::NO_MONEY, loc->data->price);
    return ActionResult::done();
}

ActionResult EconomyManager::buy_point(const std::string& location_id) {
    if (const ActionResult check = check_buy_point(location_id); !check) return check;
    const LocationPtr loc = game_.location(location_id);
    // The check above has ruled out a missing location or missing data, so both are dereferenced
    // without another test.
    if (const ActionResult paid = pay(loc->data->price, MoneyCategory::PURCHASES); !paid) return paid;

    loc->unlocked = true;
    // The machine comes with the point, empty: it sells nothing until refilled.
    auto machine = std::make_shared<VMMachine>(game_.next_machine_id(), Catalog::machine_by_id(best_machine_type()),
                                               location_id);
    machine->stock = VMMachine::empty_stock();
    machine->price = Econ::REFERENCE_PRICE;
    machine->condition = 100.0;
    machine->level = 1;
    game_.machines.push_back(machine);

    const std::size_t count = game_.machines.size();
    // The new machine is already counted, so this matches a chain growing from one machine to two,
    // and not one growing from two to three.
    if (count == 2) game_.grant_achievement("first_machine");
    if (count >= 5) game_.grant_achievement("five_machines");
    game_.update_tasks("buy_point", 1.0);

    play_success();
    emit game_.machines_changed();
    return ActionResult::done();
}

ActionResult EconomyManager::sell_point(const std::string& location_id) {
    const LocationPtr loc = game_.location(location_id);
    if (!loc || !loc->data) return ActionResult::refused(Refusal::UNKNOWN);
    if (!loc->unlocked) return ActionResult::refused(Refusal::NOT_OWNED);
    auto& machines = game_.machines;
    // remove_if only moves the kept machines to the front, in order. With no match the list is
    // unchanged and the sale can still be refused.
    const auto first_removed = std::remove_if(machines.begin(), machines.end(),
                                              [&](const MachinePtr& m) { return m->location_id == location_id; });
    if (first_removed == machines.end()) return ActionResult::refused(Refusal::NOT_OWNED);
    // Jobs on the removed machines are dropped unpaid; nothing is refunded for machine or stock.
    machines.erase(first_removed, machines.end());

    loc->unlocked = false;
    // Half the point's price comes back: 5000 returns 2500, whatever the machine's level.
    game_.add_money(round_whole(loc->data->price * 0.5), MoneyCategory::POINT_SALES);
    play_click();
    emit game_.machines_changed();
    return ActionResult::done();
}

// The better type is tested first, so with both researched the answer is premium.
std::string EconomyManager::best_machine_type() const {
    if (game_.is_researched("premium_machine")) return "premium";
    if (game_.is_researched("energy_machine")) return "energy";
    return "basic";
}

// The cost grows linearly with the current level: at a machine price of 10000, leaving level 1
// costs 5000 and leaving level 3 costs 15000.
double EconomyManager::upgrade_cost(const VMMachine& machine) const {
    if (!machine.data) return 0.0;
    return round_whole(machine.data->price * 0.5 * machine.level);
}

ActionResult EconomyManager::upgrade_machine(const std::string& machine_id) {
    const MachinePtr m = game_.machine_by_id(machine_id);
    // A machine without a known type has no upgrade price; refuse rather than upgrade for free.
    if (!m || !m->data) return ActionResult::refused(Refusal::UNKNOWN);
    if (const ActionResult paid = pay(upgrade_cost(*m), MoneyCategory::PURCHASES); !paid) return paid;
    m->level += 1;
    emit game_.machines_changed();
    return ActionResult::done();
}

void EconomyManager::set_price(const std::string& machine_id, double new_price) {
    const MachinePtr m = game_.machine_by_id(machine_id);
    // NaN would pass through clamp unchanged, so non-finite prices are dropped here.
    if (!m || !std::isfinite(new_price)) return;
    // Clamping comes after rounding, so the stored price cannot be rounded past a limit.
    m->price = std::clamp(round_to_step(new_price, 0.1), Econ::MIN_PRICE, Econ::MAX_PRICE);
    emit game_.machines_changed();
}

// Caches by machine id, so a repeated call returns the first answer until the cache is dropped, as
// begin_day does through drop_estimates. An unknown location gives 0, which is cached too.
double EconomyManager::estimate_machine_profit(const VMMachine& machine) {
    if (const auto it = profit_cache_.find(machine.id); it != profit_cache_.end()) return it->second;

    double estimate = 0.0;
    const LocationPtr loc = game_.location(machine.location_id);
    if (loc && loc->data) {
        // The factors every machine shares are worked out once until the chain changes, so
        // estimating each machine of the chain stays linear in its length.
        if (!estimate_factors_) estimate_factors_ = current_factors();
        const DayEstimate day = day_estimate(machine, loc.get(), *estimate_factors_);
        // Revenue 900, ingredients 300 and rent 200 give 400; the result can be negative. Wages
        // and tax are not subtracted here.
        estimate = round_kopecks(day.revenue - day.ingredient_cost - loc->data->rent_per_day);
    }
    profit_cache_[machine.id] = estimate;
    return estimate;
}

double EconomyManager::refill_all_price() {
    const PriceMap& prices = daily_prices();
    const double discount = game_.restock_discount();
    double sum = 0.0;
    for (const MachinePtr& m : game_.machines) sum += m->refill_cost(prices, discount);
    // The service adds a tenth to the discounted refill costs: 100 and 250 come to 385.
    return round_whole(sum * 1.1);
}

double EconomyManager::repair_all_price() const {
    const double discount = game_.repair_discount();
    double sum = 0.0;
    // The discount is a fraction: a repair of 200 at 0.25 adds 150.
    for (const MachinePtr& m : game_.machines) sum += m->repair_cost() * (1.0 - discount);
    return round_whole(sum);
}

ActionResult EconomyManager::service_refill_all() {
    const double price = refill_all_price();
    // Written as a negated comparison so that NaN is refused along with zero.
    if (!(price > 0.0)) return ActionResult::refused(Refusal::NOTHING_TO_DO);
    if (const ActionResult paid = pay(price, MoneyCategory::REFILLS); !paid) return paid;
    const PriceMap& prices = daily_prices();
    const double discount = game_.restock_discount();
    // fill_stock returns its cost, which is ignored because the service price is already paid;
    // begin_day charges that return value instead.
    for (const MachinePtr& m : game_.machines) m->fill_stock(prices, discount);
    emit game_.machines_changed();
    play_success();
    return ActionResult::done();
}

ActionResult EconomyManager::service_repair_all() {
    const double price = repair_all_price();
    if (!(price > 0.0)) return ActionResult::refused(Refusal::NOTHING_TO_DO);
    if (const ActionResult paid = pay(price, MoneyCategory::REPAIRS); !paid) return paid;
    for (const MachinePtr& m : game_.machines) m->repair();
    emit game_.machines_changed();
    play_success();
    return ActionResult::done();
}

ActionResult EconomyManager::service_marketing_boost() {
    if (!game_.spend_coins(MARKETING_BOOST_COINS)) return ActionResult::refused(Refusal::NO_COINS, MARKETING_BOOST_COINS);
    // Lasts until end_day clears the flag, before the next day's event is rolled.
    game_.festival_active = true;
    play_success();
    return ActionResult::done();
}

// Three times the base wage plus three times the supplement for each skill point above the first:
// base 500, supplement 100 and skill 3 give 1500 + 600 = 2100.
double EconomyManager::hire_cost(Role role, int skill) const {
    const std::optional<EmployeeData> data = Catalog::role_by_enum(role);
    if (!data) return 0.0;
    return data->base_salary * 3.0 + data->salary_per_skill * (skill - 1) * 3.0;
}

ActionResult EconomyManager::hire_employee(Role role, int skill, const std::string& name) {
    const std::optional<EmployeeData> data = Catalog::role_by_enum(role);
    if (!data) return ActionResult::refused(Refusal::UNKNOWN);
    // A skill below 1 would price the hire below three base wages, down to a payout.
    if (skill < 1) return ActionResult::refused(Refusal::BAD_AMOUNT);
    if (const ActionResult paid = pay(hire_cost(role, skill), MoneyCategory::HIRING); !paid) return paid;

    auto taken = [this](const std::string& id) {
        return std::any_of(game_.employees.begin(), game_.employees.end(),
                           [&](const EmployeePtr& e) { return e->id == id; });
    };
    // Counting from the staff size alone could repeat an id after a dismissal: with e1 and e3
    // left, the count suggests e3, which is taken, so the new employee becomes e4.
    std::size_t number = game_.employees.size() + 1;
    while (taken("e" + std::to_string(number))) ++number;

    game_.employees.push_back(std::make_shared<VMEmployee>("e" + std::to_string(number), name, data, skill));
    play_success();
    emit game_.machines_changed();
    return ActionResult::done();
}

void EconomyManager::fire_employee(const std::string& employee_id) {
    auto& staff = game_.employees;
    const auto it = std::find_if(staff.begin(), staff.end(), [&](const EmployeePtr& e) { return e->id == employee_id; });
    // An unknown id removes nobody, yet the signal below is still sent.
    if (it != staff.end()) staff.erase(it);
    emit game_.machines_changed();
}

void EconomyManager::toggle_rest(const std::string& employee_id) {
    for (const EmployeePtr& e : game_.employees) {
        if (e->id == employee_id) {
            // end_day pays no wage to an employee who is resting.
            e->resting_today = !e->resting_today;
            emit game_.machines_changed();
            // Leaving right after the signal keeps the loop from continuing over a list that a
            // listener may have changed.
            return;
        }
    }
}

}  // namespace bodro
