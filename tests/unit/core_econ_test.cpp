/*
 * Pins the numeric rules of the economy with small tables of inputs and expected results: tax,
 * level, season, ingredient order, drinks and wages. The tests call lookups on Econ and Catalog
 * and change nothing, so they don't depend on each other's order. Rows sit on both sides of a
 * limit, so a moved bound or a changed comparison fails with the input printed.
 */
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/econ.h"

namespace bodro {
namespace {

TEST(Econ, TaxIsMarginalOverTheBrackets) {
    struct Case { double profit; double tax; };
    // Only the part above a limit is taxed: 30001 pays 13 % of 1, 150000 pays 0.13 * 120000 =
    // 15600, and the next 50000 add 10000. A loss pays nothing.
    const Case cases[] = {
        {-5000.0, 0.0}, {0.0, 0.0}, {30000.0, 0.0}, {30001.0, 0.13},
        {150000.0, 15600.0}, {200000.0, 25600.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(Econ::tax(c.profit), c.tax, 1e-6) << "profit " << c.profit;
}

TEST(Econ, LevelCountsAThresholdAsReached) {
    struct Case { double revenue; int level; };
    const Case cases[] = {
        {0.0, 1}, {99999.99, 1}, {100000.0, 2}, {299999.0, 2}, {300000.0, 3},
        {49999999.0, 12}, {50000000.0, 13}, {1e12, 13}, {-1.0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Econ::level_for(c.revenue), c.level) << "revenue " << c.revenue;
}

TEST(Econ, SeasonsLastFifteenDays) {
    struct Case { int day; int season; };
    // Day / 15 is cut toward zero, then wrapped over four seasons: 60 / 15 = 4 gives 0, -1 gives
    // 0, and -20 gives -1, which wraps to 3.
    const Case cases[] = {{1, 0}, {14, 0}, {15, 1}, {29, 1}, {30, 2}, {45, 3}, {59, 3}, {60, 0}, {-1, 0}, {-20, 3}};
    for (const auto& c : cases) EXPECT_EQ(Econ::season_for(c.day), c.season) << "day " << c.day;
}

TEST(Econ, IngredientIndexFollowsTheFixedOrder) {
    EXPECT_EQ(Econ::ingredient_index("coffee"), COFFEE);
    EXPECT_EQ(Econ::ingredient_index("milk"), MILK);
    EXPECT_EQ(Econ::ingredient_index("syrup"), SYRUP);
    EXPECT_EQ(Econ::ingredient_index("cup"), CUP);
    EXPECT_EQ(Econ::ingredient_index("sugar"), -1);
}

TEST(Econ, DrinksAndTheirLookup) {
    ASSERT_EQ(Econ::DRINKS().size(), 5u);
    const DrinkData* espresso = Econ::drink("espresso");
    ASSERT_NE(espresso, nullptr);
    EXPECT_DOUBLE_EQ(espresso->price, Econ::REFERENCE_PRICE);
    const DrinkData* raf = Econ::drink("raf");
    ASSERT_NE(raf, nullptr);
    EXPECT_EQ(raf->recipe, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Econ::drink("mocha"), nullptr);
    // Every menu entry a technology unlocks must be a real drink.
    for (const auto& tech : Catalog::techs())
        if (tech.effect == Effect::UNLOCK_DRINK) {
            // For these technologies the value field holds a drink id; a misspelt one would unlock
            // nothing that can be looked up.
            EXPECT_NE(Econ::drink(tech.value), nullptr) << tech.id;
        }
}

TEST(Econ, SalaryGrowsWithSkill) {
    const auto tech = Catalog::role_by_enum(Role::TECHNICIAN);
    const auto manager = Catalog::role_by_enum(Role::MANAGER);
    const auto marketer = Catalog::role_by_enum(Role::MARKETER);
    ASSERT_TRUE(tech && manager && marketer);
    EXPECT_DOUBLE_EQ(tech->salary_for(1), 1500.0);
    EXPECT_DOUBLE_EQ(manager->salary_for(5), 3600.0);
    EXPECT_DOUBLE_EQ(marketer->salary_for(5), 3400.0);
}

}  // namespace
}  // namespace bodro
