// The points market: every point by district, the owned points' profit, buying with a confirmation.
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "front_fixture.h"
#include "core/catalog.h"
#include "ui/kit/kit_row.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/points_market_screen.h"

namespace bodro {
namespace {

using testing::find_button;
using testing::kit_toast_text;
using testing::settle;

class MarketScreenTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        returning_player();
        services().game.hints_seen.insert("points");
        open_window();
        window_->router().register_screen("points_market", [](AppContext& ctx, QWidget* parent) -> Screen* {
            return new PointsMarketScreen(ctx, parent);
        });
    }
    // A running game with `money` (clock paused) and the market open.
    PointsMarketScreen* open(double money = 100000.0) {
        GameState& game = services().game;
        if (!game.has_game()) game.new_game();
        game.money = money;
        game.pause_ticks(true);
        window_->router().go("points_market");
        settle();
        return current<PointsMarketScreen>();
    }

    static KitRow* row_for(PointsMarketScreen* s, const std::string& id) {
        for (KitRow* p : s->findChildren<KitRow*>())
            if (p->isVisibleTo(s) && p->property("location_id").toString().toStdString() == id) return p;
        return nullptr;
    }
    static KitButton* buy_button(PointsMarketScreen* s, const std::string& id) {
        QWidget* row = row_for(s, id);
        return row ? row->findChild<KitButton*>("BuyButton") : nullptr;
    }
    static QLabel* profit_label(PointsMarketScreen* s, const std::string& id) {
        QWidget* row = row_for(s, id);
        return row ? row->findChild<QLabel*>("PointProfit") : nullptr;
    }
    // A day's profit as the row shows it: a loss with its minus and no tick.
    static QString profit_text(double estimate) {
        return estimate < 0 ? QString::asprintf("\u2212%.0f ₽/д", -estimate) : QString::asprintf("✓ +%.0f ₽/д", estimate);
    }
    // The title line as the player reads it: the icon in front of the point's title.
    static QString title_line(const KitRow* row) { return row->icon() + " " + row->title(); }
    void tap(QWidget* w) {
        ASSERT_NE(w, nullptr);
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w);
        QApplication::processEvents();
        testing::tap(w);
        settle();
    }
    QWidget* dialog(PointsMarketScreen* s) {
        QWidget* d = s->findChild<QWidget*>("KitConfirm");
        return d && d->isVisible() ? d : nullptr;
    }
    // The cheapest point other than the starter one.
    static const LocationData& cheapest() {
        const LocationData* best = nullptr;
        for (const LocationData& p : Catalog::locations())
            if (p.id != "p0" && (!best || p.price < best->price)) best = &p;
        return *best;
    }
};

TEST_F(MarketScreenTest, PointsAreGroupedUnderTheirDistrictsInCatalogueOrder) {
    PointsMarketScreen* s = open();
    ASSERT_NE(s, nullptr);
    // What the list reads, top to bottom, against what the catalogue says it should.
    QStringList shown;
    for (int i = 0; i < s->list()->count(); ++i) {
        QWidget* w = s->list()->itemAt(i)->widget();
        ASSERT_NE(w, nullptr);
        if (w->objectName() == "DistrictHeading") shown << static_cast<QLabel*>(w)->text();
        else shown << w->property("location_id").toString() + " " + title_line(qobject_cast<KitRow*>(w));
    }
    QStringList expected;
    for (const std::string& d : Catalog::districts()) {
        expected << QString("— %1 —").arg(QString::fromStdString(d));
        for (const LocationData& p : Catalog::locations())
            if (p.district == d) expected << QString::fromStdString(p.id + " " + p.icon + " " + p.title);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s->findChildren<KitRow*>().size(), 100);

    const LocationData& p = Catalog::locations()[5];
    EXPECT_EQ(row_for(s, p.id)->subtitle(),
              QString::asprintf("Трафик ~%.0f ч/д · Аренда %.0f ₽/д", std::round(p.base_traffic), std::round(p.rent_per_day)));
    EXPECT_EQ(s->findChild<QLabel*>("ScreenTitle")->text(), "🏪 Точки");
}

TEST_F(MarketScreenTest, StarterPointShowsItsProfitAndBuyButtonsFollowTheMoney) {
    const LocationData& p = cheapest();
    struct Case {
        const char* name;
        double money;
        bool enabled;
    };
    const Case cases[] = {{"exactly the price", p.price, true}, {"a kopeck short", p.price - 0.01, false},
                          {"rich", p.price + 1.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointsMarketScreen* s = open(c.money);
        KitButton* buy = buy_button(s, p.id);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->text(), QString::asprintf("Купить · %.0f ₽", p.price));
        EXPECT_EQ(buy->isEnabled(), c.enabled);
    }

    PointsMarketScreen* s = open();
    EXPECT_EQ(buy_button(s, "p0"), nullptr);
    QLabel* profit = profit_label(s, "p0");
    ASSERT_NE(profit, nullptr);
    const MachinePtr starter = services().game.machines_in("p0").front();
    const double estimate = std::round(services().economy.estimate_machine_profit(*starter));
    EXPECT_EQ(profit->text(), profit_text(estimate));
    EXPECT_EQ(profit->palette().color(QPalette::WindowText), estimate < 0 ? UiTheme::COL_BAD : UiTheme::COL_GOOD);
    EXPECT_EQ(s->money_label()->text(), "100000 ₽");
    EXPECT_EQ(s->money_label()->palette().color(QPalette::WindowText), UiTheme::COL_ACCENT);
}

TEST_F(MarketScreenTest, ConfirmedPurchaseTurnsTheRowAndReEvaluatesTheOthers) {
    const LocationData& p = cheapest();
    // Enough for this point, and for another one only while this one is not bought.
    const LocationData* other = nullptr;
    for (const LocationData& q : Catalog::locations())
        if (q.id != p.id && q.id != "p0" && (!other || q.price < other->price)) other = &q;
    const double money = p.price + other->price;
    // No achievement or task reward may top the money up after the purchase.
    services().game.new_game();
    services().game.achievements.insert("first_machine");
    services().game.daily_tasks.clear();
    PointsMarketScreen* s = open(money);
    ASSERT_TRUE(buy_button(s, other->id)->isEnabled());

    // Cancel first: nothing happens.
    tap(buy_button(s, p.id));
    QWidget* d = dialog(s);
    ASSERT_NE(d, nullptr);
    QStringList texts;
    for (QLabel* l : d->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("Покупка точки"));
    EXPECT_TRUE(texts.contains(QString::fromStdString(p.title) + QString::asprintf("\nЦена: %.0f ₽", p.price)));
    tap(find_button<KitButton>(d, "Отмена"));
    EXPECT_EQ(dialog(s), nullptr);
    EXPECT_TRUE(services().game.machines_in(p.id).empty());
    EXPECT_DOUBLE_EQ(services().game.money, money);

    // Then buy.
    tap(buy_button(s, p.id));
    d = dialog(s);
    ASSERT_NE(d, nullptr);
    tap(find_button<KitButton>(d, "Купить"));
    EXPECT_EQ(dialog(s), nullptr);
    ASSERT_EQ(services().game.machines_in(p.id).size(), 1u);
    EXPECT_DOUBLE_EQ(services().game.money, other->price);
    EXPECT_EQ(buy_button(s, p.id), nullptr);
    ASSERT_NE(profit_label(s, p.id), nullptr);
    EXPECT_EQ(profit_label(s, p.id)->text(),
              profit_text(std::round(services().economy.estimate_machine_profit(*services().game.machines_in(p.id)[0]))));
    // Still affordable exactly; a dearer one is not any more.
    EXPECT_TRUE(buy_button(s, other->id)->isEnabled());
    int disabled = 0;
    for (KitRow* row : s->findChildren<KitRow*>())
        if (KitButton* b = row->findChild<KitButton*>("BuyButton"); b && row->isVisibleTo(s) && !b->isEnabled()) ++disabled;
    EXPECT_GT(disabled, 0);
    // The header follows the money.
    EXPECT_EQ(s->money_label()->text(), QString::asprintf("%.0f ₽", other->price));
    EXPECT_EQ(s->findChildren<KitRow*>().size(), 100);
}

TEST_F(MarketScreenTest, PurchaseRefusedAfterTheConfirmationClosesItAndSaysWhy) {
    const LocationData& p = cheapest();
    PointsMarketScreen* s = open(p.price);
    tap(buy_button(s, p.id));
    ASSERT_NE(dialog(s), nullptr);
    // The money went elsewhere while the dialog was open.
    ASSERT_TRUE(services().game.spend_money(1.0, MoneyCategory::OTHER));
    tap(find_button<KitButton>(dialog(s), "Купить"));
    EXPECT_EQ(dialog(s), nullptr);
    EXPECT_TRUE(services().game.machines_in(p.id).empty());
    EXPECT_NE(buy_button(s, p.id), nullptr);
    EXPECT_EQ(kit_toast_text(s), QString::asprintf("Не хватает денег (нужно %.0f ₽)", p.price));
}

TEST_F(MarketScreenTest, ListFollowsMachinesChangedFromElsewhere) {
    const LocationData& p = cheapest();
    PointsMarketScreen* s = open();
    ASSERT_TRUE(services().economy.buy_point(p.id));
    settle();
    ASSERT_NE(profit_label(s, p.id), nullptr);
    // A new machine stands empty, so its estimate is a loss: shown with its minus (U+2212), not as
    // "+-", and without the tick of a success.
    const double estimate = services().economy.estimate_machine_profit(*services().game.machines_in(p.id).front());
    ASSERT_LT(estimate, 0.0);
    EXPECT_EQ(profit_label(s, p.id)->text(), QString::asprintf("\u2212%.0f ₽/д", -std::round(estimate)));
    // ... and in the bad colour, so that it does not read as a success.
    EXPECT_EQ(profit_label(s, p.id)->palette().color(QPalette::WindowText), UiTheme::COL_BAD);
    ASSERT_TRUE(services().economy.sell_point(p.id));
    settle();
    EXPECT_EQ(profit_label(s, p.id), nullptr);
    EXPECT_NE(buy_button(s, p.id), nullptr);
    // A point counts as taken by the machines standing at it, not by its purchased flag.
    services().game.machines_in("p0").front()->location_id = p.id;
    emit services().game.machines_changed();
    settle();
    EXPECT_NE(buy_button(s, "p0"), nullptr);
    EXPECT_NE(profit_label(s, p.id), nullptr);
}

TEST_F(MarketScreenTest, TabWalksEveryBuyButtonInListOrderAndScrollsItIntoView) {
    PointsMarketScreen* s = open(1e9);
    QList<KitButton*> buttons;
    for (int i = 0; i < s->list()->count(); ++i)
        if (auto* row = qobject_cast<KitRow*>(s->list()->itemAt(i)->widget()))
            if (auto* buy = qobject_cast<KitButton*>(row->trailing())) buttons << buy;
    ASSERT_EQ(buttons.size(), 99);  // every point but the starter one
    auto* area = s->findChild<QScrollArea*>();
    // From the header's back button on: the list's own stop, then its buttons.
    s->findChild<QWidget*>("BackButton")->setFocus(Qt::TabFocusReason);
    QList<KitButton*> reached;
    for (int tabs = 0; tabs < buttons.size() + 3 && reached.size() < buttons.size(); ++tabs) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
        settle();
        auto* focused = qobject_cast<KitButton*>(QApplication::focusWidget());
        if (!focused || !buttons.contains(focused)) continue;
        reached << focused;
        // Focused, so its ring shows, and inside the visible part of the list.
        const QRect shown(focused->mapTo(area->viewport(), QPoint(0, 0)), focused->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << reached.size();
    }
    EXPECT_EQ(reached, buttons);
}

TEST_F(MarketScreenTest, FirstScreenShownStartsOrLoadsAGame) {
    ASSERT_FALSE(services().game.has_game());
    window_->router().go("points_market");
    settle();
    PointsMarketScreen* s = current<PointsMarketScreen>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(services().game.has_game());
    EXPECT_NE(profit_label(s, "p0"), nullptr);
}

TEST_F(MarketScreenTest, HintOnceAndBackToTheMap) {
    services().game.hints_seen.erase("points");
    PointsMarketScreen* s = open();
    QWidget* hint = s->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->findChild<QLabel*>()->text(), "💡 " + PointsMarketScreen::HINT_TEXT);
    testing::tap(find_button<KitButton>(hint, "Понятно"));
    settle();
    EXPECT_TRUE(services().game.hint_seen("points"));
    testing::tap(s->findChild<QWidget*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "city_map");
}

}  // namespace
}  // namespace bodro
