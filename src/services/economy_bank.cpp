#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

namespace {

// Each history keeps its newest operations only.
void record(std::vector<BankEntry>& history, int day, double amount) {
    history.push_back({day, amount});
    if (history.size() > EconomyManager::BANK_HISTORY_MAX)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(EconomyManager::BANK_HISTORY_MAX));
}

bool positive(double amount) { return amount > 0.0 && std::isfinite(amount); }

}  // namespace

ActionResult EconomyManager::deposit(double amount) {
    if (!positive(amount)) return ActionResult::refused(Refusal::BAD_AMOUNT);
    if (!game_.can_afford(amount)) return ActionResult::refused(Refusal::NO_MONEY, amount);
    game_.deposit = round_kopecks(game_.deposit + amount);
    record(game_.deposit_history, game_.day, amount);
    // Spent last, so that money_changed finds the deposit in place.
    game_.spend_money(amount, MoneyCategory::DEPOSIT);
    return ActionResult::done();
}

ActionResult EconomyManager::withdraw_deposit() {
    if (!positive(game_.deposit)) return ActionResult::refused(Refusal::NOTHING_TO_DO);
    const double sum = game_.deposit;
    game_.deposit = 0.0;
    record(game_.deposit_history, game_.day, -sum);
    game_.add_money(sum, MoneyCategory::DEPOSIT);
    return ActionResult::done();
}

ActionResult EconomyManager::take_loan(double amount) {
    if (!positive(amount)) return ActionResult::refused(Refusal::BAD_AMOUNT);
    game_.loan = round_kopecks(game_.loan + amount);
    record(game_.loan_history, game_.day, amount);
    game_.add_money(amount, MoneyCategory::LOAN);
    return ActionResult::done();
}

ActionResult EconomyManager::repay_loan(double amount) {
    if (!positive(game_.loan)) return ActionResult::refused(Refusal::NOTHING_TO_DO);
    if (!positive(amount)) return ActionResult::refused(Refusal::BAD_AMOUNT);
    const double sum = std::min(amount, game_.loan);
    if (!game_.can_afford(sum)) return ActionResult::refused(Refusal::NO_MONEY, sum);
    game_.loan = std::max(0.0, round_kopecks(game_.loan - sum));
    record(game_.loan_history, game_.day, -sum);
    game_.spend_money(sum, MoneyCategory::LOAN);
    return ActionResult::done();
}

void EconomyManager::bank_interest() {
    // Interest grows the balances, not the money: booked as earned (or paid) and moved onto the
    // deposit (or the debt), so it shows on the day it accrues and the wallet still adds up.
    if (game_.deposit > 0.0) {
        const double grown = round_kopecks(game_.deposit * 1.001);
        game_.book_accrual(grown - game_.deposit, MoneyCategory::INTEREST_EARNED, MoneyCategory::DEPOSIT);
        game_.deposit = grown;
    }
    if (game_.loan > 0.0) {
        const double grown = round_kopecks(game_.loan * 1.002);
        game_.book_accrual(grown - game_.loan, MoneyCategory::LOAN, MoneyCategory::INTEREST_PAID);
        game_.loan = grown;
    }
}

}  // namespace bodro
