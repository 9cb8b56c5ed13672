/*
 * Follows research nodes from payment at the start, through progress by day, boost or coins, to
 * what a finished node opens. A start takes the money and puts the node in progress; a day's hours
 * go to one node, a boost goes to all those in progress, and coins finish one outright. Finishing
 * hands out the node's grant and makes dependent nodes available. The tests rely on catalogue
 * order, where latte comes before cups, and on one research_changed signal per successful start,
 * boost or purchase.
 */
#include <algorithm>
#include <limits>

#include "economy_fixture.h"

namespace bodro::test {
namespace {

class ResearchTest : public EconomyTest {
protected:
    // The id has to exist, as the pointer is dereferenced at once.
    VMResearch& node(const std::string& id) { return *game().research_by_id(id); }
    void start(const std::string& id) {
        // Raises money to a million if it is lower, so that the cost is covered. A failed
        // assertion below ends only this helper, not the calling test.
        game().money = std::max(game().money, 1e6);
        ASSERT_TRUE(econ().start_research(id)) << id;
    }
};

TEST_F(ResearchTest, StartingPaysTheCostOnceAndNeedsAnAvailableNode) {
    auto changed = count(&GameState::research_changed);
    // One kopeck short. The refusal carries the full price of 15000, not the missing part, and the
    // query and the start give the same answer.
    game().money = 14999.99;
    EXPECT_EQ(econ().can_start_research("latte"), ActionResult::refused(Refusal::NO_MONEY, 15000.0));
    EXPECT_EQ(econ().start_research("latte"), ActionResult::refused(Refusal::NO_MONEY, 15000.0));
    EXPECT_EQ(changed->count, 0);

    // Having exactly the price is enough.
    game().money = 15000.0;
    EXPECT_TRUE(econ().start_research("latte"));
    EXPECT_DOUBLE_EQ(game().money, 0.0);
    EXPECT_EQ(node("latte").state, VMResearch::IN_PROGRESS);
    EXPECT_EQ(changed->count, 1);

    game().money = 1e6;
    // Three different reasons: already in progress, prerequisite not done, no such node. None of
    // them takes money or signals a change.
    EXPECT_EQ(econ().start_research("latte").refusal, Refusal::NOT_AVAILABLE);
    EXPECT_EQ(econ().start_research("cappuccino").refusal, Refusal::LOCKED);
    EXPECT_EQ(econ().start_research("warp_drive").refusal, Refusal::UNKNOWN);
    // A node marked available while its prerequisite is not done is still refused.
    node("cappuccino").state = VMResearch::AVAILABLE;
    EXPECT_EQ(econ().can_start_research("cappuccino").refusal, Refusal::LOCKED);
    EXPECT_EQ(econ().start_research("cappuccino").refusal, Refusal::LOCKED);
    EXPECT_DOUBLE_EQ(game().money, 1e6);
    EXPECT_EQ(changed->count, 1);
}

TEST_F(ResearchTest, OnlyTheFirstNodeInCatalogueOrderGainsTheDaysHours) {
    // Started in reverse, to show that catalogue order decides and not the order of the starts.
    start("cups");
    start("latte");
    econ().advance_research();
    EXPECT_DOUBLE_EQ(node("latte").progress_hours, 2.0);
    EXPECT_DOUBLE_EQ(node("cups").progress_hours, 0.0);
    // Latte needs 4 hours at 2 a day, so this call finishes it, and cups gets its first hours only
    // with the next one.
    econ().advance_research();
    EXPECT_TRUE(node("latte").is_done());
    EXPECT_DOUBLE_EQ(node("cups").progress_hours, 0.0);
    econ().advance_research();
    EXPECT_DOUBLE_EQ(node("cups").progress_hours, 2.0);
}

TEST_F(ResearchTest, AmericanoFinishesAtTheSecondDayEndCappedAtItsHours) {
    start("americano");
    econ().end_day();
    EXPECT_EQ(node("americano").state, VMResearch::IN_PROGRESS);
    // 2 + 2 makes 4 hours against a need of 3; the surplus is cut off.
    econ().end_day();
    EXPECT_TRUE(node("americano").is_done());
    EXPECT_DOUBLE_EQ(node("americano").progress_hours, 3.0);
    EXPECT_NE(std::find(game().unlocked_drinks.begin(), game().unlocked_drinks.end(), "americano"),
              game().unlocked_drinks.end());
}

TEST_F(ResearchTest, BoostAddsToEveryNodeInProgressAndFinishesWhatItCompletes) {
    auto changed = count(&GameState::research_changed);
    econ().boost_research(4.0);  // nothing in progress
    EXPECT_EQ(changed->count, 0);

    start("latte");
    start("cups");
    // The two starts have signalled as well, so the count begins again for the boost.
    changed->count = 0;
    // Each node gets the full 4 hours; they are not shared out. Two nodes finish, yet one signal
    // is sent.
    econ().boost_research(4.0);
    EXPECT_TRUE(node("latte").is_done());
    EXPECT_TRUE(node("cups").is_done());
    EXPECT_EQ(node("cold_drinks").state, VMResearch::AVAILABLE);
    EXPECT_EQ(changed->count, 1);

    start("cappuccino");
    econ().boost_research(4.0);
    EXPECT_EQ(node("cappuccino").state, VMResearch::IN_PROGRESS);
    EXPECT_DOUBLE_EQ(node("cappuccino").progress_hours, 4.0);
    // 4 of 6 hours is 0.667, and the cast cuts the percentage down to 66.
    EXPECT_EQ(static_cast<int>(node("cappuccino").progress() * 100), 66);

    // Boosts never take time away.
    for (double bad : {-5.0, 0.0, std::numeric_limits<double>::quiet_NaN()}) econ().boost_research(bad);
    // A NaN, once added, would stay in the sum, and the node could no longer reach its hours.
    EXPECT_DOUBLE_EQ(node("cappuccino").progress_hours, 4.0);
}

TEST_F(ResearchTest, FinishingUnlocksItsGrantAndOpensDependentNodes) {
    // A second machine, to show that a new drink goes on the menu of both.
    const MachinePtr second = add_machine("p1");
    research_done("latte");
    for (const char* id : {"cappuccino", "syrup_line", "premium_milk"})
        EXPECT_EQ(node(id).state, VMResearch::AVAILABLE) << id;
    // Finishing one node does not open everything that lies beyond it.
    EXPECT_EQ(node("raf").state, VMResearch::LOCKED);
    for (const MachinePtr& m : game().machines) EXPECT_EQ(m->menu, (std::vector<std::string>{"espresso", "latte"}));

    research_done("cups");
    for (const char* id : {"cold_drinks", "energy_machine", "thermal_cups"})
        EXPECT_EQ(node(id).state, VMResearch::AVAILABLE) << id;
    research_done("energy_machine");
    EXPECT_TRUE(game().is_machine_type_unlocked("energy"));
    EXPECT_EQ(node("auto_repair").state, VMResearch::AVAILABLE);
}

TEST_F(ResearchTest, FinishingForCoinsTakesTheFirstNodeInProgress) {
    game().coins = 1000;
    auto changed = count(&GameState::research_changed);
    // With nothing in progress the call is refused and the coins stay, although there are enough
    // of them.
    EXPECT_EQ(econ().service_finish_research().refusal, Refusal::NOTHING_TO_DO);
    EXPECT_EQ(game().coins, 1000);

    start("cups");
    start("latte");
    econ().advance_research();  // latte at 2 of 4
    game().coins = 499;
    changed->count = 0;
    // One coin short; as with money, the refusal carries the whole price.
    EXPECT_EQ(econ().service_finish_research(), ActionResult::refused(Refusal::NO_COINS, 500.0));
    EXPECT_EQ(game().coins, 499);
    EXPECT_EQ(changed->count, 0);

    game().coins = 500;
    EXPECT_TRUE(econ().service_finish_research());
    EXPECT_EQ(game().coins, 0);
    EXPECT_TRUE(node("latte").is_done());
    // Paying changes the state and leaves the hours as they were, so a done node can have fewer
    // hours than it needs.
    EXPECT_DOUBLE_EQ(node("latte").progress_hours, 2.0);
    EXPECT_EQ(node("cups").state, VMResearch::IN_PROGRESS);
    EXPECT_EQ(node("cappuccino").state, VMResearch::AVAILABLE);
    EXPECT_EQ(changed->count, 1);
}

}  // namespace
}  // namespace bodro::test
