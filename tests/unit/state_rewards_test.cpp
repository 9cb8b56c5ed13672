// Achievements and daily tasks: drawing, progress and payment.
#include <algorithm>
#include <map>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/rng.h"
#include "services/data_dir.h"
#include "support/state_test_support.h"
#include "services/services.h"

using namespace bodro;
using bodro::test::FreshDataDir;
using bodro::test::record;

namespace {

// Checks how GameState hands out achievements and daily tasks and what they pay, against real
// Services rather than mocks. The fixture starts a new game with both balances at zero, so a test
// can read money and coins as the sum of the rewards paid. Signal recorders attached before the
// action collect cues, grants and completed tasks for comparison afterwards. Task draws rest on
// two generators, one seeded from the day and the shared one, which some tests reseed to get
// repeatable offers.
class Rewards : public ::testing::Test {
protected:
    // Must stay declared before services: members are built in order, so the data directory is
    // already switched when Services is constructed. The game reference in turn needs services to
    // exist first.
    FreshDataDir data;
    Services services;
    GameState& game = services.game;
    std::shared_ptr<std::vector<QString>> cues;

    Rewards() {
        game.new_game();
        game.money = 0.0;
        game.coins = 0;
        // Attached after new_game, so any cue played while the game is set up stays out of the
        // log.
        cues = record<QString>(&services.sound, &SoundManager::cue_played);
    }

    long successes() const { return std::count(cues->begin(), cues->end(), QString("success")); }

    // Title, desc, progress and done keep DailyTask's defaults; a test that needs a head start
    // sets progress itself.
    DailyTask task(const std::string& id, const std::string& type, int target, int reward, int coins) {
        DailyTask t;
        t.id = id;
        t.type = type;
        t.target = target;
        t.reward = reward;
        t.coins = coins;
        return t;
    }

    // Copies the tasks, so the result outlives the next draw. Two tasks of one type would collapse
    // into the later one.
    std::map<std::string, DailyTask> by_type() const {
        std::map<std::string, DailyTask> result;
        for (const DailyTask& t : game.daily_tasks) result[t.type] = t;
        return result;
    }
};

}  // namespace

// --- achievements ---

TEST_F(Rewards, AnAchievementPaysOnce) {
    using Grant = std::pair<std::string, std::string>;
    // The alias keeps the comma between pair's template arguments out of the EXPECT_EQ below,
    // where the preprocessor would take it for an argument separator.
    const auto granted = record<Grant>(&game, &GameState::achievement_granted);
    game.grant_achievement("first_sale");
    game.grant_achievement("first_sale");

    EXPECT_EQ(game.money, 2000.0);
    EXPECT_EQ(game.coins, 20);
    EXPECT_EQ(game.achievements, std::set<std::string>{"first_sale"});
    EXPECT_EQ(successes(), 1);
    EXPECT_EQ(*granted, std::vector<Grant>{Grant("first_sale", "Первая продажа")});
}

TEST_F(Rewards, AnUnknownAchievementDoesNothing) {
    const auto granted = record<std::pair<std::string, std::string>>(&game, &GameState::achievement_granted);
    game.grant_achievement("world_domination");
    EXPECT_TRUE(game.achievements.empty());
    EXPECT_EQ(game.money, 0.0);
    EXPECT_TRUE(granted->empty());
    EXPECT_TRUE(cues->empty());
}

TEST_F(Rewards, EveryAchievementPaysItsOwnReward) {
    for (const AchievementDef& def : GameState::achievement_defs()) {
        const double money = game.money;
        const int coins = game.coins;
        game.grant_achievement(def.id);
        EXPECT_EQ(game.money - money, def.reward) << def.id;
        EXPECT_EQ(game.coins - coins, def.coins) << def.id;
    }
    // The loop compares payments with the same table they come from, so these fixed totals are
    // what catches a changed reward or a missing entry.
    EXPECT_EQ(game.achievements.size(), 5u);
    EXPECT_EQ(game.money, 180000.0);
    EXPECT_EQ(game.coins, 620);
}

// --- drawing tasks ---

TEST_F(Rewards, ADayOffersThreeDifferentTypes) {
    const std::set<std::string> pool = {"sell_cups", "collect_income", "buy_point", "repair"};
    // Which types are offered varies from draw to draw, so one draw could miss a repeated type by
    // luck.
    for (int draw = 0; draw < 20; ++draw) {
        game.generate_tasks();
        ASSERT_EQ(game.daily_tasks.size(), 3u);
        std::set<std::string> types;
        for (std::size_t i = 0; i < 3; ++i) {
            const DailyTask& t = game.daily_tasks[i];
            EXPECT_EQ(t.id, "t" + std::to_string(i));
            EXPECT_EQ(t.progress, 0.0);
            EXPECT_FALSE(t.done);
            EXPECT_TRUE(pool.count(t.type)) << t.type;
            types.insert(t.type);
        }
        EXPECT_EQ(types.size(), 3u);
    }
}

TEST_F(Rewards, TaskNumbersDependOnlyOnTheDay) {
    // Each type's numbers come from the day's own generator, drawn in pool order.
    for (int day : {1, 2, 3000}) {
        SCOPED_TRACE(day);
        Rng rng(static_cast<std::uint64_t>(day) * 999983u + 7u);
        std::map<std::string, std::array<long long, 3>> expected;
        // Braced lists evaluate left to right, so target, reward and coins are drawn in that
        // order. The statements must keep their order too, since each randint moves the generator
        // on: sell_cups takes draws 1 to 3, collect_income 4 to 6, buy_point 7 and 8, repair 9 and
        // 10. A fixed target of 1 uses no draw.
        expected["sell_cups"] = {rng.randint(40, 120), rng.randint(5000, 15000), rng.randint(10, 30)};
        expected["collect_income"] = {rng.randint(8000, 30000), rng.randint(8000, 20000), rng.randint(15, 35)};
        expected["buy_point"] = {1, rng.randint(15000, 30000), rng.randint(20, 50)};
        expected["repair"] = {1, rng.randint(5000, 12000), rng.randint(10, 25)};

        game.day = day;
        std::set<std::vector<std::string>> offers;
        for (std::uint64_t shared_seed = 1; shared_seed <= 12; ++shared_seed) {
            shared_rng().seed(shared_seed);
            game.generate_tasks();
            // Kept as a sequence, so the same three types in another order count as a different
            // offer.
            std::vector<std::string> order;
            for (const DailyTask& t : game.daily_tasks) {
                order.push_back(t.type);
                const auto& [target, reward, coins] = expected.at(t.type);
                EXPECT_EQ(t.target, target) << t.type;
                EXPECT_EQ(t.reward, reward) << t.type;
                EXPECT_EQ(t.coins, coins) << t.type;
            }
            offers.insert(order);
        }
        EXPECT_GT(offers.size(), 1u) << "the offered types come from the shared generator";
    }
}

TEST_F(Rewards, TaskTextsNameTheirTargets) {
    std::map<std::string, DailyTask> seen;
    // A draw shows three of the four types, so at least two are needed. The seed cap ends the loop
    // if a type never turns up, and the assertion after it then fails before operator[] could
    // insert an empty task.
    for (std::uint64_t seed = 1; seen.size() < 4 && seed < 100; ++seed) {
        shared_rng().seed(seed);
        game.generate_tasks();
        for (const auto& [type, t] : by_type()) seen[type] = t;
    }
    ASSERT_EQ(seen.size(), 4u);
    const DailyTask& cups = seen["sell_cups"];
    EXPECT_EQ(cups.title, "Кофевар");
    EXPECT_EQ(cups.desc, "Продай " + std::to_string(cups.target) + " чашек");
    const DailyTask& cash = seen["collect_income"];
    EXPECT_EQ(cash.title, "Инкассатор");
    EXPECT_EQ(cash.desc, "Собери " + std::to_string(cash.target) + " ₽ выручки");
    EXPECT_EQ(seen["buy_point"].title, "Экспансия");
    EXPECT_EQ(seen["buy_point"].desc, "Купи 1 точку");
    EXPECT_EQ(seen["buy_point"].target, 1);
    EXPECT_EQ(seen["repair"].title, "Сервис");
    EXPECT_EQ(seen["repair"].desc, "Почини 1 автомат");
    EXPECT_EQ(seen["repair"].target, 1);
}

// --- progress and payment ---

TEST_F(Rewards, ATaskPaysOnceWhenItsTargetIsReached) {
    DailyTask cups = task("t0", "sell_cups", 50, 7000, 15);
    // Starting at 45 of 50, a sale of 12 overshoots to 57, which shows that progress is not cut
    // back to the target.
    cups.progress = 45.0;
    game.daily_tasks = {cups, task("t1", "repair", 1, 6000, 12), task("t2", "buy_point", 1, 20000, 30)};
    const auto completed = record<DailyTask>(&game, &GameState::task_completed);

    game.update_tasks("sell_cups", 12);
    const DailyTask& after = game.daily_tasks[0];
    EXPECT_EQ(after.progress, 57.0);
    EXPECT_TRUE(after.done);
    EXPECT_EQ(game.money, 7000.0);
    EXPECT_EQ(game.coins, 15);
    EXPECT_EQ(successes(), 1);
    ASSERT_EQ(completed->size(), 1u);
    // The signal carries the task in its final state, with progress 57 and done already set.
    EXPECT_EQ(completed->at(0), after);

    // A finished task ignores further sales: progress stays 57 instead of reaching 87, and nothing
    // is paid again.
    game.update_tasks("sell_cups", 30);
    EXPECT_EQ(game.daily_tasks[0].progress, 57.0);
    EXPECT_EQ(game.money, 7000.0);
    EXPECT_EQ(completed->size(), 1u);
    EXPECT_FALSE(game.daily_tasks[1].done);
    EXPECT_FALSE(game.daily_tasks[2].done);
}

TEST_F(Rewards, ProgressBelowTheTargetPaysNothing) {
    game.daily_tasks = {task("t0", "sell_cups", 50, 7000, 15)};
    game.update_tasks("sell_cups", 49);
    EXPECT_EQ(game.daily_tasks[0].progress, 49.0);
    EXPECT_FALSE(game.daily_tasks[0].done);
    EXPECT_EQ(game.money, 0.0);
    EXPECT_TRUE(cues->empty());
    // 49 + 1 lands exactly on 50, so reaching the target is enough; it need not be exceeded.
    game.update_tasks("sell_cups", 1);
    EXPECT_TRUE(game.daily_tasks[0].done);
}

TEST_F(Rewards, CollectingAdvancesByTheExactAmount) {
    game.daily_tasks = {task("t0", "collect_income", 8000, 9000, 20), task("t1", "sell_cups", 40, 5000, 10)};
    game.accumulated_income = 1234.56;
    game.collect_income();
    EXPECT_DOUBLE_EQ(game.daily_tasks[0].progress, 1234.56);
    EXPECT_EQ(game.daily_tasks[1].progress, 0.0);
    EXPECT_EQ(game.money, 1234.56);

    // 1234.56 + 6765.44 makes 8000, the target. The balance is then the 8000 collected plus the
    // 9000 reward, and the single success cue belongs to the task, not to the two collections.
    game.accumulated_income = 6765.44;
    game.collect_income();
    EXPECT_TRUE(game.daily_tasks[0].done);
    EXPECT_DOUBLE_EQ(game.money, 8000.0 + 9000.0);
    EXPECT_EQ(successes(), 1);
}
