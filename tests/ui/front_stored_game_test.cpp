// Screens opened from the main menu before "Продолжить" show the stored game, not an empty one.
#include "front_fixture.h"
#include "ui/screens/bank_screen.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"

namespace bodro::testing {
namespace {

class StoredGame : public AppFixture {
protected:
    // A stored game with a wallet, 30 recorded days and a finished research; then a fresh start.
    void store_game_and_restart() {
        GameState& game = services().game;
        game.new_game();
        game.money = 12345.0;
        game.deposit = 5000.0;
        for (int day = 1; day <= 30; ++day) game.pnl_history.push_back(PnlEntry{day, 100.0, 50.0, 50.0});
        game.research_by_id("latte")->state = VMResearch::DONE;
        services().save.save_game();
        restart();
        returning_player();
        services().game.hints_seen = {"menu", "bank", "research"};
        open_window("main_menu");
        ASSERT_FALSE(services().game.has_game());
    }
};

TEST_F(StoredGame, BankAndResearchOpenedFromTheMenuShowIt) {
    store_game_and_restart();
    window_->router().go("bank");
    settle();
    auto* bank = current<BankScreen>();
    ASSERT_NE(bank, nullptr);
    GameState& game = services().game;
    ASSERT_TRUE(game.has_game());
    // The load starts the day again: today's rent is paid from the stored 12 345 ₽.
    EXPECT_LT(game.money, 12345.0);
    EXPECT_EQ(bank->money_label()->text(), BankScreen::format_amount(game.money));
    EXPECT_EQ(bank->deposit_label()->text(), "5 000 ₽");
    EXPECT_EQ(find_label(bank, "Нет записей"), nullptr) << "30 recorded days";
    // The game runs on under the bank, and its figures follow.
    game.add_money(1000.0, MoneyCategory::OTHER);
    EXPECT_EQ(bank->money_label()->text(), BankScreen::format_amount(game.money));

    window_->router().go("research");
    settle();
    auto* research = current<ResearchScreen>();
    ASSERT_NE(research, nullptr);
    EXPECT_EQ(research->money_label()->text(), QString::asprintf("%.0f ₽", game.money));
    EXPECT_FALSE(research->view()->layout().positions.empty());
    EXPECT_EQ(game.research_by_id("latte")->state, VMResearch::DONE);
}

}  // namespace
}  // namespace bodro::testing
