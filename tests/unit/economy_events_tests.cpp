/*
 * Checks what random events and rival companies do to the game. Most event tests pass a record
 * from the event table straight to the economy service and compare machine conditions, money,
 * expenses or flags before and after. Others go through the daily roll or the cancellation, which
 * also update the active event and emit a signal. The rival tests advance competitors day by day
 * and watch their capital, machine counts and effect on the player's estimates.
 */
#include <stdexcept>

#include "core/events.h"
#include "economy_fixture.h"

namespace bodro::test {
namespace {

class EventsTest : public EconomyTest {
protected:
    // The id must exist in the event table, since the lookup result is dereferenced without a
    // check.
    void apply(const std::string& id) { econ().apply_event(*BPEvents::by_id(id)); }
    const VMCompetitor& rival(const std::string& id) {
        for (const CompetitorPtr& c : game().competitors)
            if (c->id == id) return *c;
        // A reference cannot stand for "not found", so an unknown id ends the test with its name
        // in the message.
        throw std::runtime_error("no rival " + id);
    }
};

// With an empty list there is no lowest or random machine to pick, and no fine to charge.
TEST_F(EventsTest, MachineEventsWithoutMachinesChangeNothing) {
    game().machines.clear();
    game().money = 5000.0;
    for (const char* id : {"breakdown", "sanitary", "vandalism", "power_outage"}) {
        apply(id);
        EXPECT_DOUBLE_EQ(game().money, 5000.0) << id;
    }
}

TEST_F(EventsTest, EachEffectActsOnTheGameAsDesigned) {
    const MachinePtr a = add_machine("p1");
    const MachinePtr b = add_machine("p2");
    struct Case {
        const char* id;
        std::array<double, 3> before;  // m1, a, b
        std::array<double, 3> after;
        double money_delta;
    };
    // Breakdown sets one machine, the worst, to 10. Sanitary fines 10000 for each machine under
    // 50, so 49.9 and 10 cost 20000 together. A power outage takes 12 from every machine and stops
    // at zero, so 10 becomes 0 and 50 becomes 38.
    const Case cases[] = {
        {"breakdown", {100, 100, 100}, {10, 100, 100}, 0},
        {"breakdown", {60, 5, 5}, {60, 10, 5}, 0},              // first among the lowest, raised to 10
        {"sanitary", {49.9, 50, 10}, {49.9, 50, 10}, -20000},   // exactly 50 is not fined
        {"power_outage", {10, 50, 100}, {0, 38, 88}, 0},
        {"bonus", {100, 100, 100}, {100, 100, 100}, 20000},
        {"theft", {100, 100, 100}, {100, 100, 100}, -5000},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) game().machines[i]->condition = c.before[i];
        const double money = game().money;
        apply(c.id);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(game().machines[i]->condition, c.after[i]) << c.id << " " << i;
        EXPECT_DOUBLE_EQ(game().money, money + c.money_delta) << c.id;
    }
}

TEST_F(EventsTest, FinesAreExpensesButTheftIsNot) {
    add_machine("p1");
    add_machine("p2");
    for (const MachinePtr& m : game().machines) m->condition = 40.0;
    const double expense = econ().day_expense_;
    apply("sanitary");
    EXPECT_DOUBLE_EQ(econ().day_expense_, expense + 30000.0);

    // Less than the theft takes: 3000 - 5000 leaves -2000, so the balance may go below zero. The
    // day's expense stays at the three fines of 10000.
    game().money = 3000.0;
    auto money = count(&GameState::money_changed);
    apply("theft");
    EXPECT_DOUBLE_EQ(game().money, -2000.0);
    EXPECT_EQ(money->count, 1);
    EXPECT_DOUBLE_EQ(econ().day_expense_, expense + 30000.0);
}

TEST_F(EventsTest, DemandAndSurgeEventsSetTheirFlags) {
    apply("festival");
    EXPECT_TRUE(game().festival_active);
    // Both events raise the same flag, so it is lowered here to show that the second one sets it
    // by itself.
    game().festival_active = false;
    apply("good_review");
    EXPECT_TRUE(game().festival_active);
    apply("coffee_surge");
    EXPECT_EQ(game().price_surge_days, 3);

    // A record that lacks its magnitude falls back to the table's.
    EventRecord bare = *BPEvents::by_id("theft");
    bare.amounts.clear();
    game().money = 10000.0;
    econ().apply_event(bare);
    EXPECT_DOUBLE_EQ(game().money, 5000.0);
}

TEST_F(EventsTest, VandalismDamagesOneMachineNotBelowZero) {
    add_machine("p1");
    add_machine("p2")->condition = 10.0;
    for (int i = 0; i < 12; ++i) apply("vandalism");
    double total_loss = 0.0;
    for (const MachinePtr& m : game().machines) {
        EXPECT_GE(m->condition, 0.0);
        // Sums the damage from each machine's starting condition, 10 for m3 and 100 for the
        // others. Twelve hits of at most 25 on one machine each cannot exceed 300.
        total_loss += (m->id == "m3" ? 10.0 : 100.0) - m->condition;
    }
    EXPECT_GT(total_loss, 0.0);
    EXPECT_LE(total_loss, 12 * 25.0);
}

TEST_F(EventsTest, TheRollEitherFiresAnAppliedEventOrClearsIt) {
    game().active_event = *BPEvents::by_id("festival");
    // The roll is called directly, with no weather draw ahead of it, so the seed is chosen by its
    // first fraction.
    seed_for_no_event(false);
    auto fired = count(&GameState::event_fired);
    econ().roll_event();
    EXPECT_TRUE(game().active_event.empty());
    EXPECT_EQ(fired->count, 0);

    EventRecord received;
    QObject::connect(&game(), &GameState::event_fired, &game(), [&](const EventRecord& e) { received = e; });
    int events = 0;
    // Stops at five events, and the limit of 200 rolls makes a roll that never fires fail the test
    // instead of looping forever.
    for (int i = 0; i < 200 && events < 5; ++i) {
        econ().roll_event();
        if (!game().active_event.empty()) {
            ++events;
            EXPECT_EQ(received, game().active_event);
            EXPECT_NE(BPEvents::by_id(received.id), nullptr);
        }
    }
    EXPECT_EQ(events, 5);
    EXPECT_EQ(fired->count, 5);
}

TEST_F(EventsTest, CancellingUndoesOnlyTheSurge) {
    game().festival_active = true;
    game().active_event = *BPEvents::by_id("coffee_surge");
    game().price_surge_days = 3;
    EventRecord received;
    QObject::connect(&game(), &GameState::event_fired, &game(), [&](const EventRecord& e) { received = e; });
    // The surge countdown is zeroed, yet the festival flag survives. Listeners receive a special
    // "cancelled" record, while the active event itself becomes empty.
    econ().cancel_active_event();
    EXPECT_TRUE(game().active_event.empty());
    EXPECT_EQ(game().price_surge_days, 0);
    EXPECT_TRUE(game().festival_active);
    EXPECT_EQ(received.id, "cancelled");
    EXPECT_EQ(received.title, "Событие отменено");
}

TEST_F(EventsTest, RivalsGrowAndPayByTheirStrategy) {
    // Saving 15 a day from 500, this rival holds 785 after day 19 and still has one machine. Day
    // 20 brings it to 800, which is spent in full on the second.
    for (int day = 1; day <= 19; ++day) econ().advance_competitors();
    EXPECT_EQ(rival("megavending").machines, 1);
    EXPECT_DOUBLE_EQ(rival("megavending").capital, 500.0 + 19 * 15.0);
    econ().advance_competitors();
    EXPECT_EQ(rival("megavending").machines, 2);
    EXPECT_DOUBLE_EQ(rival("megavending").capital, 0.0);
    for (int day = 21; day <= 200; ++day) econ().advance_competitors();
    for (const char* id : {"fastcoffee", "coffeeexpress"}) {
        EXPECT_EQ(rival(id).machines, 1) << id;
        EXPECT_GE(rival(id).capital, 80.0) << id;
        EXPECT_LE(rival(id).capital, 100.0) << id;
    }
    EXPECT_GT(rival("megavending").market_share, 0.0);

    CompetitorPtr big = game().competitors[1];
    // Ample capital rules out lack of money, so the unchanged count shows a ceiling on a rival's
    // machines.
    big->machines = 14;
    big->capital = 1e9;
    econ().advance_competitors();
    EXPECT_EQ(big->machines, 14);
}

TEST_F(EventsTest, RecomputedSharesAnnounceAndClearProfitEstimates) {
    // This first call can leave a cached estimate behind. Unless the recomputed shares clear it,
    // the last check would get the same number back and fail.
    const double before = econ().estimate_machine_profit(m1());
    auto changed = count(&GameState::machines_changed);
    game().competitors[0]->machines = 10;  // a much stronger rival lowers the player's demand
    econ().advance_competitors();
    EXPECT_EQ(changed->count, 1);
    EXPECT_LT(econ().estimate_machine_profit(m1()), before);
}

}  // namespace
}  // namespace bodro::test
