#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QObject>

#include "core/econ.h"
#include "core/events.h"
#include "core/finance_ledger.h"
#include "core/static_records.h"
#include "core/vm_location.h"
#include "core/vm_machine.h"
#include "core/vm_research.h"
#include "services/action_result.h"

namespace bodro {

class GameState;
class SaveManager;
class SoundManager;

// Average drink of a machine's menu at the day's prices.
struct MenuStats {
    double premium = 1.0;
    double cost = 0.0;
    std::array<double, INGREDIENT_COUNT> use{};
    int n = 1;
};

// A machine's expected day at its current price, stock aside: the demand of every slot.
struct DayEstimate {
    double cups = 0.0;
    double revenue = 0.0;
    double ingredient_cost = 0.0;
};

// Running totals of the current day, rounded to kopecks.
struct DayReport {
    double revenue = 0.0;
    double expense = 0.0;
    double ingredient_cost = 0.0;
    double profit = 0.0;
};

// Simulates the economy: prices, demand and sales per slot, service jobs, the player's actions,
// research, the bank, events, competitors and the day cycle. Sources are split by subject:
// economy_sales.cpp, economy_jobs.cpp, economy_actions.cpp, economy_research.cpp, economy_bank.cpp,
// economy_events.cpp, economy_day_cycle.cpp. The player's actions check everything first and
// either carry the action out or refuse it with its reason, changing nothing.
class EconomyManager : public QObject {
    Q_OBJECT

public:
    static constexpr double RESEARCH_HOURS_PER_DAY = 2.0;
    static constexpr int MARKETING_BOOST_COINS = 200;
    static constexpr int FINISH_RESEARCH_COINS = 500;

    explicit EconomyManager(GameState& game, QObject* parent = nullptr);
    void attach(SaveManager* save, SoundManager* sound);

    // --- prices, demand, sales ---
    const PriceMap& daily_prices();
    MenuStats menu_stats(const VMMachine& machine);
    // Whole servings the machine's stock holds for its menu (the sale's limit besides demand).
    static double servings_in_stock(const VMMachine& machine, const MenuStats& stats);
    // Not one cup can be made from what is left: a sale would sell nothing.
    bool sells_nothing(const VMMachine& machine) { return servings_in_stock(machine, menu_stats(machine)) < 1.0; }
    double price_factor(const VMMachine& machine) const;
    double slot_demand(const VMMachine& machine, int slot);
    double estimate_daily_revenue();
    DayEstimate machine_day_estimate(const VMMachine& machine);
    void advance_slot();

    // --- refill and repair jobs ---
    ActionResult start_refill(const std::string& machine_id);
    ActionResult start_repair(const std::string& machine_id);
    double work_speed() const;
    static double repair_duration(const VMMachine& machine);

    // --- purchases, services, staff ---
    // What buy_point would answer now, without buying.
    ActionResult check_buy_point(const std::string& location_id) const;
    ActionResult buy_point(const std::string& location_id);
    ActionResult sell_point(const std::string& location_id);
    std::string best_machine_type() const;
    double upgrade_cost(const VMMachine& machine) const;
    ActionResult upgrade_machine(const std::string& machine_id);
    void set_price(const std::string& machine_id, double new_price);
    double estimate_machine_profit(const VMMachine& machine);
    double refill_all_price();
    double repair_all_price() const;
    ActionResult service_refill_all();
    ActionResult service_repair_all();
    ActionResult service_marketing_boost();
    double hire_cost(Role role, int skill) const;
    ActionResult hire_employee(Role role, int skill, const std::string& name);
    void fire_employee(const std::string& employee_id);
    void toggle_rest(const std::string& employee_id);

    // --- research ---
    ActionResult can_start_research(const std::string& tech_id) const;
    ActionResult start_research(const std::string& tech_id);
    void boost_research(double hours);
    ActionResult service_finish_research();
    void advance_research();
    void finish_research(VMResearch& node);

    // --- the bank: the deposit and the loan, each with its history of the newest operations ---
    static constexpr std::size_t BANK_HISTORY_MAX = 25;
    ActionResult deposit(double amount);
    ActionResult withdraw_deposit();
    ActionResult take_loan(double amount);
    // Repays `amount`, or the whole loan when it is smaller; never part of `amount`.
    ActionResult repay_loan(double amount);
    // The day end's interest: +0.1 % on the deposit, 0.2 % on the loan.
    void bank_interest();

    // --- events and competitors ---
    void roll_event();
    void apply_event(const EventRecord& event);
    void damage_random_machine(double damage);
    void cancel_active_event();
    void advance_competitors();

    // --- notices ---
    // Broken, or unable to make one cup from its stock: the machine earns nothing.
    bool is_stopped(const VMMachine& machine) { return machine.is_broken() || sells_nothing(machine); }
    int stopped_count();
    // A game was started or loaded: what is stopped now was so before and is not news.
    void forget_watched_machines();

    // --- day cycle ---
    void begin_day();
    void end_day();
    void spend_expense(double amount, MoneyCategory category);
    int roll_weather();
    void check_achievements();
    void apply_offline_progress();
    // The same settlement for `seconds` of absence measured by the caller (a frozen process).
    void settle_time_away(double seconds);
    DayReport day_report() const;

    double day_revenue_ = 0.0;
    double day_expense_ = 0.0;
    double day_ingredient_cost_ = 0.0;

private:
    void advance_jobs();
    void complete_job(VMMachine& machine);
    void sell_slot(VMMachine& machine, int slot);
    // After a slot: says once when machines stop and when money falls below zero.
    void watch_for_notices();
    void notice_stopped(const std::vector<MachinePtr>& stopped);
    void forget_sold_machines();
    std::unordered_map<std::string, bool> working_;
    bool money_was_negative_ = false;

    // The factors of a slot's demand that are the same for every machine and that no sale
    // changes; advance_slot works them out once instead of once per machine.
    struct SlotFactors {
        double weather = 1.0;
        double season = 1.0;
        double marketing = 1.0;
        double competition = 1.0;
        double festival = 1.0;
        double difficulty = 1.0;
    };
    SlotFactors slot_factors() const;
    // The slot's factors inside the slot step, worked out afresh outside it.
    SlotFactors current_factors() const;
    double demand_of(const VMMachine& machine, const VMLocation* loc, int slot, const MenuStats& stats,
                     const SlotFactors& factors);
    DayEstimate day_estimate(const VMMachine& machine, const VMLocation* loc, const SlotFactors& factors);
    std::optional<SlotFactors> slot_factors_;
    // Most machines of a chain share a menu: within a slot, the stats of the last menu are reused.
    const MenuStats& slot_menu_stats(const VMMachine& machine);
    std::optional<std::vector<std::string>> slot_menu_;
    MenuStats slot_menu_stats_;
    // A machine's point by id without a walk of the whole list, for the machines of one slot; the
    // index is brought up to date at the start of each slot.
    void refresh_point_index();
    const VMLocation* point_of(const std::string& location_id) const;
    std::vector<LocationPtr> point_index_of_;
    std::unordered_map<std::string_view, const VMLocation*> point_index_;
    // Spends `price` from the money under `category`, or refuses with it.
    ActionResult pay(double price, MoneyCategory category);
    void play_success();
    void play_click();

    GameState& game_;
    SaveManager* save_ = nullptr;
    SoundManager* sound_ = nullptr;
    int price_cache_day_ = -1;
    PriceMap price_cache_{};
    std::unordered_map<std::string, double> profit_cache_;
    // The shared factors behind the cached estimates, dropped with them.
    std::optional<SlotFactors> estimate_factors_;
    void drop_estimates();
};

}  // namespace bodro
