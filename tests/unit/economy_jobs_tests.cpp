/*
 * Drives a vending machine's refill and repair jobs through the economy's slot steps and checks
 * their time, price and effect. A start call only puts a job on the machine. Each advance_slot
 * works some of it off, and in the step that uses it up the cost is charged and the stock or
 * condition restored. The tests write condition, stock, money and staff straight into the shared
 * game state, so the expected figures follow from those values.
 */
#include <cmath>

#include "economy_fixture.h"

namespace bodro::test {
namespace {

class JobsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Keep the first sale's reward out of the money checks.
        game().achievements.insert("first_sale");
    }

    // Slot steps until the machine's job is gone (at most 10).
    int steps_until_done(VMMachine& m) {
        int steps = 0;
        // The cap keeps a job that never ends from hanging the test; such a job comes back as 10,
        // which the duration table never expects.
        while (m.is_busy() && steps < 10) {
            econ().advance_slot();
            ++steps;
        }
        return steps;
    }

    // Adds to the staff list directly, which leaves money untouched. A technician adds 0.1 of work
    // speed per skill point, scaled by effectiveness, so skill 3 without fatigue gives 1.3.
    void hire_technician(int skill, double fatigue) {
        auto e = std::make_shared<VMEmployee>("e1", "Иван", Catalog::role_by_enum(Role::TECHNICIAN), skill);
        e->fatigue = fatigue;
        game().employees.push_back(e);
    }
};

TEST_F(JobsTest, RefillIsPaidAtTheNextStepAndTheMachineSellsFromFullStock) {
    m1().stock = {0, 0, 0, 0};
    auto changed = count(&GameState::machines_changed);
    econ().start_refill("m1");
    EXPECT_EQ(changed->count, 1);
    // A step works off 4.0 at speed 1.0, so this job ends at the next step.
    EXPECT_EQ(m1().task, (ServiceJob{Task::REFILL, 4.0}));

    const double money = game().money;
    const double expense = econ().day_expense_;  // the start point's rent
    // Taken while the stock is still empty, because the step fills it.
    const double cost = m1().refill_cost(econ().daily_prices());
    ASSERT_GT(cost, 0.0);
    econ().advance_slot();
    EXPECT_FALSE(m1().is_busy());
    // The step's sales go to accumulated income and not to money, so only the refill shows here.
    EXPECT_DOUBLE_EQ(game().money, money - cost);
    EXPECT_DOUBLE_EQ(econ().day_expense_, expense + cost);
    const long long cups = m1().total_served;
    EXPECT_GT(cups, 0);
    // The refill comes before the sales within the step: 80 of each, less one coffee per espresso.
    EXPECT_EQ(m1().stock[COFFEE], 80 - cups);
    EXPECT_EQ(m1().stock[MILK], 80);
}

TEST_F(JobsTest, RepairDurationSetsTheNumberOfSteps) {
    struct Case {
        double condition;
        int skill;  // 0: no technician
        double duration;
        int steps;
    };
    // The duration is a tenth of the missing condition with a floor of 2.0, and a step takes 4
    // times the work speed from it. At condition 50 that is 5.0, then 1.0, then done: two steps.
    const Case cases[] = {
        {0.0, 0, 10.0, 3},
        {0.0, 3, 10.0, 2},  // speed 1.3: 10 - 5.2 = 4.8, then -0.4
        {90.0, 0, 2.0, 1},
        {50.0, 0, 5.0, 2},
        {100.0, 0, 2.0, 1},
    };
    for (const Case& c : cases) {
        // A fresh game per case drops the technician of the second one. At speed 1.3 the fourth
        // case would end in one step (5.0 - 5.2) and not in two.
        SetUp();
        if (c.skill > 0) hire_technician(c.skill, 0.0);
        m1().condition = c.condition;
        EXPECT_DOUBLE_EQ(EconomyManager::repair_duration(m1()), c.duration) << c.condition;
        econ().start_repair("m1");
        EXPECT_EQ(steps_until_done(m1()), c.steps) << c.condition << " skill " << c.skill;
        EXPECT_DOUBLE_EQ(m1().condition, 100.0);
    }
}

TEST_F(JobsTest, WorkSpeedCountsOnlyTechniciansByEffectiveness) {
    EXPECT_DOUBLE_EQ(econ().work_speed(), 1.0);
    hire_technician(3, 100.0);  // effectiveness floor 0.3
    game().employees.push_back(std::make_shared<VMEmployee>("e2", "Ольга", Catalog::role_by_enum(Role::MARKETER), 5));
    game().employees.push_back(std::make_shared<VMEmployee>("e3", "Без роли", std::nullopt, 5));
    // This comes to 1.09. The marketer and the employee without a role leave the speed alone
    // despite their skill of 5.
    EXPECT_NEAR(econ().work_speed(), 1.0 + 0.1 * 3 * 0.3, 1e-12);
}

TEST_F(JobsTest, RepairIsPricedByTheConditionAtCompletion) {
    m1().condition = 0.0;  // three steps
    econ().start_repair("m1");
    econ().advance_slot();
    m1().condition = 60.0;  // e.g. a day end's events moved it meanwhile
    const double money = game().money;
    econ().advance_slot();
    econ().advance_slot();
    EXPECT_FALSE(m1().is_busy());
    // Each missing point costs 150, so 40 points make 6000. The condition at the start would have
    // given 15000.
    EXPECT_DOUBLE_EQ(game().money, money - 40 * 150.0);
}

TEST_F(JobsTest, RepairAppliesTheDiscountAndAdvancesTheRepairTask) {
    research_done("energy_machine");
    set_single_task("repair", 1);
    m1().condition = 33.0;
    econ().start_repair("m1");
    const double money = game().money;
    const double expense = econ().day_expense_;
    steps_until_done(m1());
    const double cost = std::round(67 * 150.0 * 0.85);  // 8542.5 -> 8543
    // The reward goes to money alone; the day's expense holds the whole repair cost.
    EXPECT_DOUBLE_EQ(econ().day_expense_, expense + cost);
    // The task's reward is paid on completion.
    EXPECT_TRUE(game().daily_tasks[0].done);
    EXPECT_DOUBLE_EQ(game().money, money - cost + 1000.0);
}

// A cost of zero can be paid even with no money, and the 2.0 floor still makes the job last one
// step. The repair task counts finished repairs, not restored condition.
TEST_F(JobsTest, ARepairAtFullConditionCostsNothingAndStillCounts) {
    set_single_task("repair", 1);
    game().money = 0.0;
    econ().start_repair("m1");
    econ().advance_slot();
    EXPECT_FALSE(m1().is_busy());
    EXPECT_TRUE(game().daily_tasks[0].done);
}

TEST_F(JobsTest, AMachineTakesOneJobAtATime) {
    ASSERT_TRUE(econ().start_repair("m1"));
    const ServiceJob job = m1().task;
    // Attached after the first start, so that its own signal is not counted.
    auto changed = count(&GameState::machines_changed);
    EXPECT_EQ(econ().start_refill("m1").refusal, Refusal::BUSY);
    EXPECT_EQ(econ().start_repair("m1").refusal, Refusal::BUSY);
    EXPECT_EQ(econ().start_refill("m9").refusal, Refusal::UNKNOWN);
    EXPECT_EQ(m1().task, job);
    EXPECT_EQ(changed->count, 0);
}

// Payment is due at completion, so both jobs run their full time before they fail. Failure frees
// the machine and signals the change, but takes no money, books no expense and gives the task no
// progress.
TEST_F(JobsTest, UnpaidJobsEndWithoutEffect) {
    set_single_task("repair", 1);
    m1().stock = {1, 2, 3, 4};
    m1().condition = 50.0;
    game().money = 100.0;

    econ().start_refill("m1");
    const double expense = econ().day_expense_;
    auto changed = count(&GameState::machines_changed);
    econ().advance_slot();
    EXPECT_FALSE(m1().is_busy());
    EXPECT_EQ(changed->count, 1);
    EXPECT_DOUBLE_EQ(game().money, 100.0);
    // Milk is a steady measure here: the freed machine may sell in the same step, and espresso
    // uses only coffee and cups.
    EXPECT_EQ(m1().stock[MILK], 2);
    EXPECT_EQ(econ().day_expense_, expense);

    econ().start_repair("m1");
    // Condition 50 takes two steps and would cost 50 * 150 = 7500, far above the 100 at hand.
    for (int i = 0; i < 2; ++i) econ().advance_slot();
    EXPECT_FALSE(m1().is_busy());
    EXPECT_DOUBLE_EQ(m1().condition, 50.0);
    EXPECT_DOUBLE_EQ(game().money, 100.0);
    EXPECT_FALSE(game().daily_tasks[0].done);
}

TEST_F(JobsTest, StartsOnABusyOrMissingMachineAreIgnored) {
    econ().start_refill("m1");
    auto changed = count(&GameState::machines_changed);
    econ().start_repair("m1");
    econ().start_refill("m1");
    econ().start_refill("m9");
    econ().start_repair("m9");
    EXPECT_EQ(changed->count, 0);
    // The first job has to survive all four later starts.
    EXPECT_EQ(m1().task.type, Task::REFILL);
}

}  // namespace
}  // namespace bodro::test
