/*
 * Draws the random event of a day, applies it to the game state and moves the competitors on.
 * roll_event picks a record, hands it to apply_event, then publishes it as active_event, a notice
 * and a signal. apply_event is driven by the record's effect string and can also run without any
 * announcement; an effect it does not know changes nothing. The festival flag and the surge days
 * set here take effect later, when the demand factors and the day's prices are worked out.
 */
#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "core/rng.h"
#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

namespace {
// The table's magnitude, used when a record lacks its own.
double table_amount(const EventRecord& event, const std::string& key) {
    const EventRecord* row = BPEvents::by_id(event.effect);
    return event.amount(key, row ? row->amount(key, 0.0) : 0.0);
}
}  // namespace

void EconomyManager::roll_event() {
    game_.active_event = EventRecord{};
    if (shared_rng().random() > Econ::EVENT_CHANCE_PER_DAY) return;
    EventRecord event = BPEvents::random_event();
    // The notice shows the measured change in money, not the record's figure, because an effect
    // can charge several times or leave money alone; a change that rounds to zero is left out.
    const double before = game_.money;
    apply_event(event);
    game_.active_event = event;
    const double change = game_.money - before;
    game_.post_notice("event", (event.tone == "bad" ? "⚠ " : "🎉 ") + event.title +
                                   (std::round(change) != 0.0 ? ": " + signed_roubles(change) : std::string()));
    emit game_.event_fired(event);
}

void EconomyManager::apply_event(const EventRecord& event) {
    const std::string& effect = event.effect;
    if (effect == "breakdown") {
        if (game_.machines.empty()) return;
        // Lowest condition, first in list order among equals.
        auto worst = std::min_element(game_.machines.begin(), game_.machines.end(),
                                      [](const MachinePtr& a, const MachinePtr& b) { return a->condition < b->condition; });
        (*worst)->condition = Econ::BROKEN_THRESHOLD - 5.0;
    } else if (effect == "sanitary") {
        // One fine per machine below 50: conditions 30, 49 and 50 give two fines.
        const double fine = table_amount(event, "fine");
        const auto fined = std::count_if(game_.machines.begin(), game_.machines.end(),
                                         [](const MachinePtr& m) { return m->condition < 50.0; });
        for (long i = 0; i < fined; ++i) spend_expense(fine, MoneyCategory::FINES);
    } else if (effect == "festival" || effect == "good_review") {
        game_.festival_active = true;
    } else if (effect == "coffee_surge") {
        // Replaces the days left of an earlier surge instead of adding to them.
        game_.price_surge_days = static_cast<int>(table_amount(event, "days"));
    } else if (effect == "theft") {
        game_.charge(table_amount(event, "loss"), MoneyCategory::FINES);
    } else if (effect == "vandalism") {
        damage_random_machine(table_amount(event, "damage"));
    } else if (effect == "power_outage") {
        const double damage = table_amount(event, "damage");
        for (const MachinePtr& m : game_.machines) m->condition = std::max(0.0, m->condition - damage);
    } else if (effect == "bonus") {
        game_.add_money(table_amount(event, "money"), MoneyCategory::EVENT_GAINS);
    }
}

void EconomyManager::damage_random_machine(double damage) {
    // Also keeps the modulo below from dividing by zero.
    if (game_.machines.empty()) return;
    const std::size_t index = shared_rng().next_u32() % game_.machines.size();
    VMMachine& m = *game_.machines[index];
    m.condition = std::max(0.0, m.condition - damage);
}

void EconomyManager::cancel_active_event() {
    // Only the surge is undone; losses, fines, damage and a festival already in play stay.
    game_.active_event = EventRecord{};
    game_.price_surge_days = 0;
    emit game_.event_fired(BPEvents::cancellation_notice());
}

void EconomyManager::advance_competitors() {
    for (const CompetitorPtr& c : game_.competitors) {
        c->capital += 15.0 * c->machines;
        // The threshold and the charge are the same sum, because machines has already grown when
        // the charge is taken: 4 machines and 1950 earn 60, 2010 passes 2000, and the fifth
        // machine leaves 10. At most one machine is added per call.
        if (c->expansion > 0.5 && c->capital >= 400.0 * (c->machines + 1) && c->machines < 14) {
            c->machines += 1;
            c->capital -= 400.0 * c->machines;
        }
        if (c->strategy == "aggressive_price" && c->capital > 100.0) c->capital -= 30.0;
        if (c->strategy == "marketing" && c->capital > 100.0) c->capital -= 25.0;
        c->capital = std::max(0.0, c->capital);
    }
    game_.recompute_market_shares();
}

}  // namespace bodro
