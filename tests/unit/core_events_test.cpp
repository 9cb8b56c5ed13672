/*
 * Checks the event table, the random draw from it and the separate cancellation notice. Rows are
 * looked up with by_id, which gives a pointer or null, while random_event hands out a copy the
 * caller may change. The draw uses the shared generator, so the test that depends on chance seeds
 * it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/events.h"
#include "core/rng.h"

namespace bodro {
namespace {

TEST(Events, TableRowsAndMagnitudes) {
    const auto& table = BPEvents::EVENTS();
    ASSERT_EQ(table.size(), 9u);
    std::set<std::string> ids;
    for (const auto& e : table) {
        EXPECT_EQ(e.effect, e.id);
        EXPECT_TRUE(e.tone == "bad" || e.tone == "good") << e.id;
        EXPECT_FALSE(e.title.empty());
        EXPECT_FALSE(e.desc.empty());
        ids.insert(e.id);
    }
    // A repeated id would collapse in the set and leave fewer than nine.
    EXPECT_EQ(ids.size(), 9u);

    struct Case { const char* id; const char* key; double value; };
    const Case cases[] = {{"sanitary", "fine", 10000.0}, {"coffee_surge", "days", 3.0}, {"theft", "loss", 5000.0},
                          {"vandalism", "damage", 25.0}, {"power_outage", "damage", 12.0}, {"bonus", "money", 20000.0}};
    for (const auto& c : cases) {
        const EventRecord* e = BPEvents::by_id(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        // -1.0 is the fallback for a missing key; no expected value is negative, so an absent
        // amount can't pass for a stored one.
        EXPECT_DOUBLE_EQ(e->amount(c.key, -1.0), c.value) << c.id;
    }
    EXPECT_DOUBLE_EQ(BPEvents::by_id("festival")->amount("money", -1.0), -1.0);
    EXPECT_TRUE(BPEvents::by_id("festival")->amounts.empty());
    EXPECT_EQ(BPEvents::by_id("meteor"), nullptr);
}

TEST(Events, RandomEventIsACopyAndReachesEveryRow) {
    // The fixed seed makes the 400 draws repeat on every run; with equal chances each of the nine
    // rows comes up about 44 times.
    shared_rng().seed(2024);
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) seen.insert(BPEvents::random_event().id);
    EXPECT_EQ(seen.size(), 9u);

    EventRecord copy = BPEvents::random_event();
    const std::string id = copy.id;
    copy.title = "changed";
    copy.amounts["fine"] = 1.0;
    EXPECT_NE(BPEvents::by_id(id)->title, "changed");
}

TEST(Events, CancellationNotice) {
    const EventRecord notice = BPEvents::cancellation_notice();
    EXPECT_EQ(notice.id, "cancelled");
    EXPECT_EQ(notice.title, "Событие отменено");
    EXPECT_TRUE(notice.tone.empty());
    EXPECT_TRUE(notice.amounts.empty());
    EXPECT_FALSE(notice.empty());
    EXPECT_TRUE(EventRecord{}.empty());
}

}  // namespace
}  // namespace bodro
