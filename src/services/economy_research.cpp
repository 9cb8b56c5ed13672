#include <algorithm>
#include <cmath>

#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

bool EconomyManager::can_start_research(const std::string& tech_id) const {
    const ResearchPtr node = game_.research_by_id(tech_id);
    if (!node || !node->data || node->state != VMResearch::AVAILABLE) return false;
    if (!game_.can_afford(node->data->cost)) return false;
    return std::all_of(node->data->prerequisites.begin(), node->data->prerequisites.end(),
                       [this](const std::string& id) { return game_.is_researched(id); });
}

bool EconomyManager::start_research(const std::string& tech_id) {
    const ResearchPtr node = game_.research_by_id(tech_id);
    if (!node || !can_start_research(tech_id)) return false;
    if (!game_.spend_money(node->data->cost, MoneyCategory::RESEARCH)) return false;
    node->state = VMResearch::IN_PROGRESS;
    node->progress_hours = 0.0;
    play_click();
    emit game_.research_changed();
    return true;
}

void EconomyManager::_advance_research() {
    // Only the first node in catalogue order gains the day's hours; the others wait their turn.
    for (const ResearchPtr& node : game_.research) {
        if (node->state != VMResearch::IN_PROGRESS) continue;
        if (node->advance(RESEARCH_HOURS_PER_DAY)) _finish_research(*node);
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
        node->progress_hours = std::min(target, node->progress_hours + hours);
        if (node->progress_hours >= target) {
            node->state = VMResearch::DONE;
            _finish_research(*node);
        }
    }
    if (any) emit game_.research_changed();
}

bool EconomyManager::service_finish_research() {
    const auto it = std::find_if(game_.research.begin(), game_.research.end(),
                                 [](const ResearchPtr& n) { return n->state == VMResearch::IN_PROGRESS; });
    if (it == game_.research.end()) return false;
    if (!game_.spend_coins(FINISH_RESEARCH_COINS)) return false;
    VMResearch& node = **it;
    node.state = VMResearch::DONE;
    _finish_research(node);
    emit game_.research_changed();
    play_success();
    return true;
}

void EconomyManager::_finish_research(VMResearch& node) {
    if (node.data) game_.post_notice("research", "🔬 Исследование завершено: " + node.data->title);
    if (node.data) {
        if (node.data->effect == Effect::UNLOCK_DRINK) game_.unlock_drink(node.data->value);
        else if (node.data->effect == Effect::UNLOCK_MACHINE) game_.unlock_machine_type(node.data->value);
    }
    for (const ResearchPtr& other : game_.research) {
        if (other->state != VMResearch::LOCKED || !other->data) continue;
        const auto& prereqs = other->data->prerequisites;
        if (std::all_of(prereqs.begin(), prereqs.end(), [this](const std::string& id) { return game_.is_researched(id); }))
            other->state = VMResearch::AVAILABLE;
    }
}

}  // namespace bodro
