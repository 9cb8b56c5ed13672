/*
 * Watches the machines and the balance after each slot and posts a notice when something gets
 * worse, not while it stays bad. working_ remembers whether each machine could sell at the last
 * look, and money_was_negative_ does the same for the balance; a notice needs a change against
 * them. Machines that stop in the same slot are gathered first and reported together.
 */
#include <algorithm>

#include "core/money.h"

#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

namespace {

std::string address_of(const GameState& game, const VMMachine& machine) {
    const LocationPtr point = game.location(machine.location_id);
    return point && point->data ? point->data->title : machine.name;
}

// "2 автомата", "5 автоматов", "21 автомат".
std::string machines_word(std::size_t n) {
    // The last two digits are checked first because 11 to 14 break the rule of the last digit: 12
    // takes "автоматов" but 22 takes "автомата".
    const std::size_t last_two = n % 100;
    const std::size_t last = n % 10;
    if (last_two >= 11 && last_two <= 14) return "автоматов";
    if (last == 1) return "автомат";
    if (last >= 2 && last <= 4) return "автомата";
    return "автоматов";
}

}  // namespace

int EconomyManager::stopped_count() {
    int count = 0;
    for (const MachinePtr& m : game_.machines)
        if (is_stopped(*m)) ++count;
    return count;
}

void EconomyManager::forget_sold_machines() {
    std::unordered_map<std::string, bool> kept;
    for (const MachinePtr& m : game_.machines) {
        const auto found = working_.find(m->id);
        if (found != working_.end()) kept.insert(*found);
    }
    working_ = std::move(kept);
}

void EconomyManager::forget_watched_machines() {
    working_.clear();
    // Taken from the present balance, so a game loaded in debt does not announce it as new.
    money_was_negative_ = game_.money < 0.0;
}

void EconomyManager::watch_for_notices() {
    // Machines of one menu share its stats; the day end may have changed what is unlocked.
    slot_menu_.reset();
    std::vector<MachinePtr> stopped;
    for (const MachinePtr& m : game_.machines) {
        const bool works = !m->is_broken() && servings_in_stock(*m, slot_menu_stats(*m)) >= 1.0;
        // A machine first seen here (just bought, or loaded) is not news whatever its state.
        const auto [before, first_seen] = working_.try_emplace(m->id, works);
        if (first_seen) continue;
        if (!works && before->second) stopped.push_back(m);
        before->second = works;
    }
    slot_menu_.reset();
    // Every present machine has an entry by now, so a larger map means some were sold.
    if (working_.size() != game_.machines.size()) forget_sold_machines();
    notice_stopped(stopped);

    const bool negative = game_.money < 0.0;
    if (negative && !money_was_negative_) {
        // A balance that crosses zero several times in a day is announced once.
        const bool told_today = std::any_of(game_.notices.begin(), game_.notices.end(), [this](const Notice& n) {
            return n.kind == "money_below_zero" && n.day == game_.day;
        });
        if (!told_today) game_.post_notice("money_below_zero", "💸 Деньги ниже нуля: " + signed_roubles(game_.money));
    }
    money_was_negative_ = negative;
}

void EconomyManager::notice_stopped(const std::vector<MachinePtr>& stopped) {
    if (stopped.empty()) return;
    if (stopped.size() > 1) {
        game_.post_notice("machines_down", std::to_string(stopped.size()) + " " + machines_word(stopped.size()) +
                                               " не работают");
        return;
    }
    const VMMachine& m = *stopped.front();
    // A machine both broken and empty is reported as broken.
    if (m.is_broken()) game_.post_notice("machine_broken", "🔧 Автомат сломан: " + address_of(game_, m), m.id);
    else game_.post_notice("machine_empty", "☕ Автомат пуст: " + address_of(game_, m), m.id);
}

}  // namespace bodro
