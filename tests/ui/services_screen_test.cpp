// The services screen: prices as built, the four services' successes and refusals, the live coins.
#include "bank_research_services_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/services_screen.h"

namespace bodro {
namespace {

using screens_test::press;
using screens_test::settle;
using screens_test::text_colour;
using screens_test::texts;

// The base fixture supplies the game and the economy. The helpers here open the screen, read or
// remove its toasts, and wear the machines so that a repair has a price.
class ServicesScreenTest : public screens_test::ScreenFixture {
protected:
    // Prices and button states are taken when the screen is built, so a test sets up machines and
    // research first unless it means to change them under an open screen. The null check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    ServicesScreen* open_services() {
        ServicesScreen* s = open<ServicesScreen>("services");
        EXPECT_NE(s, nullptr);
        return s;
    }
    static QStringList toasts(ServicesScreen* s) { return texts(s, "ScreenToast"); }
    // Lets the shown toasts run out, so the next press's toast stands alone.
    static void clear_toasts(ServicesScreen* s) {
        // Deleting at once, not with deleteLater, means the next lookup by name cannot find an old
        // toast. findChildren returns its own list, so the loop survives the deletions.
        for (QLabel* l : s->findChildren<QLabel*>("ScreenToast")) delete l;
    }
    void wear_every_machine(double condition) {
        for (const MachinePtr& m : game().machines) m->condition = condition;
    }
};

TEST_F(ServicesScreenTest, LayoutAndPricesAsBuilt) {
    new_game();
    // Without wear the repair price would be 0 and its button disabled, so this comes before both
    // the price reading and the opening.
    wear_every_machine(70.0);
    const double refill = economy().refill_all_price();
    const double repair = economy().repair_all_price();
    ASSERT_GT(refill, 0.0);
    ASSERT_GT(repair, 0.0);
    // 42 coins cover neither the 200 nor the 500 service, yet both buttons are expected to be
    // enabled below: a shortage is reported on pressing.
    game().coins = 42;
    ServicesScreen* s = open_services();

    EXPECT_EQ(texts(s, "ScreenTitle"), QStringList{"🛠 Услуги"});
    EXPECT_EQ(s->coins_label()->text(), "🪙 Монеты: 42");
    EXPECT_EQ(text_colour(s->coins_label()), UiTheme::COL_ACCENT);
    EXPECT_EQ(s->refill_button()->text(), QString("🛒 Пополнить все автоматы — %1 ₽").arg(refill, 0, 'f', 0));
    EXPECT_EQ(s->repair_button()->text(), QString("🔧 Починить все автоматы — %1 ₽").arg(repair, 0, 'f', 0));
    EXPECT_EQ(s->boost_button()->text(), "📣 Маркетинговый буст (+50% спроса) — 200 🪙");
    EXPECT_EQ(s->finish_button()->text(), "⚡ Завершить исследование — 500 🪙");
    for (KitButton* b : {s->refill_button(), s->repair_button(), s->boost_button(), s->finish_button()})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    const QStringList captions = texts(s, {});
    EXPECT_TRUE(captions.contains("— За деньги (₽) —"));
    EXPECT_TRUE(captions.contains("— За монеты (🪙) —"));

    press(screens_test::button(s, "←"));
    settle();
    EXPECT_EQ(current_id(), "city_map");
}

TEST_F(ServicesScreenTest, NothingToDoShowsZeroAndDisablesTheMoneyServices) {
    new_game();
    // Refilling before the screen opens is what makes it build with a zero price and a disabled
    // refill button.
    ASSERT_TRUE(economy().service_refill_all());  // every machine full, none worn
    ServicesScreen* s = open_services();
    EXPECT_EQ(s->refill_button()->text(), "🛒 Пополнить все автоматы — 0 ₽");
    EXPECT_EQ(s->repair_button()->text(), "🔧 Починить все автоматы — 0 ₽");
    EXPECT_FALSE(s->refill_button()->isEnabled());
    EXPECT_FALSE(s->repair_button()->isEnabled());
    EXPECT_TRUE(s->boost_button()->isEnabled());
    EXPECT_TRUE(s->finish_button()->isEnabled());
}

TEST_F(ServicesScreenTest, MoneyServicesReportSuccessAndShortage) {
    new_game();
    wear_every_machine(60.0);
    game().coins = 7;
    ServicesScreen* s = open_services();
    const QString refill_label = s->refill_button()->text();

    const double money = game().money;
    // Read before the press, since a completed refill leaves nothing to charge for and the amount
    // paid could no longer be compared.
    const double price = economy().refill_all_price();
    press(s->refill_button());
    EXPECT_EQ(toasts(s), QStringList{"Готово!"});
    EXPECT_DOUBLE_EQ(game().money, money - price);
    // The label and state stay as built; the coins are not touched.
    EXPECT_EQ(s->refill_button()->text(), refill_label);
    // Staying enabled is what lets the second press below reach the service and get its own
    // answer.
    EXPECT_TRUE(s->refill_button()->isEnabled());
    EXPECT_EQ(s->coins_label()->text(), "🪙 Монеты: 7");

    // Pressed again with nothing left to refill: it says so, not that money is short.
    clear_toasts(s);
    press(s->refill_button());
    EXPECT_EQ(toasts(s), QStringList{"Все автоматы уже полны"});
    EXPECT_DOUBLE_EQ(game().money, money - price);

    clear_toasts(s);
    // The machines are still at 60, so there is work to do and only the purse can cause the
    // refusal, which must leave both money and condition as they were.
    game().money = 1.0;
    press(s->repair_button());
    EXPECT_EQ(toasts(s), QStringList{"Не хватает денег"});
    EXPECT_EQ(game().money, 1.0);
    EXPECT_EQ(game().machines.front()->condition, 60.0);

    clear_toasts(s);
    game().money = 1e6;
    press(s->repair_button());
    EXPECT_EQ(toasts(s), QStringList{"Готово!"});
    EXPECT_EQ(game().machines.front()->condition, 100.0);
    // Looking up one toast by name is unambiguous only because the earlier ones were cleared.
    auto* toast = s->findChild<QLabel*>("ScreenToast");
    EXPECT_EQ(text_colour(toast), UiTheme::COL_ACCENT);
    EXPECT_EQ(toast->y(), 140);
}

TEST_F(ServicesScreenTest, MarketingBoostNeeds200Coins) {
    new_game();
    // One coin below the price, to test the boundary: 199 is refused, and 199 + 1 = 200 is
    // accepted and leaves 0.
    game().coins = 199;
    ServicesScreen* s = open_services();
    press(s->boost_button());
    EXPECT_EQ(toasts(s), QStringList{"Не хватает монет"});
    EXPECT_EQ(game().coins, 199);
    EXPECT_EQ(s->coins_label()->text(), "🪙 Монеты: 199");
    EXPECT_FALSE(game().festival_active);

    clear_toasts(s);
    // The label must follow this change on the open screen, without a rebuild.
    game().add_coins(1);
    EXPECT_EQ(s->coins_label()->text(), "🪙 Монеты: 200");
    press(s->boost_button());
    EXPECT_EQ(toasts(s), QStringList{"Готово!"});
    EXPECT_EQ(game().coins, 0);
    EXPECT_EQ(s->coins_label()->text(), "🪙 Монеты: 0");
    EXPECT_TRUE(game().festival_active);
}

TEST_F(ServicesScreenTest, FinishingResearchNeedsOneInProgressAndCoins) {
    new_game();
    // Enough for the 500 price, so the refusal can only come from having no research under way.
    game().coins = 1000;
    ServicesScreen* s = open_services();
    press(s->finish_button());
    EXPECT_EQ(toasts(s), QStringList{"Нет исследования в работе"});
    EXPECT_EQ(game().coins, 1000);

    clear_toasts(s);
    // Started after the screen was built, so the press has to look at the research as it stands
    // then. Success takes 1000 - 500 = 500.
    ASSERT_TRUE(economy().start_research("latte"));
    press(s->finish_button());
    EXPECT_EQ(toasts(s), QStringList{"Готово!"});
    EXPECT_EQ(game().research_by_id("latte")->state, VMResearch::DONE);
    EXPECT_EQ(s->coins_label()->text(), "🪙 Монеты: 500");
}

TEST_F(ServicesScreenTest, EnteringWithoutAGameStartsOne) {
    // No new_game() here, unlike the other tests: opening the screen must itself create the game
    // and its machines.
    ASSERT_FALSE(game().has_game());
    ServicesScreen* s = open_services();
    EXPECT_TRUE(game().has_game());
    EXPECT_FALSE(game().machines.empty());
    // The expected amount is read from the game, so the test does not depend on the starting
    // number of coins.
    EXPECT_EQ(s->coins_label()->text(), QString("🪙 Монеты: %1").arg(game().coins));
}

}  // namespace
}  // namespace bodro
