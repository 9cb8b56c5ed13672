// Unlocks, staff and research modifiers, difficulty and the market-share model.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "services/data_dir.h"
#include "support/state_test_support.h"
#include "services/game_state.h"

using namespace bodro;
using bodro::test::FreshDataDir;
using bodro::test::record;

namespace {

// A fresh game without the economy: nothing is charged or drawn behind the test's back.
class Modifiers : public ::testing::Test {
protected:
    // Declared before game, so it is constructed first and destroyed last.
    FreshDataDir data;
    GameState game;

    Modifiers() { game.new_game(); }

    // Sets the state directly, without money or time being spent, so a test sees just what the
    // getters derive from a finished node. An unknown id fails the test but returns only from this
    // helper.
    void finish(const std::string& tech_id) {
        const ResearchPtr node = game.research_by_id(tech_id);
        ASSERT_TRUE(node) << tech_id;
        node->state = VMResearch::DONE;
    }
    // Ids follow the list size: the first hire into an empty list is "e1", the next "e2". They
    // stay unique as long as nobody is removed.
    void hire(Role role, int skill, double fatigue) {
        auto person = std::make_shared<VMEmployee>("e" + std::to_string(game.employees.size() + 1), "Пётр",
                                                   Catalog::role_by_enum(role), skill);
        person->fatigue = fatigue;
        game.employees.push_back(person);
    }
    // Puts the machine straight into the list, past any purchase. Its point "p1" is still closed
    // in a new game, which does not matter here.
    MachinePtr add_machine(const std::string& id, const std::string& type = "basic", int level = 1) {
        auto machine = std::make_shared<VMMachine>(id, Catalog::machine_by_id(type), "p1");
        machine->level = level;
        game.machines.push_back(machine);
        return machine;
    }
};

}  // namespace

// --- unlocks ---

TEST_F(Modifiers, OpenPointsAndMachineTypes) {
    // An id that matches no open point, such as "p100", simply counts as closed.
    EXPECT_TRUE(game.location_is_open("p0"));
    EXPECT_FALSE(game.location_is_open("p1"));
    EXPECT_FALSE(game.location_is_open("p100"));

    EXPECT_FALSE(game.is_machine_type_unlocked("energy"));
    game.unlock_machine_type("energy");
    // The repeated call must leave a single "energy" entry in the list.
    game.unlock_machine_type("energy");
    EXPECT_EQ(game.unlocked_machine_types, (std::vector<std::string>{"basic", "energy"}));
    EXPECT_TRUE(game.is_machine_type_unlocked("energy"));
}

// unlock_drink appends the drink to the menus of machines already owned and records it once, even
// when called twice. A machine added later starts with espresso, and effective_menu supplies the
// unlocked drinks when asked.
TEST_F(Modifiers, UnlockingADrinkReachesOldAndNewMachines) {
    const MachinePtr old_machine = game.machines[0];
    old_machine->menu = {"espresso", "raf"};
    game.unlock_drink("latte");
    game.unlock_drink("latte");
    EXPECT_EQ(game.unlocked_drinks, std::vector<std::string>{"latte"});
    EXPECT_EQ(old_machine->menu, (std::vector<std::string>{"espresso", "raf", "latte"}));

    game.unlock_drink("cappuccino");
    const MachinePtr bought_later = add_machine("m2");
    EXPECT_EQ(bought_later->menu, std::vector<std::string>{"espresso"});
    EXPECT_EQ(game.effective_menu(*bought_later), (std::vector<std::string>{"espresso", "latte", "cappuccino"}));
    // The machine's own drinks come first, then unlocked ones it lacks, in the order of unlocking.
    // Latte is in both lists here but appears once.
    EXPECT_EQ(game.effective_menu(*old_machine), (std::vector<std::string>{"espresso", "raf", "latte", "cappuccino"}));
}

// This machine is not in game.machines, so unlocking leaves its own menu empty. Espresso is the
// fallback only when the combined menu is empty: once raf is unlocked, raf stands alone.
TEST_F(Modifiers, AnEmptyMenuSellsEspresso) {
    VMMachine machine("m9", Catalog::machine_by_id("basic"), "p0");
    machine.menu.clear();
    EXPECT_EQ(game.effective_menu(machine), std::vector<std::string>{"espresso"});
    game.unlock_drink("raf");
    EXPECT_EQ(game.effective_menu(machine), std::vector<std::string>{"raf"});
}

// --- research and staff ---

TEST_F(Modifiers, ResearchLookups) {
    // Unknown ids are ordinary input for these lookups: false from one, a null pointer from the
    // other.
    EXPECT_FALSE(game.is_researched("auto_restock"));
    EXPECT_FALSE(game.is_researched("no_such_tech"));
    EXPECT_EQ(game.research_by_id("no_such_tech"), nullptr);
    finish("auto_restock");
    finish("auto_repair");
    EXPECT_TRUE(game.has_auto_restock());
    EXPECT_TRUE(game.has_auto_repair());
}

TEST_F(Modifiers, DemandBonusFromStaffAndResearch) {
    struct Hire {
        Role role;
        int skill;
        double fatigue;
    };
    struct Case {
        const char* name;
        std::vector<Hire> staff;
        std::vector<std::string> done;
        double bonus;
    };
    // The rows fit 0.03 per skill point for a marketer and 0.01 for a manager. At fatigue 100 a
    // marketer keeps 30 percent: 3 * 0.03 * 0.3 = 0.027. In the last row staff give 0.03 + 0.01,
    // leaving 0.12 for mobile_app.
    const Case cases[] = {
        {"nobody", {}, {}, 0.0},
        {"rested marketer", {{Role::MARKETER, 3, 0.0}}, {}, 0.09},
        {"exhausted marketer", {{Role::MARKETER, 3, 100.0}}, {}, 0.027},
        {"manager", {{Role::MANAGER, 2, 0.0}}, {}, 0.02},
        {"technician adds nothing", {{Role::TECHNICIAN, 5, 0.0}}, {}, 0.0},
        {"technologies add their values", {}, {"cups", "cold_drinks"}, 0.11},
        {"margin technologies do not count", {}, {"thermal_cups"}, 0.0},
        {"all together", {{Role::MARKETER, 1, 0.0}, {Role::MANAGER, 1, 0.0}}, {"mobile_app"}, 0.16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's staff and finished research, which would otherwise add to this
        // row's bonus.
        game.new_game();
        for (const Hire& h : c.staff) hire(h.role, h.skill, h.fatigue);
        for (const std::string& id : c.done) finish(id);
        EXPECT_NEAR(game.demand_bonus(), c.bonus, 1e-12);
    }
}

TEST_F(Modifiers, StaffWithoutARoleCountsForNothing) {
    // The high skill makes sure that a zero result comes from the missing role.
    game.employees.push_back(std::make_shared<VMEmployee>("e1", "Никто", std::nullopt, 5));
    EXPECT_EQ(game.demand_bonus(), 0.0);
    EXPECT_EQ(game.cost_reduction(), 0.0);
}

TEST_F(Modifiers, CostReductionIsCappedAtSixtyPercent) {
    hire(Role::MANAGER, 3, 0.0);
    EXPECT_NEAR(game.cost_reduction(), 0.06, 1e-12);
    // At 0.02 per skill point these add 20 * 5 * 0.02 = 2.0 to the 0.06 already there, far above
    // the cap. The result is then the cap itself, so an exact comparison works.
    for (int i = 0; i < 20; ++i) hire(Role::MANAGER, 5, 0.0);
    EXPECT_EQ(game.cost_reduction(), 0.6);
}

TEST_F(Modifiers, MarginBonusSumsEveryMarginTechnology) {
    EXPECT_EQ(game.margin_bonus(), 0.0);
    // Finishes every node, including those that give only demand, which must add nothing here. A
    // new margin technology changes the expected sum.
    for (const ResearchPtr& node : game.research) node->state = VMResearch::DONE;
    EXPECT_NEAR(game.margin_bonus(), 0.49, 1e-12);
}

TEST_F(Modifiers, RepairDiscountComesWithTheEnergyMachine) {
    EXPECT_EQ(game.repair_discount(), 0.0);
    EXPECT_EQ(game.restock_discount(), 0.0);
    finish("energy_machine");
    EXPECT_EQ(game.repair_discount(), 0.15);
    // The discount is worked out from the node's current state and not remembered, so moving the
    // node back removes it.
    game.research_by_id("energy_machine")->state = VMResearch::IN_PROGRESS;
    EXPECT_EQ(game.repair_discount(), 0.0) << "only a finished technology counts";
}

// --- difficulty ---

TEST_F(Modifiers, DifficultyFactors) {
    struct Case {
        int difficulty;
        double demand, cost, start_money;
    };
    // Values outside 0 to 2 get the factors of difficulty 1. This matters because reading the
    // settings file keeps a number such as 7.
    const Case cases[] = {
        {0, 1.2, 0.9, 200000.0}, {1, 1.0, 1.0, 100000.0}, {2, 0.85, 1.15, 70000.0},
        {5, 1.0, 1.0, 100000.0}, {-1, 1.0, 1.0, 100000.0},
    };
    for (const Case& c : cases) {
        game.difficulty = c.difficulty;
        EXPECT_DOUBLE_EQ(game.difficulty_demand(), c.demand) << c.difficulty;
        EXPECT_DOUBLE_EQ(game.difficulty_cost(), c.cost) << c.difficulty;
        EXPECT_DOUBLE_EQ(game.difficulty_start_money(), c.start_money) << c.difficulty;
    }
}

// --- market share ---

TEST_F(Modifiers, NewGameMarketNumbers) {
    EXPECT_DOUBLE_EQ(game.player_strength(), 1.0);
    EXPECT_DOUBLE_EQ(game.rivals_strength(), 3.85);
    // The factor is 1 - 0.2 * rivals / (player + rivals): 3.85 / 4.85 is about 0.794, which costs
    // about 0.159 and leaves 0.841.
    EXPECT_NEAR(game.competition_factor(), 1.0 - 0.2 * 3.85 / 4.85, 1e-12);
    EXPECT_NEAR(game.competition_factor(), 0.841, 1e-3);
}

// Measured as differences, so the starting machine drops out. Energy at level 2 adds 1.25, which
// fits 1.0 plus 0.25 for each level above the first. Premium at level 3 adds 1.8, where that rule
// alone would give 1.5.
TEST_F(Modifiers, PlayerStrengthCountsLevelsAndPremium) {
    const double before = game.player_strength();
    add_machine("m2", "premium", 3);
    EXPECT_DOUBLE_EQ(game.player_strength() - before, 1.8);
    add_machine("m3", "energy", 2);
    EXPECT_DOUBLE_EQ(game.player_strength() - before, 1.8 + 1.25);
}

TEST_F(Modifiers, CompetitionFactorStaysBetweenEightyPercentAndOne) {
    game.competitors.clear();
    EXPECT_EQ(game.competition_factor(), 1.0);

    // Brings the rivals back; then only the player's machines go, so the rivals' share is 1 and
    // the factor 1 - 0.2 = 0.8.
    game.new_game();
    game.machines.clear();
    EXPECT_DOUBLE_EQ(game.competition_factor(), 0.8) << "rivals hold the whole market";

    game.competitors.clear();
    EXPECT_EQ(game.competition_factor(), 1.0) << "an empty market is not a division by zero";
}

TEST_F(Modifiers, RecomputingSharesSplitsTheMarket) {
    add_machine("m2", "basic", 3);  // player strength 2.5, rivals 3.85
    // Recording starts after the machine is added, so the single signal belongs to the
    // recomputation: one for the whole pass, not one per rival.
    const auto changed = record<int>(&game, &GameState::machines_changed);
    game.recompute_market_shares();
    EXPECT_EQ(changed->size(), 1u);

    const double total = 2.5 + 3.85;
    double rivals_share = 0.0;
    for (const CompetitorPtr& rival : game.competitors) {
        EXPECT_DOUBLE_EQ(rival->market_share, rival->strength() / total) << rival->id;
        rivals_share += rival->market_share;
    }
    // The player's share is not stored with the rivals, so 2.5 / 6.35, about 0.394, is added here
    // to complete the whole.
    EXPECT_NEAR(rivals_share + 2.5 / total, 1.0, 1e-12);
}

TEST_F(Modifiers, RecomputingAnEmptyMarketChangesNothing) {
    game.machines.clear();
    game.competitors.clear();
    const auto changed = record<int>(&game, &GameState::machines_changed);
    game.recompute_market_shares();
    EXPECT_TRUE(changed->empty());

    // Second way to a total of zero: the rivals exist but own no machines. The marker 0.25 must
    // survive, where dividing 0 by 0 would have left NaN in every share.
    game.new_game();
    game.machines.clear();
    for (const CompetitorPtr& rival : game.competitors) {
        rival->machines = 0;
        rival->market_share = 0.25;
    }
    game.recompute_market_shares();
    for (const CompetitorPtr& rival : game.competitors) EXPECT_EQ(rival->market_share, 0.25);
}
