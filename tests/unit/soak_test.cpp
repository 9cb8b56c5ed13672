// Long play: thousands of days with the greedy player and with a random player that throws every
// operation at the economy with arbitrary arguments. After every slot the game must still be one
// the screens can show and the save can hold, and its books must match its wallet; after every
// day it must survive a save round trip.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/events.h"
#include "core/money.h"
#include "core/rng.h"
#include "programs/sim/greedy_player.h"
#include "services/data_dir.h"
#include "services/services.h"

using namespace bodro;

namespace {

constexpr std::size_t MAX_PNL_ENTRIES = 60;

// The first non-finite number anywhere in a record, as a JSON path; empty when there is none.
std::string non_finite_at(const Json& value, const std::string& path) {
    if (value.is_number_float() && !std::isfinite(value.get<double>())) return path.empty() ? "/" : path;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::string found = non_finite_at(it.value(), path + "/" + it.key());
            if (!found.empty()) return found;
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string found = non_finite_at(value[i], path + "/" + std::to_string(i));
            if (!found.empty()) return found;
        }
    }
    return "";
}

// Everything a screen or the save relies on, cheap enough for every slot; the first broken rule,
// or empty. The rest of the numbers are checked in the daily save record.
std::string broken_rule(const GameState& g) {
    for (double v : {g.money, g.deposit, g.loan, g.accumulated_income, g.total_revenue, g.game_speed, g.ui_scale}) {
        if (!std::isfinite(v)) return "a wallet or setting number is not finite";
    }
    std::set<std::string> ids;
    for (const MachinePtr& m : g.machines) {
        if (!ids.insert(m->id).second) return "machine id twice: " + m->id;
        if (!(m->condition >= 0.0 && m->condition <= 100.0)) return m->id + " condition " + std::to_string(m->condition);
        for (int amount : m->stock) {
            if (amount < 0 || amount > m->capacity()) return m->id + " stock " + std::to_string(amount);
        }
        if (!std::isfinite(m->price) || !std::isfinite(m->task.remaining)) return m->id + " price or job not finite";
        if (!g.location_is_open(m->location_id)) return m->id + " stands at a closed point " + m->location_id;
    }
    ids.clear();
    for (const EmployeePtr& e : g.employees) {
        if (!ids.insert(e->id).second) return "employee id twice: " + e->id;
        if (!std::isfinite(e->fatigue)) return e->id + " fatigue not finite";
        if (!e->role_data) return e->id + " has no role";
    }
    for (const ResearchPtr& node : g.research) {
        if (!node->data) continue;
        bool prerequisites_done = true;
        for (const std::string& pre : node->data->prerequisites) prerequisites_done = prerequisites_done && g.is_researched(pre);
        if ((node->state == VMResearch::LOCKED) == prerequisites_done) {
            return node->data->id + " state " + std::to_string(node->state) + " with prerequisites " +
                   (prerequisites_done ? "done" : "not done");
        }
        if (!std::isfinite(node->progress_hours)) return node->data->id + " progress not finite";
    }
    if (g.pnl_history.size() > MAX_PNL_ENTRIES) return std::to_string(g.pnl_history.size()) + " P&L entries";
    for (const PnlEntry& p : g.pnl_history) {
        if (!std::isfinite(p.revenue) || !std::isfinite(p.expense) || !std::isfinite(p.profit)) return "P&L not finite";
    }
    return "";
}

// The ledger's categories, over every day closed since the game began and today's so far, add up
// to the change of money plus uncollected income since then, to the kopeck.
class LedgerIdentity {
public:
    // Today may already hold the day's start (its rent): the books begin where today began.
    explicit LedgerIdentity(const GameState& g) : g_(g), start_(wallet() - g.finances.today.total()) {}

    // The gap between the books and the wallet, in kopecks; 0 when they agree.
    long long gap() {
        // Several days may have closed since the last look (a long frame runs many slots); the
        // stored days are capped, so each newly closed day is counted once by its number.
        for (const FinanceDay& d : g_.finances.days) {
            if (d.day <= last_closed_) continue;
            closed_ += d.total();
            last_closed_ = d.day;
        }
        return closed_ + g_.finances.today.total() - (wallet() - start_);
    }

private:
    long long wallet() const { return to_kopecks(g_.money) + to_kopecks(g_.accumulated_income); }
    const GameState& g_;
    long long start_;
    long long closed_ = 0;
    int last_closed_ = 0;
};

// The record without the save time, which every save stamps anew.
Json without_time(Json record) {
    record.erase("last_ts");
    return record;
}

// Plays arbitrary screen operations with arbitrary arguments; the game must refuse what is
// not allowed and stay whole.
class RandomPlayer {
public:
    RandomPlayer(Services& services, std::uint64_t seed) : s_(services), rng_(seed) {
        for (const TechData& tech : Catalog::techs()) tech_ids_.push_back(tech.id);
    }

    void act() {
        const int actions = static_cast<int>(rng_.randint(0, 3));
        for (int i = 0; i < actions; ++i) one();
    }

private:
    double amount() {
        switch (rng_.randint(0, 7)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return -rng_.uniform(0.0, 1e6);
        case 2: return 0.0;
        case 3: return std::numeric_limits<double>::infinity();
        case 4: return 1e300;
        default: return rng_.uniform(0.0, 600.0);
        }
    }

    template <typename T>
    const T* pick(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[static_cast<std::size_t>(rng_.randint(0, static_cast<long long>(list.size()) - 1))];
    }

    // An id from the list, or one that names nothing.
    template <typename Ptr, typename Id>
    std::string id_from(const std::vector<Ptr>& list, Id id) {
        if (rng_.randint(0, 5) == 0 || list.empty()) return rng_.randint(0, 1) ? "" : "nobody-" + std::to_string(rng_.randint(0, 9));
        return id(**pick(list));
    }
    std::string machine_id() { return id_from(s_.game.machines, [](const VMMachine& m) { return m.id; }); }
    std::string employee_id() { return id_from(s_.game.employees, [](const VMEmployee& e) { return e.id; }); }
    std::string point_id() { return id_from(s_.game.locations, [](const VMLocation& l) { return std::string(l.data ? l.data->id : ""); }); }
    std::string tech_id() { return rng_.randint(0, 5) == 0 ? "no-such-tech" : *pick(tech_ids_); }

    // What the bank screen does with the fields it writes.
    void deposit(double sum) {
        GameState& g = s_.game;
        if (!(sum > 0.0) || !g.can_afford(sum)) return;
        g.deposit = round_kopecks(g.deposit + sum);
        g.deposit_history.push_back({g.day, sum});
        g.spend_money(sum, MoneyCategory::DEPOSIT);
    }
    void withdraw() {
        GameState& g = s_.game;
        if (!(g.deposit > 0.0)) return;
        const double sum = g.deposit;
        g.deposit = 0.0;
        g.deposit_history.push_back({g.day, -sum});
        g.add_money(sum, MoneyCategory::DEPOSIT);
    }
    void take_loan() {
        GameState& g = s_.game;
        g.loan = round_kopecks(g.loan + 50000.0);
        g.loan_history.push_back({g.day, 50000.0});
        g.add_money(50000.0, MoneyCategory::LOAN);
    }
    void repay(double sum) {
        GameState& g = s_.game;
        sum = std::min(sum, g.loan);
        if (!(sum > 0.0) || !g.can_afford(sum)) return;
        g.loan = std::max(0.0, round_kopecks(g.loan - sum));
        g.loan_history.push_back({g.day, -sum});
        g.spend_money(sum, MoneyCategory::LOAN);
    }
    void trim_bank_history() {
        for (auto* list : {&s_.game.deposit_history, &s_.game.loan_history}) {
            if (list->size() > 25) list->erase(list->begin(), list->end() - 25);
        }
    }

    void one() {
        GameState& g = s_.game;
        EconomyManager& e = s_.economy;
        switch (rng_.randint(0, 26)) {
        case 0: e.buy_point(point_id()); break;
        case 1: e.sell_point(point_id()); break;
        case 2: e.upgrade_machine(machine_id()); break;
        case 3: e.set_price(machine_id(), amount()); break;
        case 4: e.start_refill(machine_id()); break;
        case 5: e.start_repair(machine_id()); break;
        case 6: e.service_refill_all(); break;
        case 7: e.service_repair_all(); break;
        case 8: e.service_marketing_boost(); break;
        case 9:
            e.hire_employee(static_cast<Role>(rng_.randint(0, 2)), static_cast<int>(rng_.randint(-1, 7)),
                            "Сотрудник " + std::to_string(rng_.randint(0, 99)));
            break;
        case 10: e.fire_employee(employee_id()); break;
        case 11: e.toggle_rest(employee_id()); break;
        case 12: e.start_research(tech_id()); break;
        case 13: e.boost_research(amount()); break;
        case 14: e.service_finish_research(); break;
        case 15: g.collect_income(); break;
        case 16: deposit(rng_.randint(0, 1) ? 10000.0 * static_cast<double>(rng_.randint(1, 10)) : amount()); break;
        case 17: withdraw(); break;
        case 18: take_loan(); break;
        case 19: repay(rng_.randint(0, 1) ? g.loan : amount()); break;
        case 20: g.add_coins(static_cast<int>(rng_.randint(-100, 600))); break;
        case 21: g.spend_coins(static_cast<int>(rng_.randint(-100, 600))); break;
        case 22: e.cancel_active_event(); break;
        case 23: g.spend_money(amount(), MoneyCategory::OTHER); break;
        case 24: e.estimate_daily_revenue(); break;
        case 25: {
            // Frame times as a clock gives them, bad ones included.
            const double frames[] = {std::numeric_limits<double>::quiet_NaN(), -1.0, 0.0, 0.5, 3.9, 8.0,
                                     std::numeric_limits<double>::infinity()};
            g.update(frames[rng_.randint(0, 6)]);
            break;
        }
        case 26: e.apply_event(BPEvents::random_event()); break;
        }
        trim_bank_history();
    }

    Services& s_;
    Rng rng_;
    std::vector<std::string> tech_ids_;
};

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
    }

    // Plays `days` days, checking after every slot and round-tripping the save at every day end.
    template <typename Player>
    void play(Services& services, Player& player, int days, const std::string& who) {
        GameState& g = services.game;
        const int last_day = g.day + days;
        int checked_day = g.day;
        LedgerIdentity books(g);
        while (g.day < last_day) {
            player.act();
            services.economy.advance_slot();
            const std::string context = who + " day " + std::to_string(g.day) + " slot " + std::to_string(g.slot);
            const std::string broken = broken_rule(g);
            ASSERT_TRUE(broken.empty()) << context << ": " << broken;
            ASSERT_EQ(books.gap(), 0) << context << ": the day's categories do not add up to the wallet's change";
            if (g.day != checked_day) {
                checked_day = g.day;
                expect_round_trip(g, context);
                if (HasFailure()) return;
            }
        }
        days_soaked_ += days;
    }

    // Every number of the save finite, and the save read into fresh services writes the same record.
    static void expect_round_trip(const GameState& g, const std::string& context) {
        const Json saved = g.serialize();
        const std::string bad = non_finite_at(saved, "");
        ASSERT_TRUE(bad.empty()) << context << ": not finite in the save at " << bad;
        Services fresh;
        fresh.game.deserialize(Json::parse(saved.dump()));
        const Json again = without_time(fresh.game.serialize());
        const Json before = without_time(saved);
        ASSERT_TRUE(before == again) << context << ": the save reads back differently: "
                                     << Json::diff(before, again).dump();
    }

    void TearDown() override { RecordProperty("days_soaked", days_soaked_); }

    QTemporaryDir dir_;
    int days_soaked_ = 0;
};

TEST_F(Soak, GreedyPlayerKeepsTheGameWhole) {
    for (std::uint64_t seed : {11u, 12u}) {
        shared_rng().seed(seed);
        Services services;
        services.save.set_enabled(false);  // the round trip after every day stands in for the file
        services.game.new_game();
        sim::GreedyPlayer greedy(services);
        play(services, greedy, 1500, "greedy seed " + std::to_string(seed));
        if (HasFailure()) return;
    }
}

TEST_F(Soak, RandomPlayerCannotBreakTheGame) {
    // SOAK_SEEDS=N plays N more games, for a longer hunt by hand.
    std::vector<std::uint64_t> seeds = {21u, 22u, 23u, 24u};
    if (const char* extra = std::getenv("SOAK_SEEDS")) for (int i = 0; i < std::atoi(extra); ++i) seeds.push_back(100u + i);
    for (std::uint64_t seed : seeds) {
        shared_rng().seed(seed);
        Services services;
        services.save.set_enabled(false);
        services.game.new_game();
        RandomPlayer random(services, seed);
        play(services, random, 1750, "random seed " + std::to_string(seed));
        if (HasFailure()) return;
    }
}

}  // namespace
