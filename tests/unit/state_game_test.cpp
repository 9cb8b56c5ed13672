// The clock, the wallet, the machine lookups and a fresh game.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "services/data_dir.h"
#include "support/state_test_support.h"
#include "services/services.h"

using namespace bodro;
using bodro::test::FreshDataDir;
using bodro::test::record;

namespace {

// A state without the other services: the clock runs, but a slot does nothing.
class BareState : public ::testing::Test {
protected:
    // Declared before the game, so the directory is set up first and outlives it.
    FreshDataDir data;
    GameState game;

    // Adds a basic machine at p0 straight to the list, with no purchase and no charge. Ids are not
    // checked for duplicates here.
    void add_machine(const std::string& id) {
        game.machines.push_back(std::make_shared<VMMachine>(id, Catalog::machine_by_id("basic"), "p0"));
    }
};

// A state wired to the economy, sound and save services, so that slots really run and starting a
// game also starts its first day. Tests that need a cue, a rent or a sale use this one.
class WiredState : public ::testing::Test {
protected:
    FreshDataDir data;
    Services services;
    // A shorthand for the state inside services; it must be declared after services, which its
    // initialiser uses.
    GameState& game = services.game;
};

}  // namespace

// --- clock ---

struct ClockCase {
    const char* name;
    double speed;
    std::vector<double> frames;  // real frames; a positive one longer than a frame may play is split
    // Game seconds left over once whole slots are taken out. A slot lasts 4 game seconds, and real
    // time is multiplied by the speed first.
    double carried;
};

TEST_F(BareState, ClockCarriesTimeBelowOneSlot) {
    const ClockCase cases[] = {
        {"nine seconds keep one", 1.0, {9.0}, 1.0},
        {"carry completes the next slot", 1.0, {9.0, 3.0}, 0.0},
        {"speed four, one second is a slot", 4.0, {1.0}, 0.0},
        {"speed two doubles the time", 2.0, {1.5}, 3.0},
        {"exactly one slot leaves nothing", 1.0, {4.0}, 0.0},
        {"a bad frame time is ignored", 1.0, {2.0, -5.0, std::nan(""), 1.0}, 3.0},
    };
    add_machine("m1");
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState fresh;
        // The clock does not run without a machine, so each fresh state borrows the list built
        // above.
        fresh.machines = game.machines;
        fresh.game_speed = c.speed;
        for (double frame : c.frames) {
            // NaN compares false with everything, so it takes the else branch along with the
            // negative frame and reaches update() unsplit.
            if (frame > 0.0)
                test::play_seconds(fresh, frame);
            else
                fresh.update(frame);
        }
        EXPECT_DOUBLE_EQ(fresh.time_accumulator(), c.carried);
    }
}

// Time that passes without a machine or during a pause is dropped, not saved up. After the first
// ten seconds, five more leave 5 - 4 = 1; had the ten counted, 15 seconds would leave 3.
TEST_F(BareState, ClockStandsStillWhilePausedOrWithoutMachines) {
    test::play_seconds(game, 10.0);
    EXPECT_EQ(game.time_accumulator(), 0.0) << "no machine, no game";

    add_machine("m1");
    test::play_seconds(game, 5.0);
    ASSERT_DOUBLE_EQ(game.time_accumulator(), 1.0);
    game.pause_ticks(true);
    test::play_seconds(game, 100.0);
    EXPECT_DOUBLE_EQ(game.time_accumulator(), 1.0);
    game.pause_ticks(false);
    // The 1 second carried from before the pause and these 3 make exactly one slot, so nothing
    // remains.
    test::play_seconds(game, 3.0);
    EXPECT_DOUBLE_EQ(game.time_accumulator(), 0.0) << "the carried second counts after resuming";
}

TEST_F(BareState, PauseIsAnnouncedEvenWhenUnchanged) {
    // The recorder collects each emitted value in order, so a repeated pause appears as a second
    // true.
    const auto pauses = record<bool>(&game, &GameState::pause_changed);
    game.pause_ticks(true);
    game.pause_ticks(true);
    game.pause_ticks(false);
    EXPECT_EQ(*pauses, (std::vector<bool>{true, true, false}));
}

// The same arithmetic as the bare clock, seen through the slot number: 9 seconds play two slots
// and carry 1, and 3 more complete the third.
TEST_F(WiredState, ClockRunsEconomySlots) {
    game.new_game();
    test::play_seconds(game, 9.0);
    EXPECT_EQ(game.slot, 2);
    test::play_seconds(game, 3.0);
    EXPECT_EQ(game.slot, 3);
    EXPECT_DOUBLE_EQ(game.time_accumulator(), 0.0);
}

// A frame after the process was frozen (Ctrl-Z, a paused machine, a phone shell freezing the app)
// plays no slot: the gap is settled as time away, income only and at most six hours, as a closed
// game is on its next start. Played out slot by slot, it would charge days of wages and rent.
TEST_F(WiredState, FrozenGapIsSettledAsTimeAway) {
    struct Case {
        const char* name;
        double gap;
        int days;
        double credited_days;
    };
    const Case cases[] = {
        {"a hitch of two seconds changes nothing", 2.0, 0, 0.0},
        {"64 seconds: four days of income", 64.0, 4, 4.0},
        {"ten hours count as six", 36000.0, 1350, 1350.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.new_game();
        // One second is too short for a slot but leaves a carry, so the test can see that the gap
        // neither adds to it nor clears it.
        test::play_seconds(game, 1.0);
        const double money = game.money;
        const double income = game.accumulated_income;
        const std::size_t days_recorded = game.pnl_history.size();
        // Taken before the gap, because the credit is worked out from the economy as it stood when
        // the frames stopped.
        const double daily = services.economy.estimate_daily_revenue();
        const int day = game.day;
        const int slot = game.slot;
        const double carried = game.time_accumulator();

        // Calls update() directly: play_seconds() would split the gap into ordinary frames and
        // play it out slot by slot.
        game.update(c.gap);
        EXPECT_EQ(game.day, day + c.days);
        EXPECT_EQ(game.slot, slot);
        EXPECT_DOUBLE_EQ(game.time_accumulator(), carried) << "no slot ran";
        EXPECT_DOUBLE_EQ(game.money, money) << "no rent, wages or tax";
        EXPECT_EQ(game.pnl_history.size(), days_recorded) << "no day ended";
        // Time away earns only the OFFLINE_EFFICIENCY share of the daily estimate. The tolerance
        // of one kopeck leaves room for rounding.
        EXPECT_NEAR(game.accumulated_income, income + daily * c.credited_days * Econ::OFFLINE_EFFICIENCY, 0.01);
    }
}

// --- wallet ---

TEST_F(BareState, MoneyIsRoundedToKopecksHalfAwayFromZero) {
    struct Case {
        double start, add, expected;
    };
    // The halves go away from zero on both sides, while 0.0049 falls short of half a kopeck and
    // vanishes. The fourth row shows that add_money() lets the balance go below zero; refusing a
    // shortfall is the job of spend_money().
    const Case cases[] = {
        {0.0, 0.005, 0.01}, {0.0, -0.005, -0.01}, {100.1, 0.2, 100.3}, {10.0, -25.5, -15.5}, {0.0, 0.0049, 0.0},
    };
    for (const Case& c : cases) {
        game.money = c.start;
        game.add_money(c.add, MoneyCategory::OTHER);
        EXPECT_EQ(game.money, c.expected) << c.start << " + " << c.add;
    }
}

TEST_F(BareState, AddMoneyAnnouncesTheNewAmountAndIgnoresNonFinite) {
    game.money = 10.0;
    const auto sent = record<double>(&game, &GameState::money_changed);
    game.add_money(2.5, MoneyCategory::OTHER);
    EXPECT_EQ(*sent, std::vector<double>{12.5});

    // An infinity or NaN added to the balance would stay in it through every later sum, so both
    // must leave 12.5 untouched.
    game.add_money(std::numeric_limits<double>::infinity(), MoneyCategory::OTHER);
    game.add_money(std::nan(""), MoneyCategory::OTHER);
    EXPECT_EQ(game.money, 12.5);
}

TEST_F(BareState, SpendMoneyRefusesShortfallSilently) {
    struct Case {
        double money, amount;
        bool ok;
        double after;
    };
    // Spending the whole balance is allowed, and one kopeck short is not. 1000 - 0.333 is 999.667,
    // stored as 999.67. A negative amount is refused rather than turned into income, and so is
    // NaN.
    const Case cases[] = {
        {500.0, 500.0, true, 0.0},
        {499.99, 500.0, false, 499.99},
        {1000.0, 0.333, true, 999.67},
        {1000.0, -50.0, false, 1000.0},
        {1000.0, std::nan(""), false, 1000.0},
    };
    for (const Case& c : cases) {
        GameState fresh;
        fresh.money = c.money;
        const auto sent = record<double>(&fresh, &GameState::money_changed);
        EXPECT_EQ(fresh.spend_money(c.amount, MoneyCategory::OTHER), c.ok) << c.money << " - " << c.amount;
        EXPECT_EQ(fresh.money, c.after);
        // Only a spend that went through sends the signal; a refusal leaves listeners with nothing
        // to redraw.
        EXPECT_EQ(sent->size(), c.ok ? 1u : 0u);
    }
}

// Both refusals leave the 30 coins alone and send nothing, so the recorded totals are just the 30
// after the gain and the 0 after the full spend.
TEST_F(BareState, CoinsSpendOnlyWhatIsHeld) {
    const auto sent = record<int>(&game, &GameState::coins_changed);
    game.add_coins(30);
    EXPECT_FALSE(game.spend_coins(31));
    EXPECT_FALSE(game.spend_coins(-5));
    EXPECT_EQ(game.coins, 30);
    EXPECT_TRUE(game.spend_coins(30));
    EXPECT_EQ(game.coins, 0);
    EXPECT_EQ(*sent, (std::vector<int>{30, 0}));
}

TEST_F(WiredState, CollectingNothingStillAnnouncesButPlaysNoCue) {
    game.new_game();
    // Every task is turned into a collecting task, so progress made by an empty collection would
    // show whichever tasks the new game drew.
    for (DailyTask& task : game.daily_tasks) task.type = "collect_income";
    const double money = game.money;
    const auto cues = record<QString>(&services.sound, &SoundManager::cue_played);
    const auto collected = record<double>(&game, &GameState::income_collected);
    const auto sent = record<double>(&game, &GameState::money_changed);

    EXPECT_EQ(game.collect_income(), 0.0);
    EXPECT_EQ(game.money, money);
    EXPECT_TRUE(cues->empty());
    for (const DailyTask& task : game.daily_tasks) EXPECT_EQ(task.progress, 0.0);
    // Both signals still go out, with 0 collected and the unchanged balance.
    EXPECT_EQ(*collected, std::vector<double>{0.0});
    EXPECT_EQ(*sent, std::vector<double>{money});
}

TEST_F(WiredState, CollectingMovesIncomeIntoMoneyWithAClick) {
    game.new_game();
    game.money = 1000.0;
    game.accumulated_income = 1234.565;
    const auto cues = record<QString>(&services.sound, &SoundManager::cue_played);
    // One shared list for both signals: separate recorders would show the values but not which
    // signal came first.
    std::vector<std::string> order;
    QObject::connect(&game, &GameState::income_collected, [&](double) { order.push_back("income"); });
    QObject::connect(&game, &GameState::money_changed, [&](double) { order.push_back("money"); });

    // The returned sum is the income as it stood, unrounded. Rounding happens on the way into
    // money: 1000 + 1234.565 becomes 2234.57.
    EXPECT_EQ(game.collect_income(), 1234.565);
    EXPECT_EQ(game.accumulated_income, 0.0);
    EXPECT_EQ(game.money, 2234.57);
    EXPECT_EQ(*cues, std::vector<QString>{"click"});
    EXPECT_EQ(order, (std::vector<std::string>{"income", "money"}));
}

// --- lookups ---

TEST_F(BareState, NextMachineIdSkipsIdsStillInUse) {
    struct Case {
        std::vector<std::string> ids;
        std::string next;
    };
    const Case cases[] = {
        {{}, "m1"},
        {{"m1", "m2"}, "m3"},
        {{"m1", "m3"}, "m4"},
        {{"m2"}, "m3"},
        {{"m3", "m2"}, "m4"},
        {{"m5", "m9"}, "m3"},
    };
    for (const Case& c : cases) {
        game.machines.clear();
        for (const std::string& id : c.ids) add_machine(id);
        EXPECT_EQ(game.next_machine_id(), c.next) << ::testing::PrintToString(c.ids);
    }
}

TEST_F(BareState, MachinesInKeepsPurchaseOrder) {
    add_machine("m1");
    add_machine("m2");
    add_machine("m3");
    // The machines are moved by hand after being added, so the order in the result can come only
    // from the list, not from the time of the move.
    game.machines[1]->location_id = "p7";
    game.machines[2]->location_id = "p7";
    const auto at_p7 = game.machines_in("p7");
    ASSERT_EQ(at_p7.size(), 2u);
    EXPECT_EQ(at_p7[0]->id, "m2");
    EXPECT_EQ(at_p7[1]->id, "m3");
    EXPECT_TRUE(game.machines_in("p42").empty());
    // Compares pointers, so the lookup must return the very machine in the list. An unknown id
    // gives null, and an unknown point above gives an empty list.
    EXPECT_EQ(game.machine_by_id("m3"), game.machines[2]);
    EXPECT_EQ(game.machine_by_id("m4"), nullptr);
}

// A large balance leaves the level at 1; 100 000 of total revenue raises it to 2. Money that is
// later spent therefore cannot lower the level.
TEST_F(BareState, LevelFollowsLifetimeRevenueOnly) {
    game.money = 1e9;
    EXPECT_EQ(game.level(), 1);
    game.total_revenue = 100000.0;
    EXPECT_EQ(game.level(), 2);
}

// --- a new game ---

TEST_F(BareState, NewGameBuildsTheStartingWorld) {
    // Runs without the other services, so this is the world as built, before any first-day work by
    // the economy.
    game.new_game();
    EXPECT_TRUE(game.has_game());

    ASSERT_EQ(game.machines.size(), 1u);
    const VMMachine& starter = *game.machines[0];
    EXPECT_EQ(starter.id, "m1");
    EXPECT_EQ(starter.location_id, "p0");
    ASSERT_TRUE(starter.data);
    EXPECT_EQ(starter.data->id, "basic");
    EXPECT_EQ(starter.stock, (Stock{40, 40, 40, 40}));
    EXPECT_EQ(starter.condition, 100.0);
    EXPECT_EQ(starter.price, 100.0);
    EXPECT_EQ(starter.level, 1);
    EXPECT_EQ(starter.menu, std::vector<std::string>{"espresso"});

    ASSERT_EQ(game.locations.size(), Catalog::locations().size());
    EXPECT_EQ(game.locations[0]->data->id, "p0");
    // Every catalog point is present from the start, and only p0 is open.
    for (const LocationPtr& point : game.locations)
        EXPECT_EQ(point->unlocked, point->data->id == "p0") << point->data->id;

    const auto techs = Catalog::techs();
    ASSERT_EQ(game.research.size(), techs.size());
    for (std::size_t i = 0; i < techs.size(); ++i) {
        ASSERT_TRUE(game.research[i]->data);
        EXPECT_EQ(game.research[i]->data->id, techs[i].id);
        // Research keeps the catalog's order, and a node starts out available exactly when it has
        // no prerequisites.
        EXPECT_EQ(game.research[i]->state, techs[i].prerequisites.empty() ? VMResearch::AVAILABLE : VMResearch::LOCKED);
        EXPECT_EQ(game.research[i]->progress_hours, 0.0);
    }

    ASSERT_EQ(game.competitors.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const VMCompetitor& rival = *game.competitors[i];
        // Rivals take their identity and marketing from the definition at the same index, while
        // machines, capital and share start equal for all three.
        const CompetitorDef& def = Econ::COMPETITORS_DEF()[i];
        EXPECT_EQ(rival.id, def.id);
        EXPECT_EQ(rival.color, def.color);
        EXPECT_EQ(rival.marketing, def.marketing);
        EXPECT_EQ(rival.machines, 1);
        EXPECT_EQ(rival.capital, 500.0);
        EXPECT_EQ(rival.market_share, 0.0);
    }
    EXPECT_EQ(game.unlocked_machine_types, std::vector<std::string>{"basic"});
}

TEST_F(BareState, NewGameWipesThePreviousGameButKeepsSettings) {
    game.new_game();
    // From here on nearly every field is moved off its starting value, so that one which
    // new_game() forgot to reset would show.
    game.coins = 70;
    game.day = 12;
    game.slot = 3;
    game.total_revenue = 5e6;
    game.accumulated_income = 300.0;
    game.loan = 1000.0;
    game.game_speed = 4.0;
    game.festival_active = true;
    game.active_event.id = "theft";
    game.achievements.insert("rich");
    game.unlocked_drinks = {"latte"};
    game.unlocked_machine_types.push_back("energy");
    game.pnl_history.push_back({});
    game.employees.push_back(std::make_shared<VMEmployee>("e1", "Ира", Catalog::role_by_enum(Role::MARKETER)));
    add_machine("m2");
    test::play_seconds(game, 2.0);
    game.pause_ticks(true);
    // These four are settings of the player rather than of one game, and must come through the
    // restart unchanged.
    game.dark_theme = false;
    game.hints_seen = {"map"};
    game.onboarding_done = true;
    game.ui_scale = 1.1;

    // Listeners are attached only after the old game has been set up, so they hear nothing but the
    // signals of the restart.
    const auto pauses = record<bool>(&game, &GameState::pause_changed);
    std::vector<std::string> order;
    QObject::connect(&game, &GameState::money_changed, [&](double) { order.push_back("money"); });
    QObject::connect(&game, &GameState::day_changed, [&](int d) { order.push_back("day " + std::to_string(d)); });
    QObject::connect(&game, &GameState::machines_changed, [&] { order.push_back("machines"); });
    game.new_game();

    // The exact list also proves that each of the three signals is sent once.
    EXPECT_EQ(order, (std::vector<std::string>{"money", "day 1", "machines"}));
    EXPECT_EQ(game.coins, 0);
    EXPECT_EQ(game.day, 1);
    EXPECT_EQ(game.slot, 0);
    EXPECT_EQ(game.total_revenue, 0.0);
    EXPECT_EQ(game.accumulated_income, 0.0);
    EXPECT_EQ(game.loan, 0.0);
    EXPECT_EQ(game.game_speed, 1.0);
    EXPECT_FALSE(game.festival_active);
    EXPECT_TRUE(game.active_event.empty());
    EXPECT_TRUE(game.achievements.empty());
    EXPECT_TRUE(game.unlocked_drinks.empty());
    EXPECT_TRUE(game.pnl_history.empty());
    EXPECT_TRUE(game.employees.empty());
    EXPECT_EQ(game.unlocked_machine_types, std::vector<std::string>{"basic"});
    EXPECT_EQ(game.machines.size(), 1u);
    EXPECT_EQ(game.time_accumulator(), 0.0);
    EXPECT_FALSE(game.is_paused());
    // The old game was paused. The restart clears the pause without announcing it.
    EXPECT_TRUE(pauses->empty());

    EXPECT_FALSE(game.dark_theme);
    EXPECT_EQ(game.hints_seen, std::set<std::string>{"map"});
    EXPECT_TRUE(game.onboarding_done);
    EXPECT_EQ(game.ui_scale, 1.1);
}

TEST_F(BareState, NewGameStartMoneyFollowsDifficulty) {
    // Difficulty 5 has no start sum of its own and gets the 100 000 of difficulty 1, yet the
    // stored number stays 5. With no economy attached, no rent is taken from these sums.
    const std::pair<int, double> cases[] = {{0, 200000.0}, {1, 100000.0}, {2, 70000.0}, {5, 100000.0}};
    for (const auto& [difficulty, start] : cases) {
        game.difficulty = difficulty;
        game.new_game();
        EXPECT_DOUBLE_EQ(game.money, start) << "difficulty " << difficulty;
        EXPECT_EQ(game.difficulty, difficulty);
    }
}

TEST_F(WiredState, NewGameStartsTheFirstDay) {
    game.new_game();
    const double rent = Catalog::location_by_id("p0")->rent_per_day;
    // The first day's rent is already paid when new_game() returns, unlike in the bare state,
    // where the full start sum remains.
    EXPECT_EQ(game.money, 100000.0 - rent);
    EXPECT_EQ(game.daily_tasks.size(), 3u);
}
