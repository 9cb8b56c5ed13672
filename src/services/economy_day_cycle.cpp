#include <algorithm>
#include <cmath>

#include "core/catalog.h"
#include "core/money.h"
#include "core/rng.h"
#include "services/economy_manager.h"
#include "services/game_state.h"
#include "services/save_manager.h"

namespace bodro {

namespace {
constexpr std::size_t PNL_HISTORY_LIMIT = 60;
constexpr double RICH_MONEY = 1000000.0;
constexpr double NIGHT_REPAIR_POINTS = 15.0;
constexpr double MIN_OFFLINE_SECONDS = 3.0;
}  // namespace

void EconomyManager::spend_expense(double amount, MoneyCategory category) {
    game_.charge(amount, category);
    day_expense_ += round_kopecks(amount);
}

void EconomyManager::begin_day() {
    day_revenue_ = 0.0;
    day_expense_ = 0.0;
    day_ingredient_cost_ = 0.0;
    // The price cache is keyed by day number only; a new game or a load can land on a day
    // already cached from another game, with another difficulty or surge.
    price_cache_day_ = -1;

    game_.generate_tasks();

    for (const LocationPtr& loc : game_.locations) {
        if (!loc || !loc->data) continue;
        if (!game_.machines_in(loc->data->id).empty()) spend_expense(loc->data->rent_per_day, MoneyCategory::RENT);
    }

    if (game_.has_auto_restock()) {
        const PriceMap& prices = daily_prices();
        const double discount = game_.restock_discount();
        const std::vector<MachinePtr> machines = game_.machines;
        for (const MachinePtr& m : machines) spend_expense(m->fill_stock(prices, discount), MoneyCategory::REFILLS);
    }

    if (game_.price_surge_days > 0) game_.price_surge_days -= 1;
    // Estimates asked for during the day end (the rivals' shares announce a change of machines)
    // were worked out from the day that ended; from here on the new day's weather, event and
    // prices are in force.
    drop_estimates();
}

void EconomyManager::end_day() {
    // 1. Wages, then each member's own fatigue step. Expenses announce money_changed, so walk
    // copies of the lists: a listener must not be able to pull records out from under the loop.
    const std::vector<EmployeePtr> staff = game_.employees;
    for (const EmployeePtr& e : staff) {
        if (!e->resting_today) spend_expense(e->salary(), MoneyCategory::WAGES);
        e->end_day();
    }
    // 2-3. Tax on the day's profit before tax.
    const double profit = day_revenue_ - day_expense_;
    if (profit > 0.0) spend_expense(Econ::tax(profit), MoneyCategory::TAX);
    // 4-5. Wear, then the nightly repair.
    for (const MachinePtr& m : game_.machines) m->apply_daily_wear();
    if (game_.has_auto_repair()) {
        for (const MachinePtr& m : game_.machines) m->condition = std::min(100.0, m->condition + NIGHT_REPAIR_POINTS);
    }
    // 6. Bank.
    bank_interest();
    // 7. The day's entry.
    game_.pnl_history.push_back(
        PnlEntry{game_.day, round_kopecks(day_revenue_), round_kopecks(day_expense_), round_kopecks(profit)});
    if (game_.pnl_history.size() > PNL_HISTORY_LIMIT) {
        game_.pnl_history.erase(game_.pnl_history.begin(),
                                game_.pnl_history.end() - static_cast<std::ptrdiff_t>(PNL_HISTORY_LIMIT));
    }
    // 8-9. Research, rivals and shares.
    advance_research();
    advance_competitors();
    // The day's amounts by category close here; the next day's event and start are the next day's.
    game_.finances.close_day(game_.day, game_.money);
    // 10-12. The next day's conditions: festival cleared before the event may set it again.
    game_.festival_active = false;
    game_.weather = roll_weather();
    roll_event();
    // 13. The calendar.
    game_.day += 1;
    game_.slot = 0;
    game_.rewarded_income_boost = false;
    game_.days_since_interstitial += 1;
    // 14-16.
    check_achievements();
    begin_day();
    // The record is made here; the disk write must not hold up the frame.
    if (save_) save_->save_game_later();
    // 17.
    emit game_.day_changed(game_.day);
    emit game_.level_changed(game_.level());
    emit game_.research_changed();
}

int EconomyManager::roll_weather() {
    // The season of the day that is ending biases the next day's weather.
    const int season = Econ::season_for(game_.day);
    int weather = static_cast<int>(shared_rng().next_u32() % 3);
    if (season == 2 && shared_rng().random() < 0.4) weather = Econ::RAIN;
    else if (season == 3 && shared_rng().random() < 0.4) weather = Econ::SNOW;
    return weather;
}

void EconomyManager::check_achievements() {
    if (game_.money >= RICH_MONEY) game_.grant_achievement("rich");
    const bool in_center = std::any_of(game_.machines.begin(), game_.machines.end(), [this](const MachinePtr& m) {
        const LocationPtr loc = game_.location(m->location_id);
        return loc && loc->data && loc->data->district == "Центр";
    });
    if (in_center) game_.grant_achievement("reach_center");
}

void EconomyManager::apply_offline_progress() { settle_time_away(unix_now() - game_.last_ts); }

void EconomyManager::settle_time_away(double seconds) {
    const double now = unix_now();
    const double elapsed = std::min(seconds, Econ::MAX_OFFLINE_SECONDS);
    // Also covers a clock that went backwards and an unreadable stored time.
    if (!(elapsed > MIN_OFFLINE_SECONDS)) {
        game_.last_ts = now;
        return;
    }
    const double days = elapsed / Econ::DAY_SECONDS;
    const double earned = round_kopecks(estimate_daily_revenue() * days * Econ::OFFLINE_EFFICIENCY);
    game_.add_uncollected(earned, MoneyCategory::TIME_AWAY);
    game_.total_revenue += earned;
    game_.day += static_cast<int>(std::floor(days));
    game_.last_ts = now;
    emit game_.day_changed(game_.day);
}

DayReport EconomyManager::day_report() const {
    return DayReport{round_kopecks(day_revenue_), round_kopecks(day_expense_), round_kopecks(day_ingredient_cost_),
                     round_kopecks(day_revenue_ - day_expense_)};
}

}  // namespace bodro
