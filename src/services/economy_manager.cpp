#include "services/economy_manager.h"

#include "services/game_state.h"
#include "services/sound_manager.h"

namespace bodro {

EconomyManager::EconomyManager(GameState& game, QObject* parent) : QObject(parent), game_(game) {
    // Any change of machines, staff or shares can move an estimate; recompute lazily.
    connect(&game_, &GameState::machines_changed, this, [this] { drop_estimates(); });
}

void EconomyManager::drop_estimates() {
    profit_cache_.clear();
    estimate_factors_.reset();
}

void EconomyManager::attach(SaveManager* save, SoundManager* sound) {
    save_ = save;
    sound_ = sound;
}

ActionResult EconomyManager::pay(double price, MoneyCategory category) {
    // A price that is negative or not a number is refused by spend_money too.
    if (!game_.spend_money(price, category)) return ActionResult::refused(Refusal::NO_MONEY, price);
    return ActionResult::done();
}

void EconomyManager::play_success() {
    if (sound_) sound_->success();
}

void EconomyManager::play_click() {
    if (sound_) sound_->click();
}

}  // namespace bodro
