/*
 * Checks how a slot's sales come about: traffic, time of day, competition, price, menu and
 * condition give a demand, stock limits it to whole cups, and the cups give revenue, ingredient
 * use and cost. advance_slot does this for the machines, adds the income to the machine, game and
 * day totals, and closes the day on its fourth call. Ingredient prices are drawn from a seed made
 * of the day number, so the tests can work them out again with a generator of their own.
 */
#include <cmath>

#include "economy_fixture.h"

namespace bodro::test {
namespace {

// Uses the fixture unchanged, so the first sale still earns its achievement, which one test
// checks. The tests here compare income and revenue and not money.
class SalesTest : public EconomyTest {};

TEST_F(SalesTest, PriceFactorFollowsElasticityWithinItsClamp) {
    struct Case {
        double price;
        double factor;
    };
    // The factor is (100 / price) ^ 1.15, held between 0.4 and 1.9. A price of 200 gives about
    // 0.45 and stays inside.
    const Case cases[] = {
        {100.0, 1.0},
        {50.0, 1.9},    // 2^1.15 = 2.22, clamped
        {200.0, std::pow(0.5, 1.15)},
        {300.0, 0.4},   // 0.28 before the floor
        {500.0, 0.4},
        {10.0, 1.9},    // below the minimum price it counts as the minimum
    };
    for (const Case& c : cases) {
        m1().price = c.price;
        EXPECT_NEAR(econ().price_factor(m1()), c.factor, 1e-9) << "price " << c.price;
    }
}

TEST_F(SalesTest, StarterMachineSellsTheMorningDemandOfATraffic60Point) {
    const std::string point = point_with_traffic(60.0);
    ASSERT_FALSE(point.empty());
    m1().location_id = point;
    // Competition takes about 16 percent away: 60 * 0.35 = 21 for the morning slot, times 0.841,
    // is 17.67.
    const double competition = 1.0 - 0.2 * 3.85 / 4.85;
    const double demand = econ().slot_demand(m1(), 0);
    EXPECT_NEAR(demand, 60.0 * 0.35 * competition, 1e-9);
    EXPECT_NEAR(demand, 17.67, 0.01);

    econ().advance_slot();
    // Demand is cut down to 17 whole cups. An espresso takes one coffee and one cup, so 40 - 17 =
    // 23 are left of each.
    EXPECT_EQ(m1().stock, (Stock{23, 40, 40, 23}));
    EXPECT_EQ(m1().total_served, 17);
    EXPECT_DOUBLE_EQ(m1().total_revenue, 1700.0);
    EXPECT_DOUBLE_EQ(game().accumulated_income, 1700.0);
    EXPECT_DOUBLE_EQ(game().total_revenue, 1700.0);
    EXPECT_DOUBLE_EQ(econ().day_report().revenue, 1700.0);
    EXPECT_NEAR(econ().day_ingredient_cost_, 17 * (econ().daily_prices()[COFFEE] + econ().daily_prices()[CUP]),
                1e-9);
    EXPECT_EQ(game().slot, 1);
    EXPECT_TRUE(game().achievements.count("first_sale"));
}

TEST_F(SalesTest, DemandIsZeroForAMissingPointAndAnInvalidSlot) {
    EXPECT_GT(econ().slot_demand(m1(), 3), 0.0);
    // The valid slots are 0 to 3.
    EXPECT_EQ(econ().slot_demand(m1(), 4), 0.0);
    m1().location_id = "nowhere";
    EXPECT_EQ(econ().slot_demand(m1(), 0), 0.0);
    // A machine at an unknown point sells nothing, and the step still goes through.
    econ().advance_slot();
    EXPECT_EQ(m1().total_served, 0);
}

TEST_F(SalesTest, MenuAveragesCountUnknownDrinksAndLimitSalesByTheScarcestIngredient) {
    m1().menu = {"espresso", "latte"};
    MenuStats stats = econ().menu_stats(m1());
    EXPECT_EQ(stats.n, 2);
    // The figures are averages over the menu: (1.0 + 1.25) / 2 for the premium, and one milk in
    // latte alone gives 0.5.
    EXPECT_DOUBLE_EQ(stats.premium, 1.125);
    EXPECT_DOUBLE_EQ(stats.use[COFFEE], 1.0);
    EXPECT_DOUBLE_EQ(stats.use[MILK], 0.5);
    EXPECT_DOUBLE_EQ(stats.use[SYRUP], 0.0);
    EXPECT_DOUBLE_EQ(stats.use[CUP], 1.0);
    const PriceMap& p = econ().daily_prices();
    EXPECT_NEAR(stats.cost, p[COFFEE] + 0.5 * p[MILK] + p[CUP], 1e-9);

    // 3 milk at 0.5 a cup allow 6 cups, while coffee would allow 40. Those 6 cups take 6 coffee, 3
    // milk and 6 cups.
    m1().stock = {40, 3, 40, 40};
    econ().advance_slot();
    EXPECT_EQ(m1().total_served, 6);
    EXPECT_EQ(m1().stock, (Stock{34, 0, 40, 34}));
    EXPECT_DOUBLE_EQ(m1().total_revenue, 6 * 100.0 * 1.125);

    // An unknown drink adds nothing but still counts in n, so it halves the averages: 1.0 / 2 =
    // 0.5.
    m1().menu = {"espresso", "no_such_drink"};
    stats = econ().menu_stats(m1());
    EXPECT_EQ(stats.n, 2);
    EXPECT_DOUBLE_EQ(stats.premium, 0.5);
    EXPECT_DOUBLE_EQ(stats.use[COFFEE], 0.5);
}

TEST_F(SalesTest, MenuFactorRewardsPremiumDrinks) {
    const double espresso_only = econ().slot_demand(m1(), 0);
    m1().menu = {"espresso", "latte"};
    // The quotient cancels traffic, slot and competition and leaves only the menu's effect.
    EXPECT_NEAR(econ().slot_demand(m1(), 0) / espresso_only, 1.0025, 1e-12);
}

TEST_F(SalesTest, BrokenAndBusyMachinesSellNothing) {
    // 15 still counts as broken, while 16 further down sells again.
    m1().condition = 15.0;
    econ().advance_slot();
    EXPECT_EQ(m1().total_served, 0);

    // slot_demand does not drop to zero for a broken machine; advance_slot holds the sales back.
    // Dividing by the wear factor at 15, which is 0.575, gives the demand at full condition.
    const double full = econ().slot_demand(m1(), 1) / (1.0 - (100.0 - 15.0) / 200.0);
    m1().condition = 16.0;
    EXPECT_NEAR(econ().slot_demand(m1(), 1) / full, 0.58, 1e-12);
    econ().advance_slot();
    EXPECT_GT(m1().total_served, 0);

    const long long served = m1().total_served;
    // 100.0 is far more than one step works off, so the machine is still busy when the sales are
    // made.
    m1().task = ServiceJob{Task::REPAIR, 100.0};
    econ().advance_slot();
    EXPECT_EQ(m1().total_served, served);
}

TEST_F(SalesTest, RewardedBoostDoublesRevenueOnly) {
    game().rewarded_income_boost = true;
    econ().advance_slot();
    const long long cups = m1().total_served;
    ASSERT_GT(cups, 0);
    EXPECT_DOUBLE_EQ(m1().total_revenue, cups * 100.0 * 2.0);
    // Stock and ingredient cost follow the number of cups and know nothing of the boost.
    EXPECT_EQ(m1().stock[COFFEE], 40 - cups);
    EXPECT_NEAR(econ().day_ingredient_cost_,
                cups * (econ().daily_prices()[COFFEE] + econ().daily_prices()[CUP]), 1e-9);
}

TEST_F(SalesTest, RevenueIsRoundedToKopecks) {
    m1().price = 77.77;
    m1().menu = {"latte"};  // premium 1.25
    m1().stock = {80, 80, 80, 80};
    econ().advance_slot();
    const long long cups = m1().total_served;
    ASSERT_GT(cups, 0);
    // Rounding is done once, on the slot's total. Three cups would make 3 * 97.2125 = 291.6375 and
    // so 291.64, where rounding each cup first would give 291.63.
    EXPECT_DOUBLE_EQ(m1().total_revenue, std::round(cups * 77.77 * 1.25 * 100.0) / 100.0);
}

TEST_F(SalesTest, TheFourthSlotEndsTheDayWithinTheSameStep) {
    auto days = count(&GameState::day_changed);
    for (int i = 0; i < 3; ++i) econ().advance_slot();
    EXPECT_EQ(game().slot, 3);
    EXPECT_EQ(days->count, 0);
    // This step sells the last slot and closes day 1, so the history already holds that day's
    // entry afterwards.
    econ().advance_slot();
    EXPECT_EQ(game().slot, 0);
    EXPECT_EQ(game().day, 2);
    EXPECT_EQ(days->count, 1);
    ASSERT_EQ(game().pnl_history.size(), 1u);
    EXPECT_EQ(game().pnl_history[0].day, 1);
}

TEST_F(SalesTest, DailyPricesAreFixedPerDayAndFollowTheirFormula) {
    // Held as a copy, so it keeps day 1's prices after the day changes.
    const PriceMap first = econ().daily_prices();
    // One draw per ingredient, in index order. A draw from 0 to 1 becomes a factor from 0.8 to
    // 1.2, and the 1.001 grows by 0.001 a day.
    Rng rng(1 * 7919 + 13);
    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        const double fluctuation = 1.0 + (2.0 * rng.random() - 1.0) * 0.2;
        EXPECT_NEAR(first[i], Econ::INGREDIENT_BASE_PRICE[i] * 1.001 * fluctuation, 1e-9) << i;
    }
    // A surge or a difficulty change within the day does not move the day's prices.
    game().price_surge_days = 3;
    game().difficulty = 2;
    EXPECT_EQ(econ().daily_prices(), first);

    game().day = 2;
    const PriceMap second = econ().daily_prices();
    EXPECT_NE(second, first);
    Rng rng2(2 * 7919 + 13);
    const double coffee_fluct = 1.0 + (2.0 * rng2.random() - 1.0) * 0.2;
    // On the new day the surge (times 2) and the difficulty (times 1.15) count. Coffee has the
    // first draw, so one is enough here.
    EXPECT_NEAR(second[COFFEE], 30.0 * 1.002 * coffee_fluct * 2.0 * 1.15, 1e-9);
}

// Both games are on day 1, so prices remembered by day number alone would be carried over. The
// seed is the same, so the draws match and only the factor 1.15 differs.
TEST_F(SalesTest, ANewGameDoesNotReuseThePricesOfTheLastGamesDay) {
    const PriceMap normal = econ().daily_prices();
    game().difficulty = 2;
    game().new_game();
    const PriceMap hard = econ().daily_prices();
    for (int i = 0; i < INGREDIENT_COUNT; ++i) EXPECT_NEAR(hard[i], normal[i] * 1.15, 1e-9);
}

TEST_F(SalesTest, DailyRevenueEstimateIgnoresStockConditionJobsAndBoost) {
    m1().menu = {"espresso", "latte"};
    // Summed before stock, job and boost are set, so that an influence of theirs on the estimate
    // would show. Demand is not cut to whole cups here.
    double expected = 0.0;
    for (int s = 0; s < 4; ++s) expected += econ().slot_demand(m1(), s) * 100.0 * 1.125;
    m1().stock = {};
    m1().task = ServiceJob{Task::REFILL, 4.0};
    game().rewarded_income_boost = true;
    EXPECT_NEAR(econ().estimate_daily_revenue(), expected, 1e-9);
}

}  // namespace
}  // namespace bodro::test
