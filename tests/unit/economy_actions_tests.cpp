/*
 * Tests what the player can buy, sell, set or order through econ(): points, upgrades, prices,
 * refill and repair services, the marketing boost and staff. A test puts the wallet and machines
 * into a known state, calls one action, then looks at the game's data, the change signals and the
 * sound cue. Refusals go through expect_refused, which wraps the call and proves that nothing was
 * charged or announced. Limits are tried one unit short and then at the exact price, so an action
 * must accept a wallet that it empties to zero.
 */
#include <cmath>
#include <limits>

#include "economy_fixture.h"
#include "support/state_test_support.h"

namespace bodro::test {
namespace {

// Adds a sound cue recorder and the refusal check to the economy fixture. The recorder runs from
// SetUp to the end of the test, so its count includes the cues of earlier steps, and a check must
// compare against a count taken just before.
class ActionsTest : public EconomyTest {
protected:
    void SetUp() override {
        // The base set-up comes first: the game and services used below are reached through it.
        EconomyTest::SetUp();
        game().daily_tasks.clear();  // no random task reward in the money checks
        cues_ = std::make_unique<SignalCount>();
        SignalCount* raw = cues_.get();
        // The game is the context object, so Qt drops this connection when the game is destroyed.
        // The handler writes to the counter and to this fixture, and both must outlive any cue.
        cues_->connection = QObject::connect(&services_->sound, &SoundManager::cue_played, &game(),
                                             [raw, this](const QString& cue) {
                                                 ++raw->count;
                                                 last_cue_ = cue;
                                             });
    }

    // Every refusal must give its reason and leave money, machines and signals untouched.
    template <typename Action>
    void expect_refused(Refusal why, Action action) {
        // Everything is recorded before the action runs. The two signal counters are new and must
        // stay at 0, while the cue counter is already running and must keep its value. Only the
        // number of machines is compared, so a test that cares about more, such as an unlocked
        // flag, checks it after the call.
        const double money = game().money;
        const int coins = game().coins;
        const std::size_t machines = game().machines.size();
        auto changed = count(&GameState::machines_changed);
        auto money_sig = count(&GameState::money_changed);
        const int cues = cues_->count;
        const ActionResult result = action();
        EXPECT_EQ(result.refusal, why);
        EXPECT_EQ(game().money, money);
        EXPECT_EQ(game().coins, coins);
        EXPECT_EQ(game().machines.size(), machines);
        EXPECT_EQ(changed->count, 0);
        EXPECT_EQ(money_sig->count, 0);
        EXPECT_EQ(cues_->count, cues);
    }

    std::unique_ptr<SignalCount> cues_;
    // Name of the latest cue; it keeps its value until another cue plays.
    QString last_cue_;
};

TEST_F(ActionsTest, BuyingAPointNeedsItsExactPriceAndAFreeClosedPoint) {
    const LocationPtr p1 = game().location("p1");
    game().money = p1->data->price - 1.0;
    expect_refused(Refusal::NO_MONEY, [&] { return econ().buy_point("p1"); });
    EXPECT_FALSE(p1->unlocked);

    game().money = p1->data->price;
    auto changed = count(&GameState::machines_changed);
    EXPECT_TRUE(econ().buy_point("p1"));
    EXPECT_TRUE(p1->unlocked);
    EXPECT_EQ(changed->count, 1);
    EXPECT_EQ(last_cue_, "success");
    // The "first_machine" reward arrives on top of the emptied wallet.
    EXPECT_DOUBLE_EQ(game().money, 8000.0);

    // With plenty of money, the refusals below can only come from the point itself.
    game().money = 1e9;
    expect_refused(Refusal::TAKEN, [&] { return econ().buy_point("p1"); });   // owned
    expect_refused(Refusal::UNKNOWN, [&] { return econ().buy_point("p100"); }); // no such point
    add_machine("p2");
    // The point is closed again so that the machine standing there is the only reason left to
    // refuse.
    game().location("p2")->unlocked = false;
    expect_refused(Refusal::TAKEN, [&] { return econ().buy_point("p2"); });   // a machine stands there
}

TEST_F(ActionsTest, ABoughtMachineStartsEmptyAtTheBestUnlockedType) {
    ASSERT_TRUE(econ().buy_point("p1"));
    const VMMachine& m = *game().machines.back();
    // The starting machine already holds m1.
    EXPECT_EQ(m.id, "m2");
    EXPECT_EQ(m.location_id, "p1");
    EXPECT_EQ(m.data->id, "basic");
    EXPECT_EQ(m.stock, (Stock{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(m.price, 100.0);
    EXPECT_DOUBLE_EQ(m.condition, 100.0);
    EXPECT_EQ(m.level, 1);

    research_done("cups");
    research_done("energy_machine");
    EXPECT_EQ(econ().best_machine_type(), "energy");
    // premium outranks energy once its technology is done, although energy stays unlocked.
    for (const char* id : {"auto_restock", "mobile_app", "premium_machine"}) research_done(id);
    EXPECT_EQ(econ().best_machine_type(), "premium");
    game().money = 1e6;
    ASSERT_TRUE(econ().buy_point("p2"));
    EXPECT_EQ(game().machines.back()->data->id, "premium");
}

TEST_F(ActionsTest, PurchasesGrantMachineAchievementsAndAdvanceTheTask) {
    set_single_task("buy_point", 1);
    game().money = 1e7;
    ASSERT_TRUE(econ().buy_point("p1"));
    EXPECT_TRUE(game().achievements.count("first_machine"));
    EXPECT_TRUE(game().daily_tasks[0].done);
    // With the starting machine and p1, these two make four machines, one short of the
    // achievement.
    for (const char* id : {"p2", "p3"}) ASSERT_TRUE(econ().buy_point(id));
    EXPECT_FALSE(game().achievements.count("five_machines"));
    // Counting starts after "first_machine" was granted. p4 brings the fifth machine and the one
    // grant; p5 brings the sixth and must not grant it again.
    auto granted = count(&GameState::achievement_granted);
    ASSERT_TRUE(econ().buy_point("p4"));
    EXPECT_TRUE(game().achievements.count("five_machines"));
    ASSERT_TRUE(econ().buy_point("p5"));
    EXPECT_EQ(granted->count, 1);
}

TEST_F(ActionsTest, SellingAPointRefundsHalfItsPriceAndDropsItsMachine) {
    game().money = 1e6;
    ASSERT_TRUE(econ().buy_point("p1"));
    ASSERT_TRUE(econ().buy_point("p2"));
    // A service job in progress on the machine at p1 must not stop the sale.
    game().machines[1]->task = ServiceJob{Task::REFILL, 4.0};
    const double money = game().money;
    const double price = game().location("p1")->data->price;
    auto changed = count(&GameState::machines_changed);
    EXPECT_TRUE(econ().sell_point("p1"));
    // Money was read after both purchases, so the difference is the refund alone: half the point's
    // price, rounded to a whole number.
    EXPECT_DOUBLE_EQ(game().money, money + std::round(price / 2));
    EXPECT_EQ(changed->count, 1);
    EXPECT_EQ(last_cue_, "click");
    EXPECT_FALSE(game().location("p1")->unlocked);
    ASSERT_EQ(game().machines.size(), 2u);
    // The machine is found by its location, not its position: m2 leaves from the middle and the
    // others keep their ids and order.
    EXPECT_EQ(game().machines[0]->id, "m1");
    EXPECT_EQ(game().machines[1]->id, "m3");

    expect_refused(Refusal::NOT_OWNED, [&] { return econ().sell_point("p1"); });  // no longer owned
    expect_refused(Refusal::NOT_OWNED, [&] { return econ().sell_point("p9"); });
    game().location("p9")->unlocked = true;                  // open, but empty
    expect_refused(Refusal::NOT_OWNED, [&] { return econ().sell_point("p9"); });
    EXPECT_TRUE(game().location("p9")->unlocked);
}

TEST_F(ActionsTest, SellingTheOnlyMachineStopsTheClockUntilTheNextPurchase) {
    // p0 holds the only machine, and with none left the slot must stay where it is.
    ASSERT_TRUE(econ().sell_point("p0"));
    test::play_seconds(game(), 10.0);
    EXPECT_EQ(game().slot, 0);
    game().money = 1e6;
    ASSERT_TRUE(econ().buy_point("p1"));
    test::play_seconds(game(), Econ::SLOT_SECONDS);
    EXPECT_EQ(game().slot, 1);
}

TEST_F(ActionsTest, UpgradesCostHalfTheTypePriceTimesTheLevel) {
    // Half the type's price times the current level: a basic machine costs 30000 at level 1 and
    // 30000 * 2 = 60000 at level 2.
    EXPECT_DOUBLE_EQ(econ().upgrade_cost(m1()), 30000.0);
    game().money = 30000.0;
    auto changed = count(&GameState::machines_changed);
    EXPECT_TRUE(econ().upgrade_machine("m1"));
    EXPECT_EQ(m1().level, 2);
    EXPECT_EQ(changed->count, 1);
    EXPECT_DOUBLE_EQ(game().money, 0.0);
    EXPECT_DOUBLE_EQ(econ().upgrade_cost(m1()), 60000.0);
    game().money = 59999.0;
    expect_refused(Refusal::NO_MONEY, [&] { return econ().upgrade_machine("m1"); });
    expect_refused(Refusal::UNKNOWN, [&] { return econ().upgrade_machine("m7"); });

    const MachinePtr energy = add_machine("p1", "energy");
    const MachinePtr premium = add_machine("p2", "premium");
    EXPECT_DOUBLE_EQ(econ().upgrade_cost(*energy), 60000.0);
    EXPECT_DOUBLE_EQ(econ().upgrade_cost(*premium), 125000.0);
}

TEST_F(ActionsTest, SetPriceRoundsToTenKopecksThenClamps) {
    struct Case {
        double in;
        double out;
    };
    // Exact results: the price is written to the save file as it stands, and a half goes up.
    const Case cases[] = {{49.96, 50.0},  {500.04, 500.0}, {77.77, 77.8},   {100.05, 100.1},
                          {78.8, 78.8},   {12.0, 50.0},    {9999.0, 500.0}, {101.0, 101.0}};
    for (const Case& c : cases) {
        econ().set_price("m1", c.in);
        // Compared exactly, not within a tolerance. A whole number of tenths divided by 10 gives
        // the same double as the literal 77.8, while multiplying by 0.1 may leave a tail. Rounding
        // alone brings 49.96 to 50 and 500.04 to 500; 12 and 9999 need the clamp.
        EXPECT_EQ(m1().price, c.out) << c.in;
    }
    auto changed = count(&GameState::machines_changed);
    econ().set_price("m1", 101.0);  // unchanged still announces
    EXPECT_EQ(changed->count, 1);
    // An unknown machine and values that aren't finite are ignored without a signal. Infinity is
    // not clamped to 500, and the price stays at 101.
    econ().set_price("m9", 80.0);
    econ().set_price("m1", std::numeric_limits<double>::quiet_NaN());
    econ().set_price("m1", std::numeric_limits<double>::infinity());
    EXPECT_EQ(changed->count, 1);
    EXPECT_DOUBLE_EQ(m1().price, 101.0);
}

TEST_F(ActionsTest, ProfitEstimateIsCachedUntilMachinesChange) {
    const double estimate = econ().estimate_machine_profit(m1());
    double cups = 0.0;
    // The estimate covers a whole day of four slots: cups sold at the price of 100, less
    // ingredients and the point's rent, rounded to two decimals.
    for (int s = 0; s < 4; ++s) cups += econ().slot_demand(m1(), s);
    const MenuStats stats = econ().menu_stats(m1());
    const double rent = game().location("p0")->data->rent_per_day;
    EXPECT_NEAR(estimate, std::round((cups * 100.0 - cups * stats.cost - rent) * 100.0) / 100.0, 1e-9);

    m1().price = 200.0;  // behind the service's back: the cached figure stays
    EXPECT_DOUBLE_EQ(econ().estimate_machine_profit(m1()), estimate);
    // set_price announces machines_changed, which drops the cached figure; code that writes a
    // field directly has to emit the signal itself to get a new estimate.
    econ().set_price("m1", 200.0);
    EXPECT_NE(econ().estimate_machine_profit(m1()), estimate);

    // A machine whose location can't be found earns 0. The signal is sent by hand because the
    // field was written directly.
    m1().location_id = "nowhere";
    emit game().machines_changed();
    EXPECT_EQ(econ().estimate_machine_profit(m1()), 0.0);
}

TEST_F(ActionsTest, RefillServiceChargesTheSurchargedSumAndFillsEveryMachine) {
    m1().stock = {80, 80, 80, 80};
    expect_refused(Refusal::NOTHING_TO_DO, [&] { return econ().service_refill_all(); });  // everything full: price 0

    const MachinePtr a = add_machine("p1");
    const MachinePtr b = add_machine("p2");
    b->condition = 5.0;  // broken machines are filled too
    // Nor does a repair in progress keep a machine from being filled.
    b->task = ServiceJob{Task::REPAIR, 8.0};
    const PriceMap& p = econ().daily_prices();
    // Rounding happens twice: once for each machine, then again after the 10 % surcharge on the
    // sum. The full m1 adds nothing, so two empty machines of 80 portions are paid for.
    const double one = std::round(80 * (p[0] + p[1] + p[2] + p[3]));
    const double price = std::round(one * 2 * 1.1);
    EXPECT_DOUBLE_EQ(econ().refill_all_price(), price);

    game().money = price - 1;
    expect_refused(Refusal::NO_MONEY, [&] { return econ().service_refill_all(); });
    game().money = price;
    // Read before the purchase to show that the service charge stays out of the day's expenses.
    const double expense = econ().day_expense_;
    EXPECT_TRUE(econ().service_refill_all());
    EXPECT_DOUBLE_EQ(game().money, 0.0);
    EXPECT_EQ(a->stock, (Stock{80, 80, 80, 80}));
    EXPECT_EQ(b->stock, (Stock{80, 80, 80, 80}));
    EXPECT_EQ(last_cue_, "success");
    EXPECT_EQ(econ().day_expense_, expense);  // not a running cost
}

TEST_F(ActionsTest, RepairServiceRoundsOnceAfterTheDiscountedSum) {
    expect_refused(Refusal::NOTHING_TO_DO, [&] { return econ().service_repair_all(); });  // all at 100
    research_done("cups");
    research_done("energy_machine");  // discount 0.15
    // The task is set to need a single repair, so even one counted machine would complete it.
    set_single_task("repair", 1);
    m1().condition = 99.0;                     // 150 * 0.85 = 127.5
    add_machine("p1")->condition = 99.0;       // again 127.5: 255 summed, 256 if rounded each
    EXPECT_DOUBLE_EQ(econ().repair_all_price(), 255.0);
    // Exactly the price that was rounded once; a charge rounded for each machine would need 256
    // and be refused.
    game().money = 255.0;
    EXPECT_TRUE(econ().service_repair_all());
    EXPECT_DOUBLE_EQ(game().money, 0.0);
    for (const MachinePtr& m : game().machines) EXPECT_DOUBLE_EQ(m->condition, 100.0);
    // Repairs bought as a service don't count toward the "repair" task.
    EXPECT_FALSE(game().daily_tasks[0].done);
}

TEST_F(ActionsTest, MarketingBoostCostsTwoHundredCoins) {
    // The boost is paid in coins, apart from money, and takes effect by setting festival_active.
    game().coins = 199;
    expect_refused(Refusal::NO_COINS, [&] { return econ().service_marketing_boost(); });
    EXPECT_FALSE(game().festival_active);
    game().coins = 200;
    EXPECT_TRUE(econ().service_marketing_boost());
    EXPECT_EQ(game().coins, 0);
    EXPECT_TRUE(game().festival_active);
    EXPECT_EQ(last_cue_, "success");
}

TEST_F(ActionsTest, HiringPricesThreeDaysOfWagesAndKeepsIdsUnique) {
    // Three days of wages: 3 * 1500 at skill 1, and 3 * 2700 at skill 5, as each further skill
    // step adds 300 a day.
    EXPECT_DOUBLE_EQ(econ().hire_cost(Role::TECHNICIAN, 1), 4500.0);
    EXPECT_DOUBLE_EQ(econ().hire_cost(Role::TECHNICIAN, 5), 8100.0);
    // 7 is no role, so its cost is 0. Hiring must refuse it by role, since a check of money alone
    // would let it through for free.
    EXPECT_DOUBLE_EQ(econ().hire_cost(static_cast<Role>(7), 1), 0.0);
    expect_refused(Refusal::UNKNOWN, [&] { return econ().hire_employee(static_cast<Role>(7), 1, "X"); });
    // Skill starts at 1; zero and negative values are refused before any price matters.
    expect_refused(Refusal::BAD_AMOUNT, [&] { return econ().hire_employee(Role::TECHNICIAN, 0, "X"); });
    expect_refused(Refusal::BAD_AMOUNT, [&] { return econ().hire_employee(Role::TECHNICIAN, -3, "X"); });
    game().money = 4499.0;
    expect_refused(Refusal::NO_MONEY, [&] { return econ().hire_employee(Role::TECHNICIAN, 1, "X"); });

    game().money = 1e6;
    auto changed = count(&GameState::machines_changed);
    ASSERT_TRUE(econ().hire_employee(Role::TECHNICIAN, 2, "Пётр"));
    ASSERT_TRUE(econ().hire_employee(Role::MARKETER, 1, "Анна"));
    EXPECT_EQ(changed->count, 2);
    const VMEmployee& first = *game().employees[0];
    EXPECT_EQ(first.id, "e1");
    EXPECT_EQ(first.name, "Пётр");
    EXPECT_EQ(first.skill, 2);
    EXPECT_EQ(first.role_data->role, Role::TECHNICIAN);
    EXPECT_EQ(first.fatigue, 0.0);
    EXPECT_FALSE(first.resting_today);

    // After this one employee, e2, is left. An id made from the number of employees would be e2
    // again, so the next hire must be e3; otherwise firing by id could hit the wrong person.
    econ().fire_employee("e1");
    ASSERT_TRUE(econ().hire_employee(Role::MANAGER, 1, "Олег"));
    EXPECT_EQ(game().employees.back()->id, "e3");
    econ().fire_employee("e2");
    ASSERT_EQ(game().employees.size(), 1u);
    EXPECT_EQ(game().employees[0]->id, "e3");
}

TEST_F(ActionsTest, FiringAndRestingAnnounceAsDesigned) {
    game().money = 1e6;
    ASSERT_TRUE(econ().hire_employee(Role::TECHNICIAN, 1, "Пётр"));
    auto changed = count(&GameState::machines_changed);
    // Firing an unknown id removes nobody but still announces a change.
    econ().fire_employee("e9");
    EXPECT_EQ(changed->count, 1);
    EXPECT_EQ(game().employees.size(), 1u);

    econ().toggle_rest("e1");
    EXPECT_TRUE(game().employees[0]->resting_today);
    econ().toggle_rest("e1");
    EXPECT_FALSE(game().employees[0]->resting_today);
    // The counter runs on from the firing: 1 + 2 toggles = 3. Unlike firing, toggling an unknown
    // id announces nothing, so it stays at 3.
    EXPECT_EQ(changed->count, 3);
    econ().toggle_rest("e9");
    EXPECT_EQ(changed->count, 3);
}

}  // namespace
}  // namespace bodro::test
