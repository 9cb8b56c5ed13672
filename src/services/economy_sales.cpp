/*
 * Turns the state of the game into prices, demand and sales, slot by slot. advance_slot finishes
 * jobs, fixes the shared demand factors, lets each machine sell, then moves the clock and looks
 * for notices. A sale takes the smaller of demand and stock in whole cups, draws the ingredients
 * and books the income. Estimates use the same demand formula but leave out stock, breakdowns and
 * jobs. The shared factors are kept only while the machines are selling; at other times they are
 * worked out afresh.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/money.h"
#include "core/rng.h"
#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

const PriceMap& EconomyManager::daily_prices() {
    // The cache is keyed by the day alone, so a surge that starts or ends after the day's first
    // request does not alter that day's prices.
    if (price_cache_day_ == game_.day) return price_cache_;

    // Seeded by the day alone, so a day's fluctuations are the same on every device and request.
    Rng rng(static_cast<std::uint64_t>(static_cast<long long>(game_.day) * 7919 + 13));
    const double inflation = 1.0 + Econ::INFLATION_PER_DAY * game_.day;
    const double cost_factor = game_.difficulty_cost();
    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        // One draw per ingredient in index order; an extra or skipped draw would shift the prices
        // of those after it.
        const double r = rng.random();
        // A draw of 0.5 leaves the price alone, 0 takes off the whole PRICE_FLUCTUATION share and
        // values near 1 add almost all of it.
        const double fluctuation = 1.0 + (2.0 * r - 1.0) * Econ::PRICE_FLUCTUATION;
        const double surge = (i == COFFEE && game_.price_surge_days > 0) ? Econ::PRICE_SURGE_MULTIPLIER : 1.0;
        price_cache_[i] = Econ::INGREDIENT_BASE_PRICE[i] * inflation * fluctuation * surge * cost_factor;
    }
    price_cache_day_ = game_.day;
    return price_cache_;
}

MenuStats EconomyManager::menu_stats(const VMMachine& machine) {
    const std::vector<std::string> menu = game_.effective_menu(machine);
    const PriceMap& prices = daily_prices();

    double premium_sum = 0.0;
    std::array<double, INGREDIENT_COUNT> use_sum{};
    for (const std::string& id : menu) {
        const DrinkData* drink = Econ::drink(id);
        if (!drink) continue;  // unknown ids still count in n and so only lower the averages
        premium_sum += drink->premium;
        for (int i = 0; i < INGREDIENT_COUNT; ++i) use_sum[i] += drink->recipe[i];
    }

    MenuStats stats;
    // At least 1, so an empty menu does not divide by zero.
    stats.n = std::max<int>(1, static_cast<int>(menu.size()));
    stats.premium = premium_sum / stats.n;
    stats.cost = 0.0;
    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        stats.use[i] = use_sum[i] / stats.n;
        stats.cost += stats.use[i] * prices[i];
    }
    return stats;
}

namespace {

double price_factor_at(const VMMachine& machine, double demand_scale) {
    // The point's scale works on the exponent: at twice the reference price an exponent of 1.5
    // gives 0.5 to the power 1.5, about 0.35, before the clamp. At the reference price the power
    // is 1 whatever the scale.
    const double elasticity = Econ::PRICE_ELASTICITY * demand_scale;
    const double ratio = Econ::REFERENCE_PRICE / std::max(machine.price, Econ::MIN_PRICE);
    return std::clamp(std::pow(ratio, elasticity), Econ::PRICE_FACTOR_MIN, Econ::PRICE_FACTOR_MAX);
}

}  // namespace

double EconomyManager::price_factor(const VMMachine& machine) const {
    const LocationPtr loc = game_.location(machine.location_id);
    return price_factor_at(machine, (loc && loc->data) ? loc->data->demand_scale : 1.0);
}

void EconomyManager::refresh_point_index() {
    const std::vector<LocationPtr>& points = game_.locations;
    // Compares the pointers in order, not the records' contents, so the index is rebuilt only when
    // the list itself changes.
    if (point_index_of_ == points) return;
    // The index holds the records it points into, so its keys stay valid.
    point_index_of_ = points;
    point_index_.clear();
    for (const LocationPtr& loc : points)
        if (loc && loc->data) point_index_.emplace(loc->data->id, loc.get());  // the first of a doubled id wins
}

const VMLocation* EconomyManager::point_of(const std::string& location_id) const {
    const auto found = point_index_.find(location_id);
    return found == point_index_.end() ? nullptr : found->second;
}

// The returned reference is overwritten by the next machine with another menu. Callers must clear
// slot_menu_ when prices or unlocked drinks may have changed, as the menu alone is compared.
const MenuStats& EconomyManager::slot_menu_stats(const VMMachine& machine) {
    // The stats depend on the menu, the unlocked drinks and the day's prices; only the menu
    // differs between machines of one slot.
    if (!slot_menu_ || *slot_menu_ != machine.menu) {
        slot_menu_stats_ = menu_stats(machine);
        slot_menu_ = machine.menu;
    }
    return slot_menu_stats_;
}

EconomyManager::SlotFactors EconomyManager::slot_factors() const {
    // Clamped to the table, so an out-of-range weather value cannot index past it.
    const int weather = std::clamp(game_.weather, 0, static_cast<int>(Econ::WEATHER_FACTOR.size()) - 1);
    SlotFactors f;
    f.weather = Econ::WEATHER_FACTOR[weather];
    f.season = Econ::SEASON_FACTOR[Econ::season_for(game_.day)];
    f.marketing = 1.0 + game_.demand_bonus();
    f.competition = game_.competition_factor();
    f.festival = game_.festival_active ? 1.0 + Econ::FESTIVAL_BOOST : 1.0;
    f.difficulty = game_.difficulty_demand();
    return f;
}

EconomyManager::SlotFactors EconomyManager::current_factors() const {
    return slot_factors_ ? *slot_factors_ : slot_factors();
}

double EconomyManager::slot_demand(const VMMachine& machine, int slot) {
    const LocationPtr loc = game_.location(machine.location_id);
    return demand_of(machine, loc.get(), slot, menu_stats(machine), current_factors());
}

double EconomyManager::demand_of(const VMMachine& machine, const VMLocation* loc, int slot, const MenuStats& stats,
                                 const SlotFactors& factors) {
    if (!loc || !loc->data) return 0.0;
    if (slot < 0 || slot >= Econ::SLOT_COUNT) return 0.0;

    const double traffic = loc->data->base_traffic;
    const double share = Econ::SLOT_SHARE[slot];
    // Wear 40 leaves 0.8 of the demand and wear 100 still leaves half.
    const double wear = 1.0 - machine.wear() / 200.0;
    const double price = price_factor_at(machine, loc->data->demand_scale);
    // Only a premium above 1 raises demand; a lower one is not punished here.
    const double menu = 1.0 + std::max(0.0, stats.premium - 1.0) * Econ::MENU_ATTRACTION_BONUS;

    return traffic * share * factors.weather * factors.season * factors.marketing * factors.competition * wear *
           price * menu * factors.festival * factors.difficulty;
}

DayEstimate EconomyManager::day_estimate(const VMMachine& machine, const VMLocation* loc, const SlotFactors& factors) {
    const MenuStats stats = menu_stats(machine);
    DayEstimate day;
    // Fractional cups, summed without rounding, while a real sale drops the fraction in each slot.
    for (int slot = 0; slot < Econ::SLOT_COUNT; ++slot) day.cups += demand_of(machine, loc, slot, stats, factors);
    // 40 cups at a price of 100 with an average premium of 1.2 make 4800.
    day.revenue = day.cups * machine.price * stats.premium;
    day.ingredient_cost = day.cups * stats.cost;
    return day;
}

DayEstimate EconomyManager::machine_day_estimate(const VMMachine& machine) {
    const LocationPtr loc = game_.location(machine.location_id);
    return day_estimate(machine, loc.get(), current_factors());
}

double EconomyManager::estimate_daily_revenue() {
    // The shared factors once for the whole chain, not once per machine and slot.
    const SlotFactors factors = current_factors();
    double total = 0.0;
    for (const MachinePtr& m : game_.machines) {
        const LocationPtr loc = game_.location(m->location_id);
        total += day_estimate(*m, loc.get(), factors).revenue;
    }
    return total;
}

void EconomyManager::advance_slot() {
    // Jobs first: a machine whose job ends now already sells in this slot.
    advance_jobs();
    const int slot = game_.slot;
    // Copy: a sale can grant an achievement whose listeners might change the list.
    const std::vector<MachinePtr> machines = game_.machines;
    // A sale changes nothing the shared factors depend on (staff, research, machines, rivals,
    // weather), so they hold for the whole slot.
    slot_factors_ = slot_factors();
    refresh_point_index();
    for (const MachinePtr& m : machines) sell_slot(*m, slot);
    // Dropped before end_day can run, so nothing after the sales reads the factors or stats of the
    // finished slot.
    slot_factors_.reset();
    slot_menu_.reset();

    game_.slot += 1;
    if (game_.slot >= Econ::SLOT_COUNT) {
        game_.slot = 0;
        end_day();
    }
    watch_for_notices();
}

double EconomyManager::servings_in_stock(const VMMachine& machine, const MenuStats& stats) {
    // The scarcest ingredient decides: stocks of 100 and 45 at 10 and 6 per cup allow 10 and 7
    // cups, so 7.
    double servings = std::numeric_limits<double>::infinity();
    for (int i = 0; i < INGREDIENT_COUNT; ++i)
        if (stats.use[i] > 0.0) servings = std::min(servings, std::floor(machine.stock[i] / stats.use[i]));
    return servings;
}

void EconomyManager::sell_slot(VMMachine& machine, int slot) {
    if (machine.is_broken() || machine.is_busy()) return;

    const MenuStats stats = slot_factors_ ? slot_menu_stats(machine) : menu_stats(machine);
    // Holds the point alive while loc refers to it; inside a slot point_index_of_ does that.
    const LocationPtr outside = slot_factors_ ? nullptr : game_.location(machine.location_id);
    const VMLocation* loc = slot_factors_ ? point_of(machine.location_id) : outside.get();
    const double demand = demand_of(machine, loc, slot, stats, current_factors());

    const double servings = std::min(demand, servings_in_stock(machine, stats));
    // Demand of 3.7 sells 3 cups; the 0.7 is not carried to the next slot.
    const long long cups = std::max(0LL, static_cast<long long>(std::floor(servings)));
    if (cups == 0) return;

    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        if (stats.use[i] > 0.0) {
            // Rounded up once for the whole sale, not per cup: 3 cups at 7.5 use 23, not 24.
            const int used = static_cast<int>(std::ceil(stats.use[i] * static_cast<double>(cups)));
            machine.stock[i] = std::max(0, machine.stock[i] - used);
        }
    }

    double revenue = static_cast<double>(cups) * machine.price * stats.premium;
    if (game_.rewarded_income_boost) revenue *= 2.0;
    revenue = round_kopecks(revenue);

    // The totals first: the books' signal reaches screens that show them.
    machine.total_served += cups;
    machine.total_revenue += revenue;
    game_.total_revenue += revenue;
    game_.add_uncollected(revenue, MoneyCategory::SALES);
    day_revenue_ += revenue;
    // Valued at today's prices, whatever the refill that filled the stock cost.
    day_ingredient_cost_ += static_cast<double>(cups) * stats.cost;

    game_.update_tasks("sell_cups", static_cast<double>(cups));
    game_.grant_achievement("first_sale");
}

}  // namespace bodro
