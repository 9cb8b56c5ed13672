// Setting a price quickly (a held button that speeds up, the wheel), and the tips that hovering
// or a long press shows on research nodes, services and staff roles.
#include <QHelpEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QToolTip>
#include <QWheelEvent>

#include "core/catalog.h"
#include "core/econ.h"
#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/stepper_input.h"
#include "ui/kit/tips.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_purchase.h"
#include "ui/screens/employees_screen.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"
#include "ui/screens/services_screen.h"

namespace bodro::testing {
namespace {

// Sends mouse, wheel, help and touch events to real widgets and checks the resulting price, coins,
// signals or tooltip. Held presses run in real time, with waits built from the kit's own constants
// so that they follow changes to them. QToolTip is shared by the whole application, so TearDown
// hides it, and a test that goes on to a second gesture hides it first. Hints are marked as seen
// in SetUp to keep them out of the way.
class Input : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        returning_player();
        services().game.ensure_loaded();
        for (const char* id : {"map", "research", "services", "employees"}) services().game.hints_seen.insert(id);
    }
    void TearDown() override {
        QToolTip::hideText();
        AppFixture::TearDown();
    }

    MachineCard* open_card() {
        open_window("city_map");
        auto* map = current<CityMapScreen>();
        map->purchase()->open_card("m1");
        settle();
        return map->purchase()->card();
    }

    // Units are those of Qt's angle delta: 120 is one notch of an ordinary wheel, and a positive
    // value means turning up. The pixel delta is left empty, so the angle is all the widget has to
    // go by.
    static void wheel(QWidget* w, int notch_units) {
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, notch_units), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        settle();
    }

    // What a mouse resting at `at` over w shows ("" when it shows nothing).
    static QString hover(QWidget* w, QPoint at) {
        QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
        // Visibility alone is not enough: a tip from an earlier hover may still be fading out. An
        // ignored event shows that nobody answered this one, whatever is on the screen.
        return e.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // The tooltip fades out on a short timer of its own.
    static void hide_tip() {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    }

    // The tip as it is shown for a catalogue text.
    static bool shows(const QString& tip, const std::string& text) {
        // The tip is markup, so the catalogue text must be escaped the same way before searching,
        // or a quote or ampersand in it would never match.
        return tip.contains(QString::fromStdString(text).toHtmlEscaped());
    }

    static void hold(int ms) { QTest::qWait(ms); }
};

TEST_F(Input, HoldingAPriceButtonRepeatsFasterAndKeepsTheStepAndLimits) {
    MachineCard* card = open_card();
    ASSERT_NE(card, nullptr);
    const MachinePtr m = card->machine();
    services().economy.set_price(m->id, 100.0);
    settle();
    KitButton* up = card->price_up_button();
    const double start = m->price;

    QTest::mousePress(up, Qt::LeftButton);
    // Waits for six steps instead of a fixed time, because the moment of each repeat depends on
    // the machine's load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->price >= start + 6; }, 5000));
    // The card kept the very button being held, and the repeats got quicker.
    EXPECT_EQ(card->price_up_button(), up);
    EXPECT_LT(up->autoRepeatInterval(), kit::REPEAT_FIRST_MS);
    EXPECT_EQ(card->price_label()->text(), QString::asprintf("%.0f ₽", m->price));
    QTest::mouseRelease(up, Qt::LeftButton);
    settle();
    // Releasing must undo the speed-up, or the next hold would begin at the fast rate.
    EXPECT_EQ(up->autoRepeatInterval(), kit::REPEAT_FIRST_MS);
    // Whole steps of one rouble, whatever the speed.
    EXPECT_EQ(m->price, std::round(m->price));

    // One step below the limit: the first step reaches it, and the later ones must leave the price
    // there.
    services().economy.set_price(m->id, Econ::MAX_PRICE - 1);
    settle();
    QTest::mousePress(card->price_up_button(), Qt::LeftButton);
    // Covers the initial delay and two slow intervals, so there are repeats left over after the
    // price has reached the limit.
    hold(kit::REPEAT_DELAY_MS + 2 * kit::REPEAT_FIRST_MS);
    QTest::mouseRelease(card->price_up_button(), Qt::LeftButton);
    EXPECT_EQ(m->price, Econ::MAX_PRICE);
}

TEST_F(Input, TheWheelOverThePriceStepsItByNotches) {
    MachineCard* card = open_card();
    ASSERT_NE(card, nullptr);
    const MachinePtr m = card->machine();
    services().economy.set_price(m->id, 100.0);
    settle();

    const struct {
        int units;
        double price;
    } steps[] = {
        {120, 101}, {-360, 98},
        {60, 98},  // half a notch waits for its other half
        {60, 99},   {-120 * 1000, Econ::MIN_PRICE}, {120 * 1000, Econ::MAX_PRICE},
    };
    // The rows build on each other and their order matters: 100 goes to 101, three notches down
    // give 98, two halves together make 99. The turns of a thousand notches must stop at the
    // limits.
    for (const auto& s : steps) {
        wheel(card->price_label(), s.units);
        EXPECT_EQ(m->price, s.price) << s.units;
    }
    EXPECT_EQ(card->price_label()->text(), QString::asprintf("%.0f ₽", Econ::MAX_PRICE));
}

TEST_F(Input, ResearchNodesTellTheirDescriptionDurationAndEffect) {
    open_window("research");
    auto* view = window_->findChild<ResearchTreeView*>();
    ASSERT_NE(view, nullptr);
    const auto latte = Catalog::tech_by_id("latte");
    const auto cups = Catalog::tech_by_id("cups");
    ASSERT_TRUE(latte && cups);

    // The hover is sent to the tree view and not to the box, so the box's centre has to be given
    // in the view's coordinates.
    const auto centre_of = [&](const char* id) {
        KitPanel* box = view->node_box(id);
        return box->mapTo(view, box->rect().center());
    };
    const QString latte_tip = hover(view, centre_of("latte"));
    EXPECT_TRUE(shows(latte_tip, latte->description)) << latte_tip.toStdString();
    EXPECT_TRUE(latte_tip.contains("Длительность: 4 ч")) << latte_tip.toStdString();
    EXPECT_TRUE(latte_tip.contains("Эффект: открывает напиток «Латте»")) << latte_tip.toStdString();
    const QString cups_tip = hover(view, centre_of("cups"));
    EXPECT_TRUE(cups_tip.contains("Эффект: спрос +5%")) << cups_tip.toStdString();

    // Between the boxes there is nothing to tell.
    KitPanel* box = view->node_box("latte");
    // Eight pixels up and left of the box's corner lies outside it, where the view must leave the
    // event unanswered.
    EXPECT_EQ(hover(view, box->mapTo(view, QPoint(-8, -8))), QString());
}

// Goes through the whole catalogue, so a new technology whose effect has no wording fails here.
// Empty quotes would mean that the name of the unlocked thing was not found.
TEST_F(Input, EveryEffectOfTheCatalogueIsPutIntoWords) {
    for (const TechData& tech : Catalog::techs()) {
        const QString tip = ResearchTreeView::tip_text(tech);
        EXPECT_TRUE(tip.contains("Эффект: ")) << tech.id;
        EXPECT_FALSE(tip.contains("«»")) << tech.id;
        // An unlock names what it opens, never its bare id.
        if (tech.effect == Effect::UNLOCK_DRINK || tech.effect == Effect::UNLOCK_MACHINE)
            EXPECT_FALSE(tip.contains(QString::fromStdString("«" + tech.value + "»"))) << tech.id;
    }
}

TEST_F(Input, ServicesAndStaffRolesTellWhatTheyDo) {
    open_window("services");
    auto* services_screen = current<ServicesScreen>();
    ASSERT_NE(services_screen, nullptr);
    const struct {
        const char* button_prefix;
        const QString* tip;
    } services_tips[] = {
        {"🛒", &ServicesScreen::REFILL_TIP},
        {"🔧", &ServicesScreen::REPAIR_TIP},
        {"📣", &ServicesScreen::BOOST_TIP},
        {"⚡", &ServicesScreen::FINISH_TIP},
    };
    for (const auto& s : services_tips) {
        KitButton* b = nullptr;
        // Buttons are recognised by their leading emoji, which leaves the rest of the caption free
        // to change.
        for (KitButton* k : services_screen->findChildren<KitButton*>())
            if (k->text().startsWith(QString::fromUtf8(s.button_prefix))) b = k;
        ASSERT_NE(b, nullptr) << s.button_prefix;
        EXPECT_EQ(hover(b, b->rect().center()), kit::tip_markup(*s.tip)) << s.button_prefix;
    }

    window_->router().go("employees");
    settle();
    const auto roles = Catalog::employee_roles();
    const QList<QWidget*> offers = window_->findChildren<QWidget*>("HirePanel");
    // Offers and roles are matched by index below, so their counts must agree and the panels must
    // keep the catalogue's order.
    ASSERT_EQ(offers.size(), static_cast<int>(roles.size()));
    for (int i = 0; i < offers.size(); ++i) {
        // Over the role's text, not over its hire button.
        const QString tip = hover(offers[i], QPoint(offers[i]->width() / 2, 12));
        EXPECT_TRUE(shows(tip, roles[i].description)) << roles[i].title;
        EXPECT_TRUE(tip.contains("₽/день")) << roles[i].title;
    }
}

TEST_F(Input, ALongPressShowsTheTipInsteadOfPressing) {
    open_window("services");
    auto* screen = current<ServicesScreen>();
    KitButton* boost = nullptr;
    for (KitButton* k : screen->findChildren<KitButton*>())
        if (k->text().startsWith("📣")) boost = k;
    ASSERT_NE(boost, nullptr);
    services().game.coins = 1000;
    QSignalSpy clicks(boost, &QAbstractButton::clicked);

    QTest::mousePress(boost, Qt::LeftButton);
    // The extra 150 ms give the long-press timer room to fire on a slow machine.
    hold(kit::LONG_PRESS_MS + 150);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), kit::tip_markup(ServicesScreen::BOOST_TIP));
    QTest::mouseRelease(boost, Qt::LeftButton);
    settle();
    // Letting go after the tip has appeared must not count as a click, so no coins are spent.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(services().game.coins, 1000);

    // A short tap still buys.
    hide_tip();
    QTest::mouseClick(boost, Qt::LeftButton);
    settle();
    EXPECT_EQ(clicks.count(), 1);
    // The boost costs 200 coins, which shows that the short click really bought it: 1000 - 200 =
    // 800.
    EXPECT_EQ(services().game.coins, 800);
}

TEST_F(Input, ALongTouchOnAResearchNodeShowsItsTipAndDoesNotTapIt) {
    open_window("research");
    auto* view = window_->findChild<ResearchTreeView*>();
    ASSERT_NE(view, nullptr);
    QSignalSpy taps(view, &ResearchTreeView::node_tapped);
    // Static, so that running the test repeatedly in one process uses a single touch device.
    static QPointingDevice* finger = QTest::createTouchDevice();
    KitPanel* box = view->node_box("latte");
    const QPoint at = box->mapTo(view, box->rect().center());

    // The temporary touch sequence is sent when it is destroyed at the end of the statement, so
    // the finger is already down when the wait starts.
    QTest::touchEvent(view, finger).press(0, at, view);
    hold(kit::LONG_PRESS_MS + 150);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("Латте"));
    QTest::touchEvent(view, finger).release(0, at, view);
    settle();
    EXPECT_EQ(taps.count(), 0);

    // The old tip must be gone first, or the final check for no tooltip could fail because of the
    // long press.
    hide_tip();
    // Press and release follow at once, well inside the long-press time, so this touch counts as a
    // tap.
    QTest::touchEvent(view, finger).press(0, at, view);
    QTest::touchEvent(view, finger).release(0, at, view);
    settle();
    EXPECT_EQ(taps.count(), 1);
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
}  // namespace bodro::testing
