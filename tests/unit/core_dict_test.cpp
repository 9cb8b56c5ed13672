/*
 * Checks how records are written to JSON and read back, including from damaged input. The JsonRead
 * helpers come first, since they define the fallback for a wrong type, a missing key or a number
 * out of range. The record tests then send machines, research, employees, competitors and daily
 * entries through to_dict(), text and from_dict(), and compare the result with the original.
 * Reading has to yield a usable record for any of the damaged inputs tried, with values clamped or
 * replaced by defaults.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/catalog.h"
#include "core/game_records.h"
#include "core/json_read.h"
#include "core/vm_competitor.h"
#include "core/vm_employee.h"
#include "core/vm_machine.h"
#include "core/vm_research.h"
#include "support/record_print.h"

namespace bodro {

namespace {

// Through text, as the save file does: every number may come back as a real.
template <typename Record>
auto round_trip(const Record& r) { return Record::from_dict(Json::parse(r.to_dict().dump())); }

// Values a damaged or hand-edited file may hold where a number, text or object belongs.
const Json HOSTILE[] = {
    Json("12"), Json(nullptr), Json::array({1, 2}), Json::object({{"a", 1}}), Json(true),
};

TEST(JsonRead, WrongTypesAndMissingKeysGiveTheFallback) {
    // Each helper has to refuse every kind but its own. The conditions below skip the one value
    // that is valid for it, such as the string for text().
    for (const Json& bad : HOSTILE) {
        const Json obj = {{"k", bad}};
        SCOPED_TRACE(bad.dump());
        EXPECT_DOUBLE_EQ(JsonRead::real(obj, "k", 7.5), 7.5);
        EXPECT_EQ(JsonRead::whole(obj, "k", 7), 7);
        // The string "12" is not converted to a number: the fallback 7 comes back.
        EXPECT_EQ(JsonRead::whole64(obj, "k", 7), 7);
        if (!bad.is_string()) {
            EXPECT_EQ(JsonRead::text(obj, "k", "x"), "x");
        }
        if (!bad.is_boolean()) {
            EXPECT_TRUE(JsonRead::flag(obj, "k", true));
        }
        if (!bad.is_object()) {
            EXPECT_TRUE(JsonRead::object(obj, "k").empty());
        }
        if (!bad.is_array()) {
            EXPECT_TRUE(JsonRead::array(obj, "k").empty());
        }
    }
    // The container itself may be of the wrong kind.
    for (const Json& notObject : {Json(nullptr), Json::array({1}), Json(5), Json("text")}) {
        EXPECT_EQ(JsonRead::whole(notObject, "k", 3), 3);
        EXPECT_EQ(JsonRead::text(notObject, "k", "d"), "d");
        // The result is an empty container of the right kind, so callers can loop over it without
        // testing first.
        EXPECT_TRUE(JsonRead::object(notObject, "k").is_object());
        EXPECT_TRUE(JsonRead::array(notObject, "k").is_array());
    }
}

TEST(JsonRead, WholeNumbersTruncateAndClamp) {
    struct Case { Json value; int expected; };
    // Fractions are cut toward zero, so -3.99 gives -3. Finite values beyond the range stop at its
    // ends, while NaN and infinity have no meaningful end and give the fallback 42.
    const Case cases[] = {
        {Json(3.99), 3},   {Json(-3.99), -3}, {Json(5), 5},
        {Json(1e300), std::numeric_limits<int>::max()},
        {Json(-1e300), std::numeric_limits<int>::min()},
        {Json(std::numeric_limits<std::uint64_t>::max()), std::numeric_limits<int>::max()},
        {Json(std::numeric_limits<std::int64_t>::min()), std::numeric_limits<int>::min()},
        {Json(std::numeric_limits<double>::quiet_NaN()), 42},
        {Json(std::numeric_limits<double>::infinity()), 42},
    };
    for (const auto& c : cases) {
        const Json obj = {{"n", c.value}};
        EXPECT_EQ(JsonRead::whole(obj, "n", 42), c.expected) << c.value.dump();
    }
    EXPECT_EQ(JsonRead::whole64(Json{{"n", 1e300}}, "n", 0), std::numeric_limits<long long>::max());
    // 9.0e15 lies below 2 to the 53rd power, so the double holds it exactly and no digit may be
    // lost.
    EXPECT_EQ(JsonRead::whole64(Json{{"n", 9.0e15}}, "n", 0), 9000000000000000LL);
    EXPECT_DOUBLE_EQ(JsonRead::real(Json{{"n", std::numeric_limits<double>::quiet_NaN()}}, "n", 1.5), 1.5);
    EXPECT_DOUBLE_EQ(JsonRead::real(Json{{"n", 4}}, "n", 0.0), 4.0);
}

TEST(MachineDict, RoundTrip) {
    // Every field set below differs from its default, so one that is left out of writing or
    // reading breaks the comparison.
    VMMachine m("m4", Catalog::machine_by_id("energy"), "p17");
    m.name = "Мой автомат";
    m.condition = 63.5;
    m.stock = {1, 2, 3, 4};
    m.price = 175.5;
    m.level = 3;
    m.menu = {"espresso", "latte"};
    m.total_served = 12345;
    m.total_revenue = 98765.43;
    m.task = {Task::REPAIR, 2.5};

    EXPECT_EQ(*round_trip(m), m);

    const Json d = m.to_dict();
    // The expected keys and the numeric task type are the saved format; renaming or renumbering
    // them would make older files read as defaults.
    EXPECT_EQ(d["stock"], (Json{{"coffee", 1}, {"milk", 2}, {"syrup", 3}, {"cup", 4}}));
    EXPECT_EQ(d["task"], (Json{{"type", 2}, {"remaining", 2.5}}));
    m.task = {};
    EXPECT_EQ(m.to_dict()["task"], Json::object()) << "no job is written as an empty map";
}

TEST(MachineDict, DefaultsForMissingOrBrokenKeys) {
    for (const Json& bad : HOSTILE) {
        const Json dict = {{"id", bad},    {"name", bad},  {"type", bad},  {"location_id", bad},
                           {"condition", bad}, {"stock", bad}, {"price", bad}, {"level", bad},
                           {"menu", bad},  {"total_served", bad}, {"total_revenue", bad}, {"task", bad}};
        // Each damaged value is tried twice: once under every key of a proper object, and once in
        // place of the whole object.
        for (const Json& input : {dict, bad}) {
            SCOPED_TRACE(input.dump());
            const auto m = VMMachine::from_dict(input);
            ASSERT_TRUE(m->data);
            EXPECT_EQ(m->data->id, "basic");
            // A string is valid for id and name, so "12" is kept there when it sits inside the
            // object. With type it is an unknown machine, which ends as "basic".
            EXPECT_EQ(m->id, bad.is_string() && input.is_object() ? "12" : "");
            EXPECT_EQ(m->name, bad.is_string() && input.is_object() ? "12" : "Классический автомат");
            EXPECT_DOUBLE_EQ(m->condition, 100.0);
            EXPECT_DOUBLE_EQ(m->price, 100.0);
            EXPECT_EQ(m->level, 1);
            // Even the object {"a": 1} is accepted as a stock map, but it has none of the known
            // keys, so the stock is still empty.
            EXPECT_EQ(m->stock, VMMachine::empty_stock());
            // A list without any text is a menu without drinks; anything else is no menu at all.
            const bool list = bad.is_array() && input.is_object();
            EXPECT_EQ(m->menu, list ? std::vector<std::string>{} : Econ::DEFAULT_MENU);
            EXPECT_EQ(m->total_served, 0);
            EXPECT_DOUBLE_EQ(m->total_revenue, 0.0);
            EXPECT_FALSE(m->is_busy());
        }
    }
}

TEST(MachineDict, ReadingRepairsDamagedValues) {
    const Json dict = {
        {"type", "turbo"},  // a type the catalogue lacks
        {"condition", 250.0},
        {"level", -4},
        {"price", -30.0},
        {"stock", {{"coffee", 12.9}, {"milk", "7"}, {"syrup", -5}}},
        {"menu", {"latte", 3, nullptr, "raf"}},
        {"total_served", 10.7},
        {"task", {{"type", 1.0}, {"remaining", "3"}}},
    };
    // Values are repaired one by one. Coffee 12.9 is cut to 12, the text "7" and the negative
    // syrup become 0, and the missing cup is 0 too. The menu drops 3 and null but keeps the order
    // of its drinks.
    const auto m = VMMachine::from_dict(dict);
    ASSERT_TRUE(m->data);
    EXPECT_EQ(m->data->id, "basic") << "an unknown type keeps the machine usable";
    EXPECT_DOUBLE_EQ(m->condition, 100.0);
    // With condition left at 250 a cost based on the missing part could turn negative.
    EXPECT_GE(m->repair_cost(), 0.0);
    EXPECT_EQ(m->level, 1);
    EXPECT_DOUBLE_EQ(m->price, Econ::MIN_PRICE);
    EXPECT_DOUBLE_EQ(VMMachine::from_dict(Json{{"price", 9000.0}})->price, Econ::MAX_PRICE);
    EXPECT_EQ(m->stock, (Stock{12, 0, 0, 0}));
    EXPECT_EQ(m->menu, (std::vector<std::string>{"latte", "raf"}));
    EXPECT_EQ(m->total_served, 10);
    // Type 1.0 is read as whole number 1, a refill; the remaining time given as text falls back to
    // 0.
    EXPECT_EQ(m->task, (ServiceJob{Task::REFILL, 0.0}));

    EXPECT_EQ(VMMachine::from_dict(Json{{"menu", Json::array()}})->menu, std::vector<std::string>{});
    // Only 1 and 2 name a job. The values around them must leave the machine idle, even with time
    // remaining.
    for (int type : {0, 3, -1}) {
        EXPECT_FALSE(VMMachine::from_dict(Json{{"task", {{"type", type}, {"remaining", 4.0}}}})->is_busy())
            << "type " << type;
    }
}

TEST(ResearchDict, RoundTripAndUnknownIds) {
    VMResearch node(Catalog::tech_by_id("raf"), VMResearch::IN_PROGRESS);
    node.progress_hours = 6.0;
    EXPECT_EQ(*round_trip(node), node);

    // The state survives although the technology is unknown; only data is empty, so code using it
    // has to check first.
    const auto unknown = VMResearch::from_dict(Json{{"id", "warp_drive"}, {"state", 3}});
    EXPECT_FALSE(unknown->data.has_value());
    EXPECT_EQ(unknown->state, VMResearch::DONE);

    struct Case { Json dict; int state; double hours; };
    // State 9 is outside the known range and becomes LOCKED, while 2.9 is cut to 2, IN_PROGRESS.
    // Progress is held between 0 and the technology's own hours, so 50 becomes 10 for "raf".
    const Case cases[] = {
        {Json(nullptr), VMResearch::LOCKED, 0.0},
        {Json{{"id", "raf"}, {"state", 9}, {"progress_hours", 50.0}}, VMResearch::LOCKED, 10.0},
        {Json{{"id", "raf"}, {"state", 2.9}, {"progress_hours", -3.0}}, VMResearch::IN_PROGRESS, 0.0},
        {Json{{"id", "raf"}, {"state", "3"}, {"progress_hours", "1"}}, VMResearch::LOCKED, 0.0},
    };
    for (const auto& c : cases) {
        const auto n = VMResearch::from_dict(c.dict);
        EXPECT_EQ(n->state, c.state) << c.dict.dump();
        EXPECT_DOUBLE_EQ(n->progress_hours, c.hours) << c.dict.dump();
    }
}

TEST(EmployeeDict, RoundTripAndUnknownRole) {
    VMEmployee e("e3", "Ольга", Catalog::role_by_enum(Role::MARKETER), 4);
    e.fatigue = 45.0;
    e.resting_today = true;
    EXPECT_EQ(*round_trip(e), e);

    // A role that was given but is unknown leaves role_data empty and the salary at 0, whereas a
    // missing role, tested below, makes a technician.
    const auto stranger = VMEmployee::from_dict(Json{{"id", "e9"}, {"role", 7}, {"skill", 3}});
    EXPECT_FALSE(stranger->role_data.has_value());
    EXPECT_DOUBLE_EQ(stranger->salary(), 0.0);
    // Writing such an employee stores 0 and not the 7 that was read.
    EXPECT_EQ(stranger->to_dict()["role"], 0);

    const auto defaults = VMEmployee::from_dict(Json::array());
    ASSERT_TRUE(defaults->role_data);
    EXPECT_EQ(defaults->role_data->role, Role::TECHNICIAN);
    EXPECT_EQ(defaults->skill, 1);
    EXPECT_DOUBLE_EQ(defaults->fatigue, 0.0);
    EXPECT_FALSE(defaults->resting_today);

    const auto damaged = VMEmployee::from_dict(Json{{"skill", -2}, {"fatigue", 400.0}, {"resting_today", 1}});
    EXPECT_EQ(damaged->skill, 1);
    EXPECT_DOUBLE_EQ(damaged->fatigue, 100.0);
    // The number 1 does not count as a flag, so the default false stays.
    EXPECT_FALSE(damaged->resting_today);
}

TEST(CompetitorDict, RoundTripTakesTheDefinitionsColour) {
    VMCompetitor c;
    c.id = "megavending";
    c.name = "МегаВендинг";
    c.strategy = "expansion";
    c.aggression = 0.3;
    c.expansion = 1.0;
    c.marketing = 0.4;
    c.capital = 1234.5;
    c.machines = 4;
    c.market_share = 0.22;
    // The colour is not saved. It is looked up by id when reading, which is why the expected copy
    // below gets it set by hand.
    EXPECT_FALSE(c.to_dict().contains("color"));
    VMCompetitor expected = c;
    expected.color = Color{0.4, 0.55, 0.85};
    EXPECT_EQ(*round_trip(c), expected);

    const auto unknown = VMCompetitor::from_dict(Json{{"id", "nobody"}, {"machines", -3}});
    EXPECT_EQ(unknown->color, Color{});
    EXPECT_EQ(unknown->strategy, "expansion");
    EXPECT_DOUBLE_EQ(unknown->capital, 500.0);
    EXPECT_EQ(unknown->machines, 0);
    // A missing count gives 1, but the stored -3 above is clamped to 0: default and lower limit
    // are different values.
    EXPECT_EQ(VMCompetitor::from_dict(Json(nullptr))->machines, 1);
}

TEST(GameRecordsDict, RoundTripAndDefaults) {
    DailyTask t{"t1", "collect_income", "Инкассатор", "Собери 9000 ₽ выручки", 9000, 1234.5, 12000, 20, true};
    const Json td = t.to_dict();
    for (const char* key : {"id", "type", "title", "desc", "target", "progress", "reward", "coins", "done"})
        EXPECT_TRUE(td.contains(key)) << key;
    EXPECT_EQ(DailyTask::from_dict(Json::parse(td.dump())), t);
    // Input that is not an object yields a default-built record instead of an exception.
    EXPECT_EQ(DailyTask::from_dict(Json("junk")), DailyTask{});
    EXPECT_EQ(DailyTask::from_dict(Json{{"target", 40.9}, {"done", "yes"}}).target, 40);

    const PnlEntry p{12, 50000.0, 11300.0, 40000.0};
    EXPECT_EQ(PnlEntry::from_dict(Json::parse(p.to_dict().dump())), p);
    // Both broken fields fall back on their own, which here equals an entirely default entry.
    EXPECT_EQ(PnlEntry::from_dict(Json{{"day", "12"}, {"revenue", nullptr}}), PnlEntry{});

    const BankEntry b{7, -50000.0};
    EXPECT_EQ(BankEntry::from_dict(Json::parse(b.to_dict().dump())), b);
    EXPECT_EQ(BankEntry::from_dict(Json::array({7, 1})), BankEntry{});
}

}  // namespace
}  // namespace bodro
