#include "services/game_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QDateTime>

#include "core/catalog.h"
#include "core/econ.h"
#include "core/money.h"
#include "core/rng.h"
#include "services/economy_manager.h"
#include "services/sound_manager.h"

namespace bodro {

double unix_now() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

GameState::GameState(QObject* parent) : QObject(parent) {
    seed_shared_rng_randomly();
    last_ts = unix_now();
    apply_ui_scale();
    load_meta();
}

void GameState::attach(EconomyManager* economy, SaveManager* save, SoundManager* sound) {
    economy_ = economy;
    save_ = save;
    sound_ = sound;
}

void GameState::new_game() {
    money = difficulty_start_money();

    coins = 0;
    day = 1;
    slot = 0;
    weather = Econ::SUN;
    accumulated_income = 0.0;
    total_revenue = 0.0;
    active_event = EventRecord{};
    price_surge_days = 0;
    festival_active = false;
    days_since_interstitial = 0;
    rewarded_income_boost = false;
    deposit = 0.0;
    loan = 0.0;
    game_speed = 1.0;
    deposit_history.clear();
    loan_history.clear();
    pnl_history.clear();
    finances = FinanceLedger{};
    achievements.clear();
    notices.clear();
    machines.clear();
    employees.clear();
    competitors.clear();
    unlocked_drinks.clear();
    unlocked_machine_types = {"basic"};

    locations.clear();
    for (const LocationData& data : Catalog::locations())
        locations.push_back(std::make_shared<VMLocation>(&data, data.id == Econ::START_LOCATION));

    research.clear();
    for (TechData& tech : Catalog::techs()) {
        const int state = tech.prerequisites.empty() ? VMResearch::AVAILABLE : VMResearch::LOCKED;
        research.push_back(std::make_shared<VMResearch>(std::move(tech), state));
    }

    for (const CompetitorDef& def : Econ::COMPETITORS_DEF()) {
        auto rival = std::make_shared<VMCompetitor>();
        rival->id = def.id;
        rival->name = def.name;
        rival->strategy = def.strategy;
        rival->color = def.color;
        rival->aggression = def.aggression;
        rival->expansion = def.expansion;
        rival->marketing = def.marketing;
        rival->capital = 500.0;
        rival->machines = 1;
        rival->market_share = 0.0;
        competitors.push_back(std::move(rival));
    }

    auto starter = std::make_shared<VMMachine>("m1", Catalog::machine_by_id("basic"), Econ::START_LOCATION);
    const int half = starter->capacity() / 2;
    starter->stock.fill(half);
    machines.push_back(std::move(starter));

    last_ts = unix_now();
    accumulator_ = 0.0;
    paused_ = false;
    has_game_ = true;

    if (economy_) {
        economy_->forget_watched_machines();
        economy_->begin_day();
    }

    emit money_changed(money);
    emit day_changed(day);
    emit machines_changed();
}

void GameState::pause_ticks(bool pause) {
    paused_ = pause;
    emit pause_changed(paused_);
}

void GameState::update(double elapsed_seconds) {
    // The pause and the world are looked at once per frame: a frame runs every slot that fell due
    // in it, even if one of those slots changes what the next frame would see.
    if (paused_ || machines.empty()) return;
    // A bad frame time (a clock jump backwards, NaN) must not poison the accumulator for good.
    if (!std::isfinite(elapsed_seconds) || elapsed_seconds <= 0.0) return;
    if (elapsed_seconds > MAX_FRAME_SECONDS) {
        // Played out slot by slot, a long freeze would run days of wages, rent and wear at once.
        // A slow frame (a screen being built) is not worth a line.
        if (elapsed_seconds >= 1.0)
            std::fprintf(stderr, "[GameState] %.1f s without a frame: settled as time away\n", elapsed_seconds);
        if (economy_) economy_->settle_time_away(elapsed_seconds);
        return;
    }
    accumulator_ += elapsed_seconds * game_speed;
    while (accumulator_ >= Econ::SLOT_SECONDS) {
        accumulator_ -= Econ::SLOT_SECONDS;
        if (economy_) economy_->advance_slot();
    }
}

double GameState::seconds_to_next_slot() const {
    if (paused_ || machines.empty() || game_speed <= 0.0) return -1.0;
    return std::max(Econ::SLOT_SECONDS - accumulator_, 0.0) / game_speed;
}

long long GameState::wallet_kopecks() const { return to_kopecks(money) + to_kopecks(accumulated_income); }

void GameState::book_since(long long wallet_before, MoneyCategory category) {
    // The change actually made, not the amount asked for: rounding can never open a gap.
    finances.book(category, wallet_kopecks() - wallet_before);
    emit books_changed();
}

void GameState::add_money(double amount, MoneyCategory category) {
    // A non-finite amount would leave the wallet unusable for the rest of the game.
    if (!std::isfinite(amount)) return;
    const long long before = wallet_kopecks();
    money = round_kopecks(money + amount);
    book_since(before, category);
    emit money_changed(money);
}

bool GameState::spend_money(double amount, MoneyCategory category) {
    // A negative price would turn a purchase into a payout.
    if (!std::isfinite(amount) || amount < 0.0 || !can_afford(amount)) return false;
    const long long before = wallet_kopecks();
    money = round_kopecks(money - amount);
    book_since(before, category);
    emit money_changed(money);
    return true;
}

void GameState::charge(double amount, MoneyCategory category) {
    if (!std::isfinite(amount)) return;
    const long long before = wallet_kopecks();
    money = round_kopecks(money - round_kopecks(amount));
    book_since(before, category);
    emit money_changed(money);
}

void GameState::add_uncollected(double amount, MoneyCategory category) {
    if (!std::isfinite(amount)) return;
    const long long before = wallet_kopecks();
    accumulated_income += amount;
    book_since(before, category);
}

void GameState::book_accrual(double amount, MoneyCategory gain, MoneyCategory counter) {
    const long long kopecks = to_kopecks(amount);
    finances.book(gain, kopecks);
    finances.book(counter, -kopecks);
}

void GameState::add_coins(int amount) {
    // Coins are only ever earned; a negative grant would leave a balance the save cannot hold.
    if (amount <= 0) return;
    coins += amount;
    emit coins_changed(coins);
}

bool GameState::spend_coins(int amount) {
    if (amount < 0 || coins < amount) return false;
    coins -= amount;
    emit coins_changed(coins);
    return true;
}

double GameState::collect_income() {
    const double amount = accumulated_income;
    const long long before = wallet_kopecks();
    accumulated_income = 0.0;
    money = round_kopecks(money + amount);
    // Only a rounding residue of the move, which belongs to the sales it came from.
    book_since(before, MoneyCategory::SALES);
    if (amount > 0.0) {
        play_click();
        update_tasks("collect_income", amount);
    }
    emit income_collected(amount);
    emit money_changed(money);
    return amount;
}

void GameState::post_notice(const std::string& kind, const std::string& text, const std::string& machine_id) {
    notices.push_back(Notice{day, kind, text, machine_id});
    if (notices.size() > NOTICE_LIMIT)
        notices.erase(notices.begin(), notices.end() - static_cast<std::ptrdiff_t>(NOTICE_LIMIT));
    emit notice_posted(notices.back());
}

int GameState::level() const { return Econ::level_for(total_revenue); }

std::vector<MachinePtr> GameState::machines_in(const std::string& location_id) const {
    std::vector<MachinePtr> result;
    for (const MachinePtr& machine : machines)
        if (machine->location_id == location_id) result.push_back(machine);
    return result;
}

MachinePtr GameState::machine_by_id(const std::string& id) const {
    for (const MachinePtr& machine : machines)
        if (machine->id == id) return machine;
    return nullptr;
}

LocationPtr GameState::location(const std::string& id) const {
    for (const LocationPtr& point : locations)
        if (point->data && point->data->id == id) return point;
    return nullptr;
}

std::string GameState::next_machine_id() const {
    // After a sale the count no longer matches the highest number, so skip ids still in use.
    std::size_t number = machines.size() + 1;
    while (machine_by_id("m" + std::to_string(number))) ++number;
    return "m" + std::to_string(number);
}

void GameState::play_success() {
    if (sound_) sound_->success();
}

void GameState::play_click() {
    if (sound_) sound_->click();
}

}  // namespace bodro
