// The books: every operation that moves money files it under its category, the day end closes the
// day into a history of 60, and the history lives in the save (older saves have none).
#include <functional>

#include <QFile>

#include "core/events.h"
#include "economy_fixture.h"
#include "services/game_state.h"

namespace bodro {
namespace {

using Category = MoneyCategory;

// Checks the books against the wallet. The table test empties today's books and notes the wallet
// with open_books(), runs one operation, and compares what the books gained with what the wallet
// gained. Both sides are whole kopecks, so the comparison is exact.
class Finances : public test::EconomyTest {
protected:
    // Uncollected income counts as part of the wallet, so collecting it only shifts value from one
    // term to the other.
    long long wallet() { return to_kopecks(game().money) + to_kopecks(game().accumulated_income); }
    // Today's books and the wallet are looked at from here on.
    void open_books() {
        // Both halves start together: clearing the books without a new wallet reading would leave
        // earlier changes on one side only.
        game().finances.today = {};
        wallet_before_ = wallet();
    }
    long long wallet_before_ = 0;
};

// What an operation books today: exactly the named categories moved, and by the wallet's change.
TEST_F(Finances, EachOperationBooksItsCategory) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<Category> moved;
    };
    auto worn = [this] { m1().condition = 40.0; };
    const Case cases[] = {
        {"buying a second point, with its achievement", [this] { ASSERT_TRUE(econ().buy_point("p1")); },
         {Category::PURCHASES, Category::REWARDS}},
        {"selling a point",
         [this] {
             ASSERT_TRUE(econ().buy_point("p1"));
             // The purchase is needed only to own p1. Opening the books again keeps PURCHASES and
             // REWARDS out of the sale's result.
             open_books();
             ASSERT_TRUE(econ().sell_point("p1"));
         },
         {Category::POINT_SALES}},
        {"an upgrade", [this] { ASSERT_TRUE(econ().upgrade_machine("m1")); }, {Category::PURCHASES}},
        {"a hire", [this] { ASSERT_TRUE(econ().hire_employee(Role::TECHNICIAN, 2, "Иван")); },
         {Category::HIRING}},
        {"research", [this] { ASSERT_TRUE(econ().start_research(game().research[0]->data->id)); },
         {Category::RESEARCH}},
        {"the refill service", [this] { ASSERT_TRUE(econ().service_refill_all()); }, {Category::REFILLS}},
        {"the repair service",
         [this, worn] {
             worn();
             ASSERT_TRUE(econ().service_repair_all());
         },
         {Category::REPAIRS}},
        {"a refill job",
         [this] {
             econ().start_refill("m1");
             m1().task.remaining = 0.0;  // due at the next slot, which also sells
             econ().advance_slot();
         },
         {Category::REFILLS, Category::SALES, Category::REWARDS}},
        {"a slot of sales and the first-sale reward", [this] { econ().advance_slot(); },
         {Category::SALES, Category::REWARDS}},
        {"collecting moves nothing between categories",
         [this] {
             game().accumulated_income = 1234.56;
             // Income set by hand has no entry in the books, so they are opened after it.
             open_books();
             game().collect_income();
         },
         {}},
        {"a bonus event", [this] { econ().apply_event(*BPEvents::by_id("bonus")); },
         {Category::EVENT_GAINS}},
        {"a theft", [this] { econ().apply_event(*BPEvents::by_id("theft")); }, {Category::FINES}},
        {"time away",
         [this] {
             game().last_ts = unix_now() - 3600.0;
             econ().apply_offline_progress();
         },
         {Category::TIME_AWAY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for every row, and money is assigned before the books open, because a
        // direct assignment is not booked and would show up as a gap.
        SetUp();
        game().money = 1e6;
        open_books();
        // A failed ASSERT inside act returns from the lambda only, so the checks below still run
        // for that row.
        c.act();
        const FinanceDay& today = game().finances.today;
        EXPECT_EQ(today.total(), wallet() - wallet_before_);
        for (const MoneyCategoryInfo& info : money_categories()) {
            // The match works both ways: a listed category left at zero fails, and so does an
            // unlisted one that moved.
            const bool expected = std::find(c.moved.begin(), c.moved.end(), info.category) != c.moved.end();
            EXPECT_EQ(today[info.category] != 0, expected) << info.key;
        }
    }
}

// Each accrual is booked as a pair that cancels: 0.1% of 100 000 ₽ is 10000 kopecks earned and the
// same sum put into the deposit, while the loan mirrors it with 10000 paid and 10000 borrowed.
TEST_F(Finances, InterestShowsOnTheDayItAccruesWithoutMovingTheWallet) {
    game().deposit = 100000.0;
    game().loan = 50000.0;
    game().finances.today = {};
    econ().bank_interest();
    const FinanceDay& today = game().finances.today;
    EXPECT_EQ(today[Category::INTEREST_EARNED], 10000);  // 100 ₽
    EXPECT_EQ(today[Category::DEPOSIT], -10000);
    EXPECT_EQ(today[Category::INTEREST_PAID], -10000);   // 0.2% of 50 000 ₽
    EXPECT_EQ(today[Category::LOAN], 10000);
    EXPECT_EQ(today.total(), 0);
    EXPECT_EQ(today.profit(), 0);
}

TEST_F(Finances, TheDayEndClosesTheDayAndKeepsSixtyDays) {
    // Put on the staff directly, without a hire, so that there are wages to pay.
    game().employees.push_back(
        std::make_shared<VMEmployee>("e1", "Оля", Catalog::role_by_enum(Role::MANAGER), 1));
    for (int d = 0; d < 65; ++d)
        for (int s = 0; s < Econ::SLOT_COUNT; ++s) econ().advance_slot();
    const auto& days = game().finances.days;
    ASSERT_EQ(days.size(), FinanceLedger::HISTORY_DAYS);
    // 65 days close and 60 are kept, so days 1 to 5 have dropped off the front.
    EXPECT_EQ(days.front().day, 6);
    EXPECT_EQ(days.back().day, 65);
    // The stored balance predates the new day's charges. Rent is booked as a negative, so
    // subtracting today's total puts it back: 900 left after a rent of 100 gives 900 - (-100) =
    // 1000.
    EXPECT_EQ(days.back().money, to_kopecks(game().money) - game().finances.today.total());
    EXPECT_LT(days.back()[Category::WAGES], 0);
    EXPECT_LT(days.back()[Category::RENT], 0);
    // The next day's rent is the next day's.
    EXPECT_LT(game().finances.today[Category::RENT], 0);
}

TEST_F(Finances, TheHistoryComesBackFromTheSave) {
    // Three full days close, and two more slots give the fourth day sales of its own to carry
    // through the save.
    for (int s = 0; s < 3 * Econ::SLOT_COUNT + 2; ++s) econ().advance_slot();
    ASSERT_EQ(game().finances.days.size(), 3u);
    ASSERT_NE(game().finances.today.total(), 0);
    // A copy, not a reference, because the services holding this ledger are replaced below.
    const FinanceLedger written = game().finances;
    saver().save_game();

    services_ = std::make_unique<Services>();
    ASSERT_TRUE(services_->save.load_game());
    // The finished days as they were; today as it was, and the load starts the day again (its
    // rent) and credits the moment away.
    const FinanceLedger& read = game().finances;
    EXPECT_TRUE(read.days == written.days);
    EXPECT_EQ(read.today[Category::SALES], written.today[Category::SALES]);
    EXPECT_EQ(read.today[Category::RENT], 2 * written.today[Category::RENT]);
}

TEST_F(Finances, ASaveWithoutBooksOrWithBrokenOnesLoads) {
    Json record = game().serialize();
    record.erase("finances");
    game().deserialize(record);
    EXPECT_TRUE(game().finances.days.empty());
    EXPECT_EQ(game().finances.today, FinanceDay{});
    EXPECT_EQ(game().day, 1);

    Json days = Json::array({"not a day", Json{{"day", 3}, {"sales", "много"}, {"rent", -1e300}, {"tax", nullptr}}});
    // Adds 66 good days, 4 to 69, after the damaged entries; keeping the last 60 makes day 10 the
    // oldest.
    for (int d = 4; d < 70; ++d) days.push_back(Json{{"day", d}, {"money", 10.5}, {"sales", 1.25}});
    record["finances"] = Json{{"today", 7}, {"days", days}};
    game().deserialize(record);
    const auto& read = game().finances.days;
    ASSERT_EQ(read.size(), FinanceLedger::HISTORY_DAYS);  // the newest 60
    EXPECT_EQ(read.front().day, 10);
    // The save holds roubles and the ledger kopecks: 1.25 is read as 125, and 10.5 as 1050.
    EXPECT_EQ(read.back()[Category::SALES], 125);
    EXPECT_EQ(read.back().money, 1050);
    EXPECT_EQ(game().finances.today, FinanceDay{});

    // The damaged day now stands alone, so the cap cannot push it out. It is kept, with unreadable
    // text counted as 0 and the rent clamped; sixty such rents sum to 6e16 kopecks, which still
    // fits a long long.
    record["finances"]["days"] = Json::array({Json{{"day", 3}, {"sales", "много"}, {"rent", -1e300}}});
    game().deserialize(record);
    ASSERT_EQ(game().finances.days.size(), 1u);
    EXPECT_EQ(game().finances.days[0][Category::SALES], 0);
    EXPECT_EQ(game().finances.days[0][Category::RENT], -1000000000000000LL);  // clamped, summable
}

}  // namespace
}  // namespace bodro
