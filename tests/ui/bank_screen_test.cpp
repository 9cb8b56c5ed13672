// The bank: its amount format, the operations at their limits and the three histories.
#include <QSignalSpy>
#include <QVBoxLayout>

#include "bank_research_services_fixture.h"
#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/bank_screen.h"

namespace bodro {
namespace {

using screens_test::button;
using screens_test::press;
using screens_test::text_colour;
using testing::kit_toast_text;

// Drives the bank screen through its buttons and compares its labels, toasts and history rows with
// the GameState fields behind them. Tests write balances straight into the game, find buttons by
// their visible text, and read results from both sides, so a wrong figure and a wrong display show
// up separately. The history helpers look at the widget tree, not at the game, and therefore
// report just the tab that is open. Later tests cover layout and contrast, where the scale or
// palette has to be set before the screen is opened.
struct HistoryRow {
    QString date, operation, amount;
    QColor amount_colour;
};

// What the history list shows, top to bottom.
std::vector<HistoryRow> history(BankScreen* bank) {
    std::vector<HistoryRow> rows;
    for (KitPanel* panel : bank->findChildren<KitPanel*>("HistoryRow")) {
        // isVisibleTo(bank) asks whether the row would show if the bank itself were shown, so a
        // hidden row is left out without depending on the window's own state.
        if (!panel->isVisibleTo(bank)) continue;
        auto* amount = panel->findChild<QLabel*>("HistoryAmount");
        rows.push_back({panel->findChild<QLabel*>("HistoryDate")->text(),
                        panel->findChild<QLabel*>("HistoryOperation")->text(), amount->text(), text_colour(amount)});
    }
    return rows;
}

// Gives the placeholder's text, or a null string when the list has none; an empty result therefore
// means that rows are expected instead.
QString empty_text(BankScreen* bank) {
    const QStringList t = screens_test::texts(bank, "HistoryEmpty");
    return t.isEmpty() ? QString() : t.first();
}

class BankScreenTest : public screens_test::ScreenFixture {
protected:
    // ASSERT_ macros work only in functions returning void, so a failed open is recorded with
    // EXPECT and the null pointer still goes to the caller.
    BankScreen* open_bank() {
        BankScreen* bank = open<BankScreen>("bank");
        EXPECT_NE(bank, nullptr);
        return bank;
    }
    // The ASSERT leaves just this helper: if the button is missing, the failure is recorded and
    // the calling test carries on with its next line. Buttons stay enabled even when an operation
    // must be refused, so refusals are checked through the toast.
    void tap(BankScreen* bank, const QString& text) {
        KitButton* b = button<KitButton>(bank, text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        EXPECT_TRUE(b->isEnabled()) << "no bank button is ever disabled";
        press(b);
    }
    // Index 0 is profit and loss, 1 the deposit history, 2 the loan history.
    void choose_tab(BankScreen* bank, int i) { press(bank->tab_buttons().at(i)); }
};

// Halves round away from zero: 0.5 gives 1, -0.5 gives -1 and 1234567.5 gives 1 234 568. A value
// that rounds to zero loses its sign, so -0.4 is shown as a plain 0. The minus is U+2212, not the
// ASCII hyphen.
TEST(BankAmountFormat, GroupsWholeRoublesAndUsesTheMinusSign) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {1234567.5, "1 234 568 ₽"}, {-2000.0, "\u22122 000 ₽"}, {0.0, "0 ₽"},        {999.0, "999 ₽"},
        {1000.0, "1 000 ₽"},        {100000.0, "100 000 ₽"},   {0.5, "1 ₽"},        {-0.5, "\u22121 ₽"},
        {-0.4, "0 ₽"},              {-50100.0, "\u221250 100 ₽"},
    };
    for (const auto& c : cases) EXPECT_EQ(BankScreen::format_amount(c.value), QString::fromUtf8(c.shown)) << c.value;
}

TEST_F(BankScreenTest, ShowsTheAccountsAndLeadsBackToTheMap) {
    new_game();
    game().money = 1234567.5;
    game().deposit = 20000.0;
    game().loan = 50100.0;
    BankScreen* bank = open_bank();
    EXPECT_EQ(bank->money_label()->text(), "1 234 568 ₽");
    EXPECT_EQ(bank->deposit_label()->text(), "20 000 ₽");
    EXPECT_EQ(bank->loan_label()->text(), "50 100 ₽");
    EXPECT_EQ(text_colour(bank->money_label()), UiTheme::COL_ACCENT);
    EXPECT_EQ(bank->active_tab(), 0);

    tap(bank, "←");
    screens_test::settle();
    EXPECT_EQ(current_id(), "city_map");
}

TEST_F(BankScreenTest, HintIsOfferedUntilSeen) {
    game().new_game();
    BankScreen* bank = open_bank();
    auto* hint = bank->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(screens_test::texts(hint, {}).contains(QStringLiteral("💡 ") + BankScreen::HINT_TEXT));
    // It lies under the header, so "←" works while the hint is up.
    auto* header = bank->findChild<QWidget*>("ScreenHeader");
    ASSERT_NE(header, nullptr);
    // Both edges are mapped into the bank's coordinates, because positions relative to different
    // parents cannot be compared.
    EXPECT_GE(hint->mapTo(bank, QPoint(0, 0)).y(), header->mapTo(bank, QPoint(0, header->height())).y());
    tap(bank, "←");
    screens_test::settle();
    EXPECT_EQ(current_id(), "city_map");
}

TEST_F(BankScreenTest, DepositNeedsTheWholeAmountInMoney) {
    new_game();
    game().money = 9999.0;
    BankScreen* bank = open_bank();
    // The spy starts after the screen is open, so signals from opening it are not counted.
    QSignalSpy money_changes(&game(), &GameState::money_changed);

    // One rouble short of the sum: the deposit is refused whole, with no partial transfer, no
    // history entry and no signal.
    tap(bank, "+10 000");
    EXPECT_EQ(game().money, 9999.0);
    EXPECT_EQ(game().deposit, 0.0);
    EXPECT_TRUE(game().deposit_history.empty());
    EXPECT_EQ(money_changes.count(), 0);
    EXPECT_EQ(kit_toast_text(bank), "Не хватает денег (нужно 10000 ₽)");

    game().money = 10000.0;
    tap(bank, "+10 000");
    EXPECT_EQ(game().money, 0.0);
    EXPECT_EQ(game().deposit, 10000.0);
    // An entry holds the game day and a signed amount, positive for money put into the deposit.
    EXPECT_EQ(game().deposit_history, (std::vector<BankEntry>{{1, 10000.0}}));
    EXPECT_EQ(money_changes.count(), 1);
    EXPECT_EQ(bank->money_label()->text(), "0 ₽");
    EXPECT_EQ(bank->deposit_label()->text(), "10 000 ₽");

    game().money = 150000.25;
    tap(bank, "+50 000");
    tap(bank, "+100 000");
    // 150000.25 less 50000 and 100000 leaves 0.25, so the fraction must survive both operations.
    // The deposit grows from 10000 to 160000.
    EXPECT_DOUBLE_EQ(game().money, 0.25);
    EXPECT_EQ(game().deposit, 160000.0);
}

TEST_F(BankScreenTest, WithdrawalTakesTheWholeDepositAndNothingWhenEmpty) {
    new_game();
    game().money = 500.0;
    BankScreen* bank = open_bank();
    tap(bank, "Снять вклад");
    EXPECT_EQ(game().money, 500.0);
    EXPECT_TRUE(game().deposit_history.empty());
    EXPECT_EQ(kit_toast_text(bank), "Вклад пуст");

    game().deposit = 20010.37;  // with a few days' interest
    tap(bank, "Снять вклад");
    // The fraction is paid out too: 500 + 20010.37 = 20510.37.
    EXPECT_DOUBLE_EQ(game().money, 20510.37);
    EXPECT_EQ(game().deposit, 0.0);
    // The deposit was set directly and the refused tap recorded nothing, so the single entry must
    // be the withdrawal, stored with a negative amount.
    ASSERT_EQ(game().deposit_history.size(), 1u);
    EXPECT_DOUBLE_EQ(game().deposit_history[0].amount, -20010.37);
    EXPECT_EQ(bank->deposit_label()->text(), "0 ₽");
}

TEST_F(BankScreenTest, LoansAreGivenWithoutLimitEvenInDebt) {
    new_game();
    game().money = -5000.0;
    BankScreen* bank = open_bank();
    for (int i = 0; i < 3; ++i) tap(bank, "Взять 50 000");
    // Starting from a debt of 5000, three loans give -5000 + 3 * 50000 = 145000; neither the
    // negative balance nor the loans already taken stop the next one.
    EXPECT_EQ(game().money, 145000.0);
    EXPECT_EQ(game().loan, 150000.0);
    EXPECT_EQ(game().loan_history.size(), 3u);
    EXPECT_EQ(bank->loan_label()->text(), "150 000 ₽");
}

// The sum due is the smaller of the button's amount and the loan, and it is paid whole or not at
// all. With a loan of 4000 the 10 000 button takes 4000, leaving 96000 of 100000; with a loan of
// 50000 and 5000 in hand nothing moves.
TEST_F(BankScreenTest, RepaymentIsCappedByTheLoanAndNeverPartial) {
    const struct {
        double loan, money;
        const char* button;
        double loan_after, money_after, entry;  // entry 0: nothing recorded
    } cases[] = {
        {50100.0, 60000.0, "Погасить всё", 0.0, 9900.0, -50100.0},
        {50100.0, 40000.0, "Погасить всё", 50100.0, 40000.0, 0.0},
        {4000.0, 100000.0, "Погасить 10 000", 0.0, 96000.0, -4000.0},
        {50000.0, 100000.0, "Погасить 10 000", 40000.0, 90000.0, -10000.0},
        {50000.0, 5000.0, "Погасить 10 000", 50000.0, 5000.0, 0.0},
        {0.0, 100000.0, "Погасить 10 000", 0.0, 100000.0, 0.0},
        {0.0, 100000.0, "Погасить всё", 0.0, 100000.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " loan " + std::to_string(c.loan) + " money " + std::to_string(c.money));
        // Each row needs a fresh game, or entries from the row before would break the checks on
        // the history's size.
        new_game();
        game().loan = c.loan;
        game().money = c.money;
        BankScreen* bank = open_bank();
        tap(bank, QString::fromUtf8(c.button));
        EXPECT_DOUBLE_EQ(game().loan, c.loan_after);
        EXPECT_DOUBLE_EQ(game().money, c.money_after);
        if (c.entry == 0.0) {
            EXPECT_TRUE(game().loan_history.empty());
        } else {
            ASSERT_EQ(game().loan_history.size(), 1u);
            EXPECT_DOUBLE_EQ(game().loan_history[0].amount, c.entry);
        }
        EXPECT_EQ(bank->loan_label()->text(), BankScreen::format_amount(c.loan_after));
        // A refusal says why: no loan to repay, or too little money for the sum.
        const double sum = std::string(c.button) == "Погасить всё" ? c.loan : std::min(10000.0, c.loan);
        // A null reason stands for no toast after a successful repayment. The missing loan is
        // tested first, since its sum would be 0. For a loan of 50100 and 40000 in money the toast
        // must name 50100, the whole sum and not the shortfall.
        const QString reason = c.entry != 0.0 ? QString()
                               : c.loan == 0.0 ? QStringLiteral("Кредита нет")
                                               : QString::asprintf("Не хватает денег (нужно %.0f ₽)", sum);
        EXPECT_EQ(kit_toast_text(bank), reason);
    }
}

TEST_F(BankScreenTest, ProfitAndLossTabShowsRevenueExpenseAndProfit) {
    new_game();
    BankScreen* bank = open_bank();
    EXPECT_EQ(empty_text(bank), "Нет записей");

    // Fields are day, revenue, expense and profit. The first profit is 40000 although 50000 -
    // 11300 is 38700, so the row passes only if it shows the stored profit instead of subtracting
    // again.
    game().pnl_history = {{12, 50000.0, 11300.0, 40000.0}, {13, 1000.0, 3000.0, -2000.0}};
    // The list was changed behind the open screen; tab 0 is pressed again to show it, though it is
    // already the active one.
    choose_tab(bank, 0);
    const auto rows = history(bank);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date, "День 12");
    EXPECT_EQ(rows[0].operation, "+50 000 ₽ / \u221211 300 ₽");
    EXPECT_EQ(rows[0].amount, "40 000 ₽");
    // A gain and a loss differ in lightness too, not only by a near hue.
    EXPECT_EQ(rows[0].amount_colour, UiTheme::COL_GOOD);
    EXPECT_GE(UiTheme::contrast(UiTheme::COL_GOOD, UiTheme::COL_BAD), 1.4);
    EXPECT_EQ(rows[1].date, "День 13");
    EXPECT_EQ(rows[1].amount, "\u22122 000 ₽");
    EXPECT_EQ(rows[1].amount_colour, UiTheme::COL_BAD);
    EXPECT_TRUE(empty_text(bank).isEmpty());
}

TEST_F(BankScreenTest, DepositAndLoanTabsNameTheirOperations) {
    new_game();
    game().money = 200000.0;
    BankScreen* bank = open_bank();
    choose_tab(bank, 1);
    EXPECT_EQ(bank->active_tab(), 1);
    EXPECT_EQ(empty_text(bank), "Нет операций");

    // The chosen tab stays chosen across the operations and shows them at once.
    game().day = 4;
    // The day is set before the taps because each entry is dated with the day on which it is made.
    tap(bank, "+50 000");
    tap(bank, "Снять вклад");
    auto rows = history(bank);
    // Entries run from oldest to newest, so the deposit comes before its withdrawal.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date, "День 4");
    EXPECT_EQ(rows[0].operation, "Пополнение вклада");
    EXPECT_EQ(rows[0].amount, "50 000 ₽");
    EXPECT_EQ(rows[1].operation, "Снятие со вклада");
    EXPECT_EQ(rows[1].amount, "\u221250 000 ₽");
    EXPECT_EQ(rows[1].amount_colour, UiTheme::COL_BAD);

    choose_tab(bank, 2);
    EXPECT_EQ(empty_text(bank), "Нет операций");
    tap(bank, "Взять 50 000");
    tap(bank, "Погасить 10 000");
    rows = history(bank);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].operation, "Выдан кредит");
    EXPECT_EQ(rows[0].amount_colour, UiTheme::COL_ACCENT);
    EXPECT_EQ(rows[1].operation, "Погашение кредита");
    EXPECT_EQ(rows[1].amount, "\u221210 000 ₽");

    // Only the active tab's text is gold.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bank->tab_buttons()[i]->look().text_normal, i == 2 ? UiTheme::COL_ACCENT : UiTheme::COL_TEXT) << i;
}

TEST_F(BankScreenTest, HistoriesShowTheNewest25AndKeepTheDayEndsProfitList) {
    new_game();
    // Exactly enough for thirty deposits of 10000; with less, the last taps would be refused and
    // the expected days would shift.
    game().money = 30 * 10000.0;
    for (int d = 1; d <= 40; ++d) game().pnl_history.push_back({d, 100.0, 50.0, 50.0});
    BankScreen* bank = open_bank();
    for (int i = 0; i < 30; ++i) {
        game().day = i + 1;
        tap(bank, "+10 000");
    }
    choose_tab(bank, 1);
    auto rows = history(bank);
    ASSERT_EQ(rows.size(), 25u);
    // Days 1 to 30 get one deposit each and the newest 25 stay, so the first row is day 6. Here
    // the stored list itself is cut, as the size check below shows.
    EXPECT_EQ(rows.front().date, "День 6");
    EXPECT_EQ(rows.back().date, "День 30");
    EXPECT_EQ(game().deposit_history.size(), 25u);
    EXPECT_EQ(game().deposit, 300000.0) << "trimming the list must not touch the balance";

    choose_tab(bank, 0);
    rows = history(bank);
    ASSERT_EQ(rows.size(), 25u);
    // Of 40 stored days the tab shows 16 to 40. Unlike the deposits, this list is cut for display
    // only.
    EXPECT_EQ(rows.front().date, "День 16");
    EXPECT_EQ(rows.back().date, "День 40");
    // The statistics graph still has its 40 days.
    EXPECT_EQ(game().pnl_history.size(), 40u);
}

// At interface scale 1.2 in a 972 px window equal thirds would wrap "📊 Доходы/расходы".
TEST_F(BankScreenTest, TabsKeepTheirNamesOnOneLineWhereThereIsRoom) {
    new_game();
    host_->resize(972, 1728);
    // 972 / 720 is 1.35, times 1.2 gives 1.62. It is set before open_bank so that the screen is
    // built at this scale.
    UiTheme::set_content_scale(972.0 / 720.0 * 1.2);
    BankScreen* bank = open_bank();
    ASSERT_NE(bank, nullptr);
    for (KitButton* tab : bank->tab_buttons()) EXPECT_GE(tab->width(), tab->sizeHint().width()) << tab->text().toStdString();
}

}  // namespace
}  // namespace bodro

namespace bodro {
namespace {

// The cards stay dark in both palettes; their 28-px amounts must still be read on them.
TEST_F(BankScreenTest, CardAmountsReadOnTheirCardsInBothPalettes) {
    for (const bool dark : {true, false}) {
        new_game();
        game().dark_theme = dark;
        BankScreen* bank = open_bank();
        ASSERT_NE(bank, nullptr);
        for (QLabel* amount : {bank->money_label(), bank->deposit_label(), bank->loan_label()}) {
            // The amount's direct parent must be the card: an extra widget between them would make
            // the cast null and fail the test.
            auto* card = qobject_cast<KitPanel*>(amount->parentWidget());
            ASSERT_NE(card, nullptr);
            EXPECT_GE(UiTheme::contrast(text_colour(amount), card->box().bg), UiTheme::MIN_CONTRAST_LARGE)
                << (dark ? "dark " : "light ") << amount->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace bodro
