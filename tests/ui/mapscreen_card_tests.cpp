// The machine card: what it shows, which actions it offers, and what they do.
#include <cmath>

#include <QLabel>

#include "mapscreen_fixture.h"
#include "core/econ.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_purchase.h"

namespace bodro::test {
namespace {

// Fixture for the machine card of "m1". Both members stay null until open_card() runs, so tests
// call it first. The tests write straight into machine_ and the game; where the card has to redraw
// after such a write, they emit machines_changed() themselves.
class Card : public MapScreenTest {
protected:
    // The map with the card of the starting machine open.
    MachineCard* open_card() {
        // The map comes first: the card is opened through its purchase(), and the machine is
        // looked up in the game that is loaded by then.
        map_ = open_map();
        machine_ = game().machine_by_id("m1");
        map_->purchase()->open_card("m1");
        // Delivers the posted layout events, so that later checks of geometry and visibility see a
        // settled card.
        flush();
        return map_->purchase()->card();
    }
    // Texts of the stock rows in child order. isVisibleTo() asks whether a row is hidden within
    // the card, not whether it is on the screen.
    QStringList stock_rows(MachineCard* card) {
        QStringList rows;
        for (QLabel* l : card->findChildren<QLabel*>("StockRow"))
            if (l->isVisibleTo(card)) rows << l->text();
        return rows;
    }
    static QColor text_color(QLabel* l) { return l->palette().color(QPalette::WindowText); }

    CityMapScreen* map_ = nullptr;
    // Held for the whole test, so the record can still be read after the machine is sold.
    MachinePtr machine_;
};

TEST_F(Card, ShowsTheMachineAndItsPoint) {
    MachineCard* card = open_card();
    ASSERT_NE(card, nullptr);
    const LocationPtr point = game().location(machine_->location_id);
    EXPECT_EQ(card->title_label()->text(),
              QString::fromStdString(machine_->name) + " — " + QString::fromStdString(point->data->title));
    // A new machine starts half full. The division drops a remainder, so a capacity of 25 would
    // give 12.
    const int half = machine_->capacity() / 2;
    EXPECT_EQ(stock_rows(card), (QStringList{QString("Кофе: %1").arg(half), QString("Молоко: %1").arg(half),
                                             QString("Сироп: %1").arg(half), QString("Стаканы: %1").arg(half)}));
    EXPECT_NE(find_text<QLabel>(card, QString("Запасы (вместимость %1)").arg(machine_->capacity())), nullptr);
    EXPECT_NE(find_text<QLabel>(card, "Меню: Эспрессо"), nullptr);
    EXPECT_NE(find_text<QLabel>(card, "Продано: 0 чашек · Выручка: 0 ₽"), nullptr);
    EXPECT_EQ(card->price_label()->text(), "100 ₽");
    EXPECT_EQ(card->status_label()->text(), "");
    EXPECT_EQ(card->sell_button()->text(), QString::asprintf("💰 Продать точку — +%.0f ₽", point->data->price * 0.5));
    EXPECT_EQ(card->sell_button()->look().text_normal, UiTheme::COL_BAD);
    EXPECT_EQ(card->sell_button()->look().normal.bg.alpha(), 0) << "red text stands on the card, not on orange";
    EXPECT_EQ(card->upgrade_button()->text(),
              QString::asprintf("⬆ Улучшить (ур. 1) — %.0f ₽", economy().upgrade_cost(*machine_)));
    EXPECT_EQ(card->refill_button()->text(),
              QString::asprintf("🛒 Пополнить — %.0f ₽", machine_->refill_cost(economy().daily_prices())));

    // The panel: 90 % x 82 % of the window, centred.
    EXPECT_EQ(card->panel()->size(), QSize(648, 1049));
    // A 720 x 1280 card leaves 231 spare rows around a panel 1049 high. With 115 above and 116
    // below, both integer centres fall on y = 639; the other way round the panel's would be 640.
    EXPECT_EQ(card->panel()->geometry().center(), card->rect().center());
}

// The limits are strict: above 50 is good, above 15 is the accent colour, 15 and below is bad. The
// text drops the fraction but the colour uses the full value, so 50.5 and 50.0 both read 50% in
// different colours.
TEST_F(Card, ConditionColourAndPercent) {
    MachineCard* card = open_card();
    const struct {
        double condition;
        QColor color;
        const char* text;
    } cases[] = {
        {50.5, UiTheme::COL_GOOD, "⚙ Исправность: 50%"}, {50.0, UiTheme::COL_ACCENT, "⚙ Исправность: 50%"},
        {15.5, UiTheme::COL_ACCENT, "⚙ Исправность: 15%"}, {15.0, UiTheme::COL_BAD, "⚙ Исправность: 15%"},
        {87.9, UiTheme::COL_GOOD, "⚙ Исправность: 87%"},
    };
    for (const auto& c : cases) {
        machine_->condition = c.condition;
        // Writing the field tells nobody; this signal makes the card read the machine again.
        emit game().machines_changed();
        EXPECT_EQ(card->condition_label()->text(), c.text);
        EXPECT_EQ(text_color(card->condition_label()), c.color) << c.condition;
        // Looked up again in each round, so a bar replaced by a rebuild leaves no stale pointer
        // here.
        QWidget* fill = card->condition_bar()->findChild<QWidget*>("Fill");
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->palette().color(QPalette::Window), c.color) << c.condition;
    }
}

// The button is locked at exactly 100, and half a percent of wear is enough to free it.
TEST_F(Card, RepairOnlyBelowFullCondition) {
    MachineCard* card = open_card();
    machine_->condition = 100.0;
    emit game().machines_changed();
    EXPECT_EQ(card->repair_button()->text(), "🔧 Починить — 0 ₽");
    EXPECT_FALSE(card->repair_button()->isEnabled());
    machine_->condition = 99.5;
    emit game().machines_changed();
    EXPECT_TRUE(card->repair_button()->isEnabled());
    EXPECT_EQ(card->repair_button()->text(), QString::asprintf("🔧 Починить — %.0f ₽", machine_->repair_cost()));
}

// One click moves the price by 1 and the result is held within 50 to 500. From 50.4 a step down
// would give 49.4, so it lands on 50 instead of being refused.
TEST_F(Card, PriceStepsStopAtTheLimits) {
    MachineCard* card = open_card();
    const struct {
        double start;
        bool up;
        double expected;
    } cases[] = {{100.0, true, 101.0}, {100.0, false, 99.0}, {50.0, false, 50.0}, {500.0, true, 500.0},
                 {50.4, false, 50.0}};
    for (const auto& c : cases) {
        economy().set_price("m1", c.start);
        click(c.up ? card->price_up_button() : card->price_down_button());
        EXPECT_DOUBLE_EQ(machine_->price, c.expected) << c.start;
        EXPECT_EQ(card->price_label()->text(), QString::asprintf("%.0f ₽", c.expected));
    }
}

TEST_F(Card, RunningJobLocksServiceButtonsUntilItEnds) {
    MachineCard* card = open_card();
    // Some wear is needed first: at full condition the repair button would be disabled anyway and
    // would prove nothing about the lock.
    machine_->condition = 80.0;
    emit game().machines_changed();
    click(card->refill_button());
    EXPECT_EQ(card->status_label()->text(), "⏳ Идёт пополнение...");
    EXPECT_FALSE(card->refill_button()->isEnabled());
    EXPECT_FALSE(card->repair_button()->isEnabled());
    EXPECT_FALSE(card->upgrade_button()->isEnabled());
    // A running job locks only refill, repair and upgrade; price, advert, sale and closing stay
    // open to the player.
    for (KitButton* b : {card->price_down_button(), card->price_up_button(), card->advert_button(),
                         card->sell_button(), card->close_button()})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

    // The job is done at the next slot; the card rebuilds with the buttons free again.
    for (double played = 0.0; played < Econ::SLOT_SECONDS; played += GameState::MAX_FRAME_SECONDS)
        game().update(GameState::MAX_FRAME_SECONDS);
    // At least SLOT_SECONDS of play has passed by now, in frames of the largest allowed length, so
    // a slot has ended.
    EXPECT_FALSE(machine_->is_busy());
    EXPECT_EQ(card->status_label()->text(), "");
    EXPECT_TRUE(card->refill_button()->isEnabled());
    EXPECT_TRUE(card->repair_button()->isEnabled());

    // The freed buttons must also work: a second job can start on the same machine.
    click(card->repair_button());
    EXPECT_EQ(card->status_label()->text(), "⏳ Идёт ремонт...");
}

TEST_F(Card, UpgradeWithoutMoneyChangesNothing) {
    MachineCard* card = open_card();
    // The button stays clickable with an empty wallet, because the refusal comes as a message
    // after the click.
    game().money = 0.0;
    click(card->upgrade_button());
    EXPECT_EQ(machine_->level, 1);
    // The level has not changed, so upgrade_cost() still gives the amount that was refused.
    EXPECT_EQ(toasts(card), QStringList{QString::asprintf("Не хватает денег (нужно %.0f ₽)",
                                                          economy().upgrade_cost(*machine_))});
    game().money = 1e6;
    // Money was changed without any signal, so this passes only if the wallet is read at the
    // click.
    click(card->upgrade_button());
    EXPECT_EQ(machine_->level, 2);
    EXPECT_TRUE(card->upgrade_button()->text().startsWith("⬆ Улучшить (ур. 2) — "));
}

TEST_F(Card, EmptyMachineShowsZeroStock) {
    // The stock has to be emptied before the card is built, so the game is loaded here and not
    // left to open_card().
    game().ensure_loaded();
    machine_ = game().machine_by_id("m1");
    machine_->stock = VMMachine::empty_stock();
    MachineCard* card = open_card();
    EXPECT_EQ(stock_rows(card), (QStringList{"Кофе: 0", "Молоко: 0", "Сироп: 0", "Стаканы: 0"}));
    // An empty bar keeps a fill one pixel wide, hence 1 and not 0.
    for (QWidget* bar : card->findChildren<QWidget*>("StockBar"))
        EXPECT_EQ(bar->findChild<QWidget*>("Fill")->width(), 1);
}

// Sales take stock without announcing a change of machines; the open card follows them.
TEST_F(Card, FiguresFollowTheMachineWhileItSells) {
    MachineCard* card = open_card();
    ASSERT_NE(card, nullptr);
    // A copy, not a reference: the loop below compares the changing stock with it.
    const Stock opened = machine_->stock;
    // The frame limit makes a machine that never sells fail the next assertion instead of hanging
    // the test.
    for (int i = 0; i < 2400 && machine_->stock == opened; ++i) game().update(GameState::MAX_FRAME_SECONDS);
    ASSERT_NE(machine_->stock, opened) << "the machine sold nothing";
    // The frame loop is not running in tests, so the frame on which the card refreshes its figures
    // is sent by hand.
    emit frames_->frame(1.0 / 60);
    QStringList expected;
    const char* names[] = {"Кофе", "Молоко", "Сироп", "Стаканы"};
    // The names must stand in the order of the stock's indices, since both are read with the same
    // i.
    for (int i = 0; i < INGREDIENT_COUNT; ++i) expected << QString("%1: %2").arg(names[i]).arg(machine_->stock[i]);
    EXPECT_EQ(stock_rows(card), expected);
    EXPECT_EQ(card->refill_button()->text(),
              QString::asprintf("🛒 Пополнить — %.0f ₽", machine_->refill_cost(economy().daily_prices())));
    EXPECT_NE(find_text<QLabel>(card, QString::asprintf("Продано: %lld чашек · Выручка: %.0f ₽", machine_->total_served,
                                                        machine_->total_revenue)),
              nullptr);
}

TEST_F(Card, SaleClosesCardPaysHalfAndFreesThePoint) {
    MachineCard* card = open_card();
    const LocationPtr point = game().location("p0");
    const double money = game().money;
    // QPointer turns null when the card is destroyed, which a plain pointer could not show.
    QPointer<MachineCard> guard(card);
    click(card->sell_button());
    flush();
    EXPECT_TRUE(guard.isNull());
    // Half the price is rounded to whole roubles: a point bought for 301 would pay 151.
    EXPECT_DOUBLE_EQ(game().money, money + std::round(point->data->price * 0.5));
    EXPECT_FALSE(point->unlocked);
    EXPECT_TRUE(game().machines_in("p0").empty());
    // The card's record outlives the sale.
    EXPECT_EQ(machine_->id, "m1");
}

TEST_F(Card, CloseButtonAndDimAreaCloseButPanelDoesNot) {
    MachineCard* card = open_card();
    QPointer<MachineCard> guard(card);
    // Qt passes a mouse press that a child ignores on to its parent, so the panel has to keep this
    // click or the dim area would close the card.
    QTest::mouseClick(card->panel(), Qt::LeftButton, {}, QPoint(3, 3));
    flush();
    ASSERT_FALSE(guard.isNull());
    // These are the card's own coordinates; (5, 5) lies outside the panel, which starts at x = 36.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
    flush();
    EXPECT_TRUE(guard.isNull());

    // This enters the map anew as well, so map_ and machine_ are set again, not just the card.
    card = open_card();
    guard = card;
    click(card->close_button());
    flush();
    EXPECT_TRUE(guard.isNull());
    // Closed cards no longer listen.
    emit game().machines_changed();
}

TEST_F(Card, MessageLeavesEveryRowUncovered) {
    MachineCard* card = open_card();
    click(card->advert_button());
    // The reward, and with it the message, arrives only when the held advert is answered.
    answer_ads();
    auto* toast = card->findChild<QLabel*>(QStringLiteral("ScreenToast"));
    ASSERT_NE(toast, nullptr);
    // Beside the panel, in the dimmed band: no row of the card lies under it.
    EXPECT_FALSE(toast->geometry().intersects(card->panel()->geometry()));
    // Without this check a message placed outside the card, where nobody sees it, would pass the
    // one above.
    EXPECT_TRUE(card->rect().contains(toast->geometry()));
}

TEST_F(Card, ExpectedDayFollowsThePrice) {
    MachineCard* card = open_card();
    // Asks the economy anew on each call, so it follows the price. Cups are rounded down and
    // revenue to the nearest: 12.7 cups read 12, while 12.7 roubles read 13.
    auto expected = [this] {
        const DayEstimate day = economy().machine_day_estimate(*machine_);
        return QString::asprintf("Прогноз при этой цене: ~%.0f чашек · ~%.0f ₽ в день", std::floor(day.cups),
                                 std::round(day.revenue));
    };
    ASSERT_NE(card->estimate_label(), nullptr);
    const QString at_100 = card->estimate_label()->text();
    EXPECT_EQ(at_100, expected());
    // Thirty steps of 1 take the price from 100 to 130.
    for (int i = 0; i < 30; ++i) click(card->price_up_button());
    EXPECT_EQ(card->price_label()->text(), "130 ₽");
    EXPECT_EQ(card->estimate_label()->text(), expected());
    // Shows that the forecast really moved; two equal forecasts would satisfy the checks above
    // without following anything.
    EXPECT_NE(card->estimate_label()->text(), at_100);
}

TEST_F(Card, RefillOfAFullMachineSaysSoAndStartsNoJob) {
    MachineCard* card = open_card();
    machine_->fill_stock(economy().daily_prices());
    emit game().machines_changed();
    click(card->refill_button());
    EXPECT_FALSE(machine_->is_busy());
    EXPECT_EQ(toasts(card).last(), "Автомат уже заполнен");
    // The refused refill must leave no lock behind. At full condition the repair button is
    // disabled for its own reason, so that case is let through.
    EXPECT_TRUE(card->repair_button()->isEnabled() || machine_->condition >= 100.0);
}

TEST_F(Card, AnUnpaidJobIsSaidOnTheCardAndOnTheMapOnceClosed) {
    MachineCard* card = open_card();
    machine_->stock = {1, 1, 1, 1};
    click(card->refill_button());
    ASSERT_TRUE(machine_->is_busy());
    // A job is paid for when it ends, not when it starts, so emptying the wallet in between makes
    // this one fail at the next slot.
    game().money = 0.0;
    economy().advance_slot();
    flush();
    EXPECT_FALSE(machine_->is_busy());
    EXPECT_EQ(toasts(card).last(), "Не хватает денег: пополнение не выполнено");
    EXPECT_TRUE(toasts(map_).isEmpty()) << "the open card says it; the map stays quiet under it";

    card->close_card();
    flush();
    machine_->condition = 40.0;
    // Started through the economy because no card is open; the failure then has to be told by the
    // map.
    economy().start_repair("m1");
    // Stops as soon as the job ends, and after three slots at the latest.
    for (int i = 0; i < 3 && machine_->is_busy(); ++i) economy().advance_slot();
    EXPECT_EQ(toasts(map_).last(), "Не хватает денег: ремонт не выполнен");
}

TEST_F(Card, AdvertDoublesTodayOrSaysUnavailable) {
    MachineCard* card = open_card();
    click(card->advert_button());
    // The game stands still while the advert is pending, and nothing is said until it is answered.
    EXPECT_TRUE(game().is_paused());
    EXPECT_TRUE(toasts(card).isEmpty());
    answer_ads();
    EXPECT_FALSE(game().is_paused());
    EXPECT_TRUE(game().rewarded_income_boost);
    EXPECT_EQ(toasts(card), QStringList{"Доход сегодня удвоен!"});

    // Cleared so that the check after the second click can tell a refused advert from the reward
    // already given.
    game().rewarded_income_boost = false;
    services_->ads.set_capture(true);
    EXPECT_TRUE(card->advert_button()->isEnabled());
    click(card->advert_button());
    EXPECT_FALSE(game().rewarded_income_boost);
    EXPECT_EQ(toasts(card).last(), "Реклама недоступна");
}

// The player watched the advert: the card is gone, so its message is dropped, but not the reward.
TEST_F(Card, AdvertAnsweredAfterCloseStillDoublesToday) {
    MachineCard* card = open_card();
    click(card->advert_button());
    // Closes the card while its advert is still pending, so the answer below arrives after the
    // card has been deleted.
    click(card->close_button());
    flush();
    answer_ads();
    EXPECT_TRUE(game().rewarded_income_boost);
    EXPECT_TRUE(toasts(map_).isEmpty());
}

}  // namespace
}  // namespace bodro::test
