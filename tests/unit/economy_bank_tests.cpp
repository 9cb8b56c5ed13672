/*
 * Drives deposits, withdrawals, loans and repayments against an account set by hand, and checks
 * the answer, the balances, the history lists and the money signal together. One table covers
 * single operations: each row overwrites the balances, empties both lists, attaches a fresh signal
 * counter and calls the service once. A separate run of thirty loans then checks how the loan list
 * is trimmed.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "economy_fixture.h"

namespace bodro::test {
namespace {

using BankTest = EconomyTest;

// Each operation from one starting account: what it answers, and the account after it. A refusal
// leaves the account, the histories and the money signal as they were.
TEST_F(BankTest, OperationsCheckFirstAndRefuseWithTheirReason) {
    // NaN compares false with every number, so a check written as amount <= 0 would let it
    // through; its row needs it refused as a bad amount.
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double money, deposit, loan;
        std::function<ActionResult(EconomyManager&)> operation;
        ActionResult result;
        double money_after, deposit_after, loan_after;
    };
    // An empty result stands for success. Repayment takes the smaller of the request and the debt:
    // 10000 against a loan of 4000 costs 4000, so 9000 becomes 5000. It does not shrink to the
    // money at hand: with 5000 against a loan of 50000 it is refused and reports 10000 needed.
    const Case cases[] = {
        {"deposit", 10000.0, 0.0, 0.0, [](EconomyManager& e) { return e.deposit(10000.0); }, {}, 0.0, 10000.0, 0.0},
        {"deposit short", 9999.0, 0.0, 0.0, [](EconomyManager& e) { return e.deposit(10000.0); },
         ActionResult::refused(Refusal::NO_MONEY, 10000.0), 9999.0, 0.0, 0.0},
        {"deposit nothing", 5000.0, 0.0, 0.0, [](EconomyManager& e) { return e.deposit(0.0); },
         ActionResult::refused(Refusal::BAD_AMOUNT), 5000.0, 0.0, 0.0},
        {"deposit NaN", 5000.0, 0.0, 0.0, [NaN](EconomyManager& e) { return e.deposit(NaN); },
         ActionResult::refused(Refusal::BAD_AMOUNT), 5000.0, 0.0, 0.0},
        {"withdraw", 100.0, 2500.5, 0.0, [](EconomyManager& e) { return e.withdraw_deposit(); }, {}, 2600.5, 0.0, 0.0},
        {"withdraw empty", 100.0, 0.0, 0.0, [](EconomyManager& e) { return e.withdraw_deposit(); },
         ActionResult::refused(Refusal::NOTHING_TO_DO), 100.0, 0.0, 0.0},
        {"loan in debt", -5000.0, 0.0, 0.0, [](EconomyManager& e) { return e.take_loan(50000.0); }, {}, 45000.0, 0.0, 50000.0},
        {"loan negative", 0.0, 0.0, 0.0, [](EconomyManager& e) { return e.take_loan(-50000.0); },
         ActionResult::refused(Refusal::BAD_AMOUNT), 0.0, 0.0, 0.0},
        {"repay capped by the loan", 9000.0, 0.0, 4000.0, [](EconomyManager& e) { return e.repay_loan(10000.0); }, {},
         5000.0, 0.0, 0.0},
        {"repay never partial", 5000.0, 0.0, 50000.0, [](EconomyManager& e) { return e.repay_loan(10000.0); },
         ActionResult::refused(Refusal::NO_MONEY, 10000.0), 5000.0, 0.0, 50000.0},
        {"repay without a loan", 5000.0, 0.0, 0.0, [](EconomyManager& e) { return e.repay_loan(10000.0); },
         ActionResult::refused(Refusal::NOTHING_TO_DO), 5000.0, 0.0, 0.0},
        {"repay infinity", 5000.0, 0.0, 100.0, [](EconomyManager& e) { return e.repay_loan(INFINITY); },
         ActionResult::refused(Refusal::BAD_AMOUNT), 5000.0, 0.0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().money = c.money;
        game().deposit = c.deposit;
        game().loan = c.loan;
        game().deposit_history.clear();
        game().loan_history.clear();
        // Attached after the balances are set, and disconnected when the iteration ends, so one
        // row's signals never count for another.
        auto money_changes = count(&GameState::money_changed);

        EXPECT_EQ(c.operation(econ()), c.result);
        EXPECT_DOUBLE_EQ(game().money, c.money_after);
        EXPECT_DOUBLE_EQ(game().deposit, c.deposit_after);
        EXPECT_DOUBLE_EQ(game().loan, c.loan_after);
        const std::size_t entries = game().deposit_history.size() + game().loan_history.size();
        EXPECT_EQ(entries, c.result ? 1u : 0u);
        EXPECT_EQ(money_changes->count, c.result ? 1 : 0);
    }
}

TEST_F(BankTest, HistoriesKeepTheNewestOperationsOnly) {
    game().money = 0.0;
    for (int day = 1; day <= 30; ++day) {
        game().day = day;
        ASSERT_TRUE(econ().take_loan(100.0));
    }
    // Days 6 to 30 remain, 25 entries, with the five oldest dropped from the front. Stopping on a
    // wrong size also keeps front() and back() off an empty list.
    ASSERT_EQ(game().loan_history.size(), EconomyManager::BANK_HISTORY_MAX);
    EXPECT_EQ(game().loan_history.front().day, 6);
    EXPECT_EQ(game().loan_history.back().day, 30);
    EXPECT_DOUBLE_EQ(game().loan, 3000.0) << "trimming the list must not touch the balance";
}

}  // namespace
}  // namespace bodro::test
