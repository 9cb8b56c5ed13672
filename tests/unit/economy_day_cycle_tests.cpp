/*
 * Exercises the turn of a day: closing the books, interest, wear and repair, weather, the next
 * morning's rent and refills, saving, and the catch-up after time away. Tests write the running
 * totals, day number or machine state directly, call one step or the whole day end, then read the
 * game state or the recorded signals. The shared random generator feeds weather and events, so
 * tests that depend on a draw reseed it first. Tables that need a pristine game call SetUp again
 * for each row.
 */
#include <cmath>
#include <vector>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "economy_fixture.h"

namespace bodro::test {
namespace {

class DayCycleTest : public EconomyTest {
protected:
    // Puts the employee straight into the game's list, with the resting flag already set, so the
    // next day end is the first to act on it.
    void hire(const std::string& id, int skill, bool resting) {
        auto e = std::make_shared<VMEmployee>(id, "Имя", Catalog::role_by_enum(Role::TECHNICIAN), skill);
        e->resting_today = resting;
        game().employees.push_back(e);
    }
};

// The entry holds day, revenue, expense and profit. Tax joins the expense while profit stays
// before tax: 40000 of profit is 10000 over the free 30000, so 1300 is added to 10000 of expense
// and the profit still reads 40000.
TEST_F(DayCycleTest, TheDaysEntrySplitsTaxFromProfit) {
    struct Case {
        double revenue, expense_before_tax;
        PnlEntry entry;
    };
    const Case cases[] = {
        {50000.0, 10000.0, {1, 50000.0, 11300.0, 40000.0}},  // (40000 - 30000) * 0.13
        {1000.0, 5000.0, {1, 1000.0, 5000.0, -4000.0}},      // a loss pays no tax
        {1234.567, 0.0, {1, 1234.57, 0.0, 1234.57}},         // below the free band, rounded
    };
    for (const Case& c : cases) {
        // Builds new services and a new game, so each row closes day 1 with an empty history;
        // otherwise the size check below would fail from the second row on.
        SetUp();
        econ().day_revenue_ = c.revenue;
        econ().day_expense_ = c.expense_before_tax;
        econ().end_day();
        ASSERT_EQ(game().pnl_history.size(), 1u);
        EXPECT_EQ(game().pnl_history[0], c.entry) << c.revenue;
    }
}

TEST_F(DayCycleTest, WagesSkipRestingStaffAndTheFlagLastsOneDay) {
    hire("e1", 1, false);  // 1500
    hire("e2", 3, true);   // 2100, resting
    // Cleared so that the closed day's expense is wages alone: 1500 for the working employee, not
    // 3600 for both.
    econ().day_expense_ = 0.0;
    econ().end_day();
    EXPECT_DOUBLE_EQ(game().pnl_history.back().expense, 1500.0);
    EXPECT_DOUBLE_EQ(game().pnl_history.back().profit, -1500.0);
    EXPECT_FALSE(game().employees[1]->resting_today);
    EXPECT_DOUBLE_EQ(game().employees[0]->fatigue, 15.0);
    EXPECT_DOUBLE_EQ(game().employees[1]->fatigue, 0.0);
}

TEST_F(DayCycleTest, BankInterestCompoundsDailyWithoutTouchingMoney) {
    game().deposit = 10000.0;
    game().loan = 50000.0;
    const double money = game().money;
    econ().bank_interest();
    EXPECT_DOUBLE_EQ(game().deposit, 10010.0);
    EXPECT_DOUBLE_EQ(game().loan, 50100.0);
    EXPECT_DOUBLE_EQ(game().money, money);
    // Interest is taken on the grown balance: 10010 gains 0.1 percent, 10.01, where simple
    // interest would give 10020 flat. The loan grows at twice that rate, 100 on 50000.
    econ().bank_interest();
    EXPECT_DOUBLE_EQ(game().deposit, 10020.01);
}

TEST_F(DayCycleTest, HistoryKeepsTheLatestSixtyDays) {
    // Closes days 1 to 61, one more than the history holds, so day 1 falls off the front while the
    // game itself stands at day 62.
    for (int i = 0; i < 61; ++i) econ().end_day();
    ASSERT_EQ(game().pnl_history.size(), 60u);
    EXPECT_EQ(game().pnl_history.front().day, 2);
    EXPECT_EQ(game().pnl_history.back().day, 61);
    EXPECT_EQ(game().day, 62);
    EXPECT_EQ(game().days_since_interstitial, 61);
}

TEST_F(DayCycleTest, NightRepairFollowsWear) {
    research_done("cups");
    research_done("energy_machine");
    research_done("auto_repair");
    const MachinePtr second = add_machine("p1");
    m1().condition = 90.0;
    second->condition = 50.0;
    // A drawn event could change a machine's condition and hide the result of wear and repair.
    seed_for_no_event();
    econ().end_day();
    // Full condition here proves the order: a repair capped at 100 before the wear would leave
    // this machine below 100. The second one, far from the cap, shows the net gain of 13.
    EXPECT_DOUBLE_EQ(m1().condition, 100.0);
    EXPECT_DOUBLE_EQ(second->condition, 63.0);
}

TEST_F(DayCycleTest, WeatherFollowsTheSeasonOfTheEndingDay) {
    struct Case {
        int day;
        std::array<double, 3> chances;
    };
    // A leaning season replaces an even three-way draw with its own weather 40 percent of the
    // time. The favoured kind gets 0.6 / 3 + 0.4 = 0.6 and the others 0.6 / 3 = 0.2 each.
    const Case cases[] = {{5, {1.0 / 3, 1.0 / 3, 1.0 / 3}}, {20, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
                          {44, {0.2, 0.6, 0.2}},          {50, {0.2, 0.2, 0.6}}};
    for (const Case& c : cases) {
        game().day = c.day;
        std::array<int, 3> seen{};
        // With this many draws a share's standard deviation is about 0.006, so the 0.03 tolerance
        // leaves more than four deviations.
        const int draws = 6000;
        for (int i = 0; i < draws; ++i) ++seen[econ().roll_weather()];
        for (int w = 0; w < 3; ++w) EXPECT_NEAR(seen[w] / double(draws), c.chances[w], 0.03) << c.day << " " << w;
    }

    // The day end from 44 to 45 rolls with the autumn rule.
    game().day = 44;
    shared_rng().seed(7);
    // Repeats the day end's draws from the same seed: one integer for the even choice, then one
    // fraction for the lean. It matches as long as the day end takes nothing from the shared
    // generator before the weather.
    Rng probe(7);
    int expected = static_cast<int>(probe.next_u32() % 3);
    if (probe.random() < 0.4) expected = Econ::RAIN;
    econ().end_day();
    EXPECT_EQ(game().day, 45);
    EXPECT_EQ(game().weather, expected);
}

// A broken machine and an empty one still cost their rent, while an open point without a machine
// costs nothing. The expense must equal the rent exactly, so nothing is carried over from earlier
// totals.
TEST_F(DayCycleTest, TheDayStartChargesRentForEveryPointWithAMachine) {
    m1().condition = 0.0;
    m1().stock = {};
    add_machine("p1");                     // empty
    game().location("p2")->unlocked = true;  // open, but no machine
    const double rent = game().location("p0")->data->rent_per_day + game().location("p1")->data->rent_per_day;
    const double money = game().money;
    econ().begin_day();
    EXPECT_DOUBLE_EQ(econ().day_expense_, rent);
    EXPECT_DOUBLE_EQ(game().money, money - rent);
    EXPECT_EQ(econ().day_revenue_, 0.0);
    EXPECT_EQ(game().daily_tasks.size(), 3u);
}

TEST_F(DayCycleTest, AutomaticRefillIsAnExpenseAndPricesTheSurgeBeforeItsCountdown) {
    research_done("auto_restock");
    const MachinePtr second = add_machine("p1");
    game().price_surge_days = 3;
    game().day = 2;
    const double money = game().money;
    econ().begin_day();
    EXPECT_EQ(game().price_surge_days, 2);
    const PriceMap& p = econ().daily_prices();
    // Daily prices come from a generator seeded by the day number, here 15851 for day 2, and not
    // from the shared sequence, so the test can work out the coffee price independently.
    Rng rng(2 * 7919 + 13);
    EXPECT_NEAR(p[COFFEE], 30.0 * 1.002 * (1.0 + (2.0 * rng.random() - 1.0) * 0.2) * 2.0, 1e-9);  // surged
    EXPECT_EQ(m1().stock, (Stock{80, 80, 80, 80}));
    EXPECT_EQ(second->stock, (Stock{80, 80, 80, 80}));
    // The first machine is topped up from 40 to 80 of each ingredient and the new one from
    // nothing. Each machine's bill is rounded separately before they are added.
    const double fill = std::round(40 * (p[0] + p[1] + p[2] + p[3])) + std::round(80 * (p[0] + p[1] + p[2] + p[3]));
    const double rent = game().location("p0")->data->rent_per_day + game().location("p1")->data->rent_per_day;
    EXPECT_NEAR(econ().day_expense_, rent + fill, 1e-6);
    EXPECT_NEAR(game().money, money - rent - fill, 1e-6);
}

TEST_F(DayCycleTest, RichIsGrantedOnlyAtTheDayEnd) {
    game().add_money(1e6, MoneyCategory::OTHER);
    EXPECT_FALSE(game().achievements.count("rich"));
    econ().end_day();
    EXPECT_TRUE(game().achievements.count("rich"));
}

TEST_F(DayCycleTest, ReachCenterNeedsAMachineInTheCentre) {
    std::string centre;
    for (const LocationData& loc : Catalog::locations())
        if (loc.district == "Центр") centre = loc.id;
    ASSERT_FALSE(centre.empty());
    // A day end without a machine there comes first, to show that the achievement is not granted
    // by the day end alone.
    econ().end_day();
    EXPECT_FALSE(game().achievements.count("reach_center"));
    add_machine(centre);
    econ().end_day();
    EXPECT_TRUE(game().achievements.count("reach_center"));
}

TEST_F(DayCycleTest, TheDayEndSavesTheNewDayThenAnnouncesIt) {
    game().festival_active = true;
    game().rewarded_income_boost = true;
    game().slot = 3;
    std::vector<std::string> order;
    int saved_day = 0;
    // Reads the file inside the handler, which shows that the record is already on disk when the
    // signal arrives.
    QObject::connect(&saver(), &SaveManager::saved_successfully, &game(), [&] {
        order.push_back("saved");
        QFile file(saver().save_path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        saved_day = QJsonDocument::fromJson(file.readAll()).object().value("day").toInt();
    });
    QObject::connect(&game(), &GameState::day_changed, &game(), [&](int day) {
        order.push_back("day " + std::to_string(day));
    });
    QObject::connect(&game(), &GameState::level_changed, &game(),
                     [&](int level) { order.push_back("level " + std::to_string(level)); });
    QObject::connect(&game(), &GameState::research_changed, &game(), [&] { order.push_back("research"); });
    // An event such as the festival would set festival_active again and break the check that the
    // day end clears it.
    seed_for_no_event();
    econ().end_day();
    // The record is made before the new day is announced; its write lands after, off the frame.
    saver().finish_writes();
    EXPECT_EQ(order, (std::vector<std::string>{"day 2", "level 1", "research", "saved"}));
    EXPECT_EQ(saved_day, 2);
    EXPECT_EQ(game().slot, 0);
    EXPECT_FALSE(game().festival_active);
    EXPECT_FALSE(game().rewarded_income_boost);
}

TEST_F(DayCycleTest, OfflineProgressCreditsHalfTheEstimateOfUpToSixHours) {
    struct Case {
        double away;
        int days;
        double credited_days;
    };
    // Sixteen seconds away make one day, and half of each day's estimate is credited: 160 seconds
    // give 10 days and 5 credited. Ten hours are cut to six, 21600 / 16 = 1350 days. A clock that
    // went backwards counts as no time away.
    const Case cases[] = {{2.0, 0, 0.0}, {-500.0, 0, 0.0}, {160.0, 10, 5.0}, {36000.0, 1350, 675.0}};
    for (const Case& c : cases) {
        SetUp();
        // Taken before the catch-up, because the estimate may differ once the day number has
        // moved.
        const double estimate = econ().estimate_daily_revenue();
        game().last_ts = unix_now() - c.away;
        auto days = count(&GameState::day_changed);
        econ().apply_offline_progress();
        EXPECT_EQ(game().day, 1 + c.days) << c.away;
        EXPECT_NEAR(game().accumulated_income, estimate * c.credited_days, estimate * 0.001 + 0.01) << c.away;
        EXPECT_DOUBLE_EQ(game().total_revenue, game().accumulated_income);
        EXPECT_NEAR(game().last_ts, unix_now(), 5.0);
        // A leap of many days is announced once, not once per day.
        EXPECT_EQ(days->count, c.days > 0 ? 1 : 0) << c.away;
        EXPECT_TRUE(game().pnl_history.empty());
    }
}

TEST_F(DayCycleTest, DayReportRoundsTheRunningTotals) {
    econ().day_revenue_ = 100.006;
    econ().day_expense_ = 40.004;
    econ().day_ingredient_cost_ = 12.346;
    const DayReport report = econ().day_report();
    EXPECT_DOUBLE_EQ(report.revenue, 100.01);
    EXPECT_DOUBLE_EQ(report.expense, 40.0);
    EXPECT_DOUBLE_EQ(report.ingredient_cost, 12.35);
    // Profit is rounded from the raw totals: 100.006 - 40.004 = 60.002 gives 60.00, while
    // subtracting the rounded figures would give 60.01. Ingredient cost is reported but not
    // subtracted.
    EXPECT_DOUBLE_EQ(report.profit, 60.0);
}

// The map and the points market ask for estimates whenever machines change, and a day end
// announces such a change (the rivals' shares) before it sets the next day's weather, event and
// prices. What they are shown once the new day has begun must come from that day.
TEST_F(DayCycleTest, ProfitEstimatesAfterADayEndComeFromTheNewDay) {
    // These two handlers ask for an estimate in the middle of the day end, so a value worked out
    // from the old day's state would be left in the cache if nothing cleared it later.
    QObject::connect(&game(), &GameState::machines_changed, &game(), [this] { econ().estimate_machine_profit(m1()); });
    QObject::connect(&game(), &GameState::day_changed, &game(), [this] { econ().estimate_machine_profit(m1()); });
    int changed_days = 0;
    double yesterday = econ().estimate_machine_profit(m1());
    for (int i = 0; i < 12; ++i) {
        econ().end_day();
        const double shown = econ().estimate_machine_profit(m1());
        emit game().machines_changed();  // empties the cache: worked out afresh
        const double fresh = econ().estimate_machine_profit(m1());
        EXPECT_DOUBLE_EQ(shown, fresh) << "day " << game().day;
        if (fresh != yesterday) ++changed_days;
        yesterday = fresh;
    }
    EXPECT_GT(changed_days, 0) << "the weather never changed the estimate: the test shows nothing";
}

}  // namespace
}  // namespace bodro::test
