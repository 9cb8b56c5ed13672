#include <algorithm>
#include <cmath>
#include <set>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "support/state_test_support.h"

namespace bodro::test {
namespace {

// A scripted player keeps the chain running for sixty days on the real clock; the checks look
// for the ways a long run goes wrong: totals leaking between days, a missed save, stale tasks,
// research or rivals off their schedule, stock or money running wild.
TEST(EconomyRun, SixtyScriptedDaysStayCoherent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    set_data_dir(dir.path());
    Services s;
    GameState& game = s.game;
    EconomyManager& econ = s.economy;
    shared_rng().seed(424242);
    // Easy, so that the chain can pay for itself and the run exercises growth, not only decline.
    game.difficulty = 0;
    game.new_game();

    int saves = 0;
    QObject::connect(&s.save, &SaveManager::saved_successfully, &game, [&] { ++saves; });

    int day_ends = 0;
    double revenue_mark = 0.0;
    int latte_done_at = 0;
    int americano_done_at = 0;
    QObject::connect(&game, &GameState::day_changed, &game, [&](int day) {
        ++day_ends;
        SCOPED_TRACE("day end " + std::to_string(day_ends));
        EXPECT_EQ(day, day_ends + 1);
        EXPECT_EQ(game.slot, 0);

        // The entry of the day that ended, with its tax between profit and expense.
        ASSERT_FALSE(game.pnl_history.empty());
        EXPECT_EQ(game.pnl_history.size(), static_cast<std::size_t>(std::min(day_ends, 60)));
        const PnlEntry& entry = game.pnl_history.back();
        EXPECT_EQ(entry.day, day - 1);
        const double tax = entry.expense - (entry.revenue - entry.profit);
        EXPECT_NEAR(tax, Econ::tax(entry.profit), 0.02);
        // Only sales add to lifetime revenue here, so the entry holds exactly this day's sales.
        EXPECT_NEAR(entry.revenue, game.total_revenue - revenue_mark, 0.01);
        revenue_mark = game.total_revenue;

        // Saved once per day end, after the new day started (the write may still be in flight).
        s.save.finish_writes();
        EXPECT_EQ(saves, day_ends);
        EXPECT_TRUE(QFile::exists(s.save.save_path()));

        // Tasks drawn for the new day.
        ASSERT_EQ(game.daily_tasks.size(), 3u);
        std::set<std::string> types;
        for (const DailyTask& t : game.daily_tasks) {
            types.insert(t.type);
            EXPECT_EQ(t.progress, 0.0);
            EXPECT_FALSE(t.done);
            if (t.type == "sell_cups") {
                Rng seeded(static_cast<std::uint64_t>(day) * 999983 + 7);
                EXPECT_EQ(t.target, seeded.randint(40, 120));
            }
        }
        EXPECT_EQ(types.size(), 3u);
        // Nothing of the new day has been earned yet.
        EXPECT_EQ(econ.day_report().revenue, 0.0);

        const auto megavending = std::find_if(game.competitors.begin(), game.competitors.end(),
                                              [](const CompetitorPtr& c) { return c->id == "megavending"; });
        ASSERT_NE(megavending, game.competitors.end());
        EXPECT_EQ((*megavending)->machines, day_ends < 20 ? 1 : (day_ends < 60 ? 2 : 3));
        if (day_ends == 20) {
            EXPECT_EQ((*megavending)->capital, 0.0);
        }

        if (!latte_done_at && game.is_researched("latte")) latte_done_at = day_ends;
        if (!americano_done_at && game.is_researched("americano")) americano_done_at = day_ends;
    });

    ASSERT_TRUE(econ.start_research("latte"));
    ASSERT_TRUE(econ.start_research("americano"));  // waits: "latte" comes first in the catalogue

    auto play = [&] {
        game.collect_income();
        for (const MachinePtr& m : game.machines) {
            if (m->price != 120.0) econ.set_price(m->id, 120.0);
            if (m->is_busy()) continue;
            const MenuStats stats = econ.menu_stats(*m);
            bool low = false;
            for (int i = 0; i < INGREDIENT_COUNT; ++i) low |= stats.use[i] > 0 && m->stock[i] < 15;
            if (low) econ.start_refill(m->id);
            else if (m->condition < 60.0) econ.start_repair(m->id);
        }
        if (game.machines.size() < 4) {
            for (const LocationPtr& loc : game.locations) {
                if (!loc->unlocked && loc->data->price < game.money - 80000.0) {
                    econ.buy_point(loc->data->id);
                    break;
                }
            }
        }
        if (game.is_researched("latte") && econ.can_start_research("cups")) econ.start_research("cups");
    };

    for (int step = 0; step < 60 * Econ::SLOT_COUNT; ++step) {
        test::play_seconds(game, Econ::SLOT_SECONDS);
        play();
        ASSERT_TRUE(std::isfinite(game.money)) << step;
        ASSERT_TRUE(std::isfinite(game.accumulated_income)) << step;
        for (const MachinePtr& m : game.machines) {
            for (int i = 0; i < INGREDIENT_COUNT; ++i) {
                ASSERT_GE(m->stock[i], 0) << m->id << " step " << step;
                ASSERT_LE(m->stock[i], m->capacity()) << m->id << " step " << step;
            }
            ASSERT_GE(m->condition, 0.0);
            ASSERT_LE(m->condition, 100.0);
        }
    }

    EXPECT_EQ(day_ends, 60);
    EXPECT_EQ(game.day, 61);
    EXPECT_EQ(latte_done_at, 2);
    EXPECT_EQ(americano_done_at, 4);
    EXPECT_GT(game.machines.size(), 1u);  // the script did expand
    EXPECT_GT(game.total_revenue, 0.0);
}

}  // namespace
}  // namespace bodro::test
