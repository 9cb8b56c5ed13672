/*
 * Checks the formulas of the game's records: machines, research nodes, employees and competitors.
 * Each test builds a record directly from catalog data, sets its public fields and compares the
 * results, with no game or service running. Records may also be built without their catalog data,
 * and the tests fix what the formulas give then: zeros and unchanged state.
 */
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/vm_competitor.h"
#include "core/vm_employee.h"
#include "core/vm_machine.h"
#include "core/vm_research.h"

namespace bodro {
namespace {

// The constructor takes only id, type and location, so level and condition are set afterwards. An
// unnamed case gets level 1 and full condition.
VMMachine machine_of(const char* type, int level = 1, double condition = 100.0) {
    VMMachine m("m1", Catalog::machine_by_id(type), "p0");
    m.level = level;
    m.condition = condition;
    return m;
}

// Prices match Stock index for index; the refill test relies on this order.
const PriceMap PRICES = {30.0, 15.0, 20.0, 8.0};

TEST(Machine, NewMachineTakesItsTypeAndDefaults) {
    const VMMachine m = machine_of("basic");
    EXPECT_EQ(m.name, "Классический автомат");
    EXPECT_EQ(m.menu, Econ::DEFAULT_MENU);
    EXPECT_EQ(m.stock, VMMachine::empty_stock());
    EXPECT_DOUBLE_EQ(m.price, 100.0);
    EXPECT_FALSE(m.is_busy());

    const VMMachine untyped("m2", std::nullopt, "p1");
    EXPECT_EQ(untyped.name, "Автомат");
}

TEST(Machine, CapacityGrowsWithLevel) {
    struct Case { const char* type; int level; int capacity; };
    // Each level after the first adds 10 portions: basic at level 3 holds 80 + 2 * 10 = 100.
    const Case cases[] = {{"basic", 1, 80}, {"basic", 3, 100}, {"energy", 1, 140}, {"premium", 1, 220}, {"premium", 2, 230}};
    for (const auto& c : cases) EXPECT_EQ(machine_of(c.type, c.level).capacity(), c.capacity) << c.type << c.level;
}

TEST(Machine, BrokenAtTheThreshold) {
    // The limit itself counts as broken: 15.0 is, 15.5 is not.
    EXPECT_TRUE(machine_of("basic", 1, 15.0).is_broken());
    EXPECT_TRUE(machine_of("basic", 1, 0.0).is_broken());
    EXPECT_FALSE(machine_of("basic", 1, 15.5).is_broken());
}

TEST(Machine, RefillPaysEveryIngredientUpToCapacity) {
    VMMachine m = machine_of("basic");
    // Empty basic machine: 80 portions of each of the four ingredients.
    EXPECT_DOUBLE_EQ(m.refill_cost(PRICES), 80 * (30.0 + 15.0 + 20.0 + 8.0));

    m.stock = {70, 80, 79, 0};
    const double full = 10 * 30.0 + 0 + 1 * 20.0 + 80 * 8.0;  // 960
    EXPECT_DOUBLE_EQ(m.refill_cost(PRICES), full);
    EXPECT_DOUBLE_EQ(m.refill_cost(PRICES, 0.1), 864.0);
    // Rounding comes after the discount: 10 * 30.1 raises the sum to 961, and 961 * 0.9 = 864.9 is
    // charged as 865.
    EXPECT_DOUBLE_EQ(m.refill_cost({30.1, 15.0, 20.0, 8.0}, 0.1), std::round((full + 1.0) * 0.9));

    // The returned sum is the cost worked out before filling; once the stock is full the same
    // question gives 0.
    const double paid = m.fill_stock(PRICES, 0.1);
    EXPECT_DOUBLE_EQ(paid, 864.0);
    EXPECT_EQ(m.stock, (Stock{80, 80, 80, 80}));
    EXPECT_DOUBLE_EQ(m.refill_cost(PRICES), 0.0);
}

TEST(Machine, RepairCostByTypeAndWear) {
    struct Case { const char* type; double condition; double cost; };
    // The cost is the missing condition times a rate per type: basic 10 * 150, premium 60 * 90,
    // energy 50 * 105.
    const Case cases[] = {{"basic", 100.0, 0.0}, {"basic", 90.0, 1500.0}, {"premium", 40.0, 5400.0}, {"energy", 50.0, 5250.0}};
    for (const auto& c : cases) {
        VMMachine m = machine_of(c.type, 1, c.condition);
        EXPECT_DOUBLE_EQ(m.repair_cost(), c.cost) << c.type;
        // repair() must work out its cost before it restores the condition, or it would return 0.
        EXPECT_DOUBLE_EQ(m.repair(), c.cost);
        EXPECT_DOUBLE_EQ(m.condition, 100.0);
    }
}

TEST(Machine, DailyWearByDurabilityAndLevel) {
    struct Case { const char* type; int level; double start; double after; };
    // Basic loses 2 points a day, and each level after the first takes 5 % off that: level 3 loses
    // 2 * 0.9 = 1.8, level 31 loses 2 * -0.5 = -1 and so gains a point. The result is held between
    // 0 and 100.
    const Case cases[] = {
        {"basic", 1, 100.0, 98.0},  {"energy", 1, 100.0, 98.8}, {"premium", 1, 100.0, 99.0},
        {"basic", 3, 100.0, 98.2},  {"basic", 1, 1.0, 0.0},
        {"basic", 21, 50.0, 50.0},  // the level relief has reached 100 %
        {"basic", 31, 50.0, 51.0},  // beyond it the condition rises...
        {"basic", 31, 99.5, 100.0}, // ...but never above 100
    };
    for (const auto& c : cases) {
        VMMachine m = machine_of(c.type, c.level, c.start);
        m.apply_daily_wear();
        EXPECT_NEAR(m.condition, c.after, 1e-9) << c.type << " level " << c.level;
    }
}

TEST(Machine, WithoutTypeFormulasAreInert) {
    VMMachine m("m9", std::nullopt, "p3");
    m.condition = 40.0;
    // With capacity 0 these portions are a surplus of 5 each, so a plain capacity minus stock
    // would be negative and give a negative price.
    m.stock = {5, 5, 5, 5};
    EXPECT_EQ(m.capacity(), 0);
    EXPECT_DOUBLE_EQ(m.repair_cost(), 0.0);
    EXPECT_DOUBLE_EQ(m.refill_cost(PRICES), 0.0);
    EXPECT_DOUBLE_EQ(m.fill_stock(PRICES), 0.0);
    EXPECT_EQ(m.stock, (Stock{5, 5, 5, 5})) << "filling must not take portions out";
    m.apply_daily_wear();
    EXPECT_DOUBLE_EQ(m.condition, 40.0);
}

TEST(Research, ProgressAndAdvance) {
    VMResearch node(Catalog::tech_by_id("latte"), VMResearch::AVAILABLE);  // 4 hours
    EXPECT_FALSE(node.advance(2.0)) << "only a node in progress advances";
    EXPECT_DOUBLE_EQ(node.progress_hours, 0.0);

    node.state = VMResearch::IN_PROGRESS;
    EXPECT_FALSE(node.advance(2.0));
    EXPECT_DOUBLE_EQ(node.progress(), 0.5);
    // 2 + 5 hours pass the 4 needed. advance() returns true only for the call that finishes the
    // node, so a caller can act on completion once.
    EXPECT_TRUE(node.advance(5.0));
    EXPECT_DOUBLE_EQ(node.progress_hours, 4.0) << "overshoot stops at the technology's hours";
    EXPECT_TRUE(node.is_done());
    EXPECT_FALSE(node.advance(2.0)) << "a done node finishes only once";
    EXPECT_DOUBLE_EQ(node.progress(), 1.0);
}

TEST(Research, ProgressWithoutUsableHours) {
    VMResearch none(std::nullopt, VMResearch::AVAILABLE);
    // Without hours there is nothing to divide by, so progress depends on the state alone: 0 until
    // done, then 1.
    EXPECT_DOUBLE_EQ(none.progress(), 0.0);
    none.state = VMResearch::DONE;
    EXPECT_DOUBLE_EQ(none.progress(), 1.0);

    TechData instant;
    instant.hours = 0.0;
    VMResearch zero(instant, VMResearch::IN_PROGRESS);
    EXPECT_DOUBLE_EQ(zero.progress(), 0.0);
    EXPECT_TRUE(zero.advance(2.0));
    EXPECT_DOUBLE_EQ(zero.progress(), 1.0);
}

TEST(Employee, SalaryEffectivenessAndDayEnd) {
    VMEmployee e("e1", "Иван", Catalog::role_by_enum(Role::MANAGER), 5);
    EXPECT_DOUBLE_EQ(e.salary(), 3600.0);
    EXPECT_DOUBLE_EQ(VMEmployee("e2", "Без роли", std::nullopt, 5).salary(), 0.0);

    struct Eff { double fatigue; double value; };
    // Effectiveness is 1 - fatigue / 130 with a floor of 0.3. Fatigue 91 lands exactly on the
    // floor, and 100 would give 0.23 without it.
    for (const Eff c : {Eff{0, 1.0}, Eff{50, 1.0 - 50.0 / 130.0}, Eff{91, 0.3}, Eff{100, 0.3}}) {
        e.fatigue = c.fatigue;
        EXPECT_NEAR(e.effectiveness(), c.value, 1e-9) << "fatigue " << c.fatigue;
    }

    struct Day { double fatigue; bool rest; double after; };
    // A working day adds 15 up to 100, so 95 ends at 100; a day off takes away 50 down to 0, so 30
    // ends at 0 and 80 at 30.
    for (const Day c : {Day{95, false, 100}, Day{10, false, 25}, Day{30, true, 0}, Day{80, true, 30}}) {
        e.fatigue = c.fatigue;
        e.resting_today = c.rest;
        e.end_day();
        EXPECT_DOUBLE_EQ(e.fatigue, c.after);
        EXPECT_FALSE(e.resting_today) << "a day off lasts one day";
    }
}

TEST(Competitor, Strength) {
    VMCompetitor c;
    c.machines = 3;
    c.marketing = 1.0;
    EXPECT_DOUBLE_EQ(c.strength(), 4.5);
}

}  // namespace
}  // namespace bodro
