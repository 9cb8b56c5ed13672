/*
 * Moves research nodes from LOCKED through AVAILABLE and IN_PROGRESS to DONE. start_research pays
 * and begins a node; progress then comes from the day's hours, from a boost or from paying coins
 * to finish at once. All three end in finish_research, which hands out the unlock and opens the
 * nodes that waited for it. That function relies on the node being finished already and leaves
 * research_changed to its callers.
 */
#include <algorithm>
#include <cmath>

#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

ActionResult EconomyManager::can_start_research(const std::string& tech_id) const {
    const ResearchPtr node = game_.research_by_id(tech_id);
    if (!node || !node->data) return ActionResult::refused(Refusal::UNKNOWN);
    const auto& prerequisites = node->data->prerequisites;
    const bool prerequisites_done = std::all_of(prerequisites.begin(), prerequisites.end(),
                                                [this](const std::string& id) { return game_.is_researched(id); });
    // The order picks the reason shown: unmet prerequisites come before a node already running or
    // done, and money comes last. A node marked AVAILABLE is still refused as LOCKED if a
    // prerequisite is not researched.
    if (node->state == VMResearch::LOCKED || !prerequisites_done) return ActionResult::refused(Refusal::LOCKED);
    if (node->state != VMResearch::AVAILABLE) return ActionResult::refused(Refusal::NOT_AVAILABLE);
    if (!game_.can_afford(node->data->cost)) return ActionResult::refused(Refusal::NO_MONEY, node->data->cost);
    return ActionResult::done();
}

ActionResult EconomyManager::start_research(const std::string& tech_id) {
    if (const ActionResult check = can_start_research(tech_id); !check) return check;
    const ResearchPtr node = game_.research_by_id(tech_id);
    // Payment comes before any change to the node, so a refusal leaves it as it was.
    if (const ActionResult paid = pay(node->data->cost, MoneyCategory::RESEARCH); !paid) return paid;
    node->state = VMResearch::IN_PROGRESS;
    node->progress_hours = 0.0;
    play_click();
    emit game_.research_changed();
    return ActionResult::done();
}

void EconomyManager::advance_research() {
    // Only the first node in catalogue order gains the day's hours; the others wait their turn.
    for (const ResearchPtr& node : game_.research) {
        if (node->state != VMResearch::IN_PROGRESS) continue;
        if (node->advance(RESEARCH_HOURS_PER_DAY)) finish_research(*node);
        emit game_.research_changed();
        return;
    }
}

void EconomyManager::boost_research(double hours) {
    // The boost only ever adds time; a negative or broken amount must not rewind progress.
    if (!(hours > 0.0) || !std::isfinite(hours)) return;
    bool any = false;
    for (const ResearchPtr& node : game_.research) {
        if (node->state != VMResearch::IN_PROGRESS) continue;
        any = true;
        const double target = node->data ? node->data->hours : 0.0;
        // Hours past the target are dropped: 7 of 10 hours plus 5 gives 10, and the other 2 go to
        // no other node. Unlike the daily advance, the boost reaches every node in progress.
        node->progress_hours = std::min(target, node->progress_hours + hours);
        if (node->progress_hours >= target) {
            node->state = VMResearch::DONE;
            finish_research(*node);
        }
    }
    if (any) emit game_.research_changed();
}

ActionResult EconomyManager::service_finish_research() {
    const auto it = std::find_if(game_.research.begin(), game_.research.end(),
                                 [](const ResearchPtr& n) { return n->state == VMResearch::IN_PROGRESS; });
    if (it == game_.research.end()) return ActionResult::refused(Refusal::NOTHING_TO_DO);
    // Coins are taken only once a running node is found.
    if (!game_.spend_coins(FINISH_RESEARCH_COINS)) return ActionResult::refused(Refusal::NO_COINS, FINISH_RESEARCH_COINS);
    VMResearch& node = **it;
    node.state = VMResearch::DONE;
    finish_research(node);
    emit game_.research_changed();
    play_success();
    return ActionResult::done();
}

void EconomyManager::finish_research(VMResearch& node) {
    if (node.data) game_.post_notice("research", "🔬 Исследование завершено: " + node.data->title);
    if (node.data) {
        if (node.data->effect == Effect::UNLOCK_DRINK) game_.unlock_drink(node.data->value);
        else if (node.data->effect == Effect::UNLOCK_MACHINE) game_.unlock_machine_type(node.data->value);
    }
    // One pass is enough, since a node that becomes AVAILABLE is not yet researched and opens
    // nothing further. An empty prerequisite list counts as met.
    for (const ResearchPtr& other : game_.research) {
        if (other->state != VMResearch::LOCKED || !other->data) continue;
        const auto& prereqs = other->data->prerequisites;
        if (std::all_of(prereqs.begin(), prereqs.end(), [this](const std::string& id) { return game_.is_researched(id); }))
            other->state = VMResearch::AVAILABLE;
    }
}

}  // namespace bodro
