// The competitors screen: the player's share, the rivals' panels, and a snapshot that stays put.
#include <array>

#include <QLabel>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/competitors_screen.h"

namespace bodro {
namespace {

using testing::settle;

// Checks the competitors screen against the game state it is built from. The fixture registers the
// screen on the window's router, and open() navigates there and returns the current screen.
// Figures have to be written into the game before open(), because a screen already open does not
// follow later changes. The player's share is worked out from the strengths in play, while the
// rival panels show the stored market_share, which stays at zero in a new game until a day ends.
class CompetitorsScreenTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        returning_player();
        services().game.new_game();
        services().game.pause_ticks(true);
        services().game.hints_seen.insert("competitors");
        open_window();
        window_->router().register_screen("competitors", [](AppContext& ctx, QWidget* parent) -> Screen* {
            return new CompetitorsScreen(ctx, parent);
        });
    }
    CompetitorsScreen* open() {
        window_->router().go("competitors");
        settle();
        return current<CompetitorsScreen>();
    }
    // Each rival as strong as `machines` machines without marketing.
    void rivals(const std::array<int, 3>& machines) {
        // Guards the indexing below, which relies on there being exactly three rivals.
        ASSERT_EQ(services().game.competitors.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            services().game.competitors[i]->machines = machines[i];
            // Marketing adds to a rival's strength; at zero the strength is the plain machine
            // count, which keeps the expected shares easy to work out.
            services().game.competitors[i]->marketing = 0.0;
        }
    }
    // Two pixels of the bar's width are not available to the fill, so they are taken off for a
    // full bar to give 1.0.
    static double fill_ratio(QWidget* bar) {
        QWidget* fill = bar->findChild<QWidget*>("Fill");
        return double(fill->width()) / (bar->width() - 2);
    }
};

// The share is the player's strength over everybody's. One machine against seven gives 1 / 8 =
// 12.5%, shown as 13% while the bar keeps the unrounded 0.125. With no machines anywhere the total
// is zero, and the result must still be 0%.
TEST_F(CompetitorsScreenTest, ShareIsComputedFromTheStrengthsInPlay) {
    struct Case {
        const char* name;
        bool keep_starter_machine;
        std::array<int, 3> rival_machines;
        const char* text;
        double ratio;
    };
    // The starter machine counts 1; half a percent rounds away from zero.
    const Case cases[] = {
        {"no machines", false, {2, 3, 4}, "📊 Моя доля рынка: 0%", 0.0},
        {"nobody at all", false, {0, 0, 0}, "📊 Моя доля рынка: 0%", 0.0},
        {"one of four", true, {1, 1, 1}, "📊 Моя доля рынка: 25%", 0.25},
        {"one of eight", true, {7, 0, 0}, "📊 Моя доля рынка: 13%", 0.125},
        {"alone", true, {0, 0, 0}, "📊 Моя доля рынка: 100%", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().game.new_game();
        // A new game brings one starter machine, so the cases with a zero share have to remove it.
        if (!c.keep_starter_machine) services().game.machines.clear();
        rivals(c.rival_machines);
        CompetitorsScreen* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->share_label()->text(), c.text);
        EXPECT_EQ(s->share_label()->palette().color(QPalette::WindowText), UiTheme::COL_ACCENT);
        EXPECT_GE(s->share_bar()->width(), 400);
        EXPECT_GE(s->share_bar()->height(), 20);
        // An empty bar keeps a sliver of one pixel.
        if (c.ratio == 0.0) EXPECT_EQ(s->share_bar()->findChild<QWidget*>("Fill")->width(), 1);
        else EXPECT_NEAR(fill_ratio(s->share_bar()), c.ratio, 0.01);
    }
}

TEST_F(CompetitorsScreenTest, RivalPanelsShowNameColourStrategyAndStoredFigures) {
    GameState& game = services().game;
    ASSERT_EQ(game.competitors.size(), 3u);
    const char* strategies[] = {"aggressive_price", "marketing", "secret_plan"};
    // "secret_plan" is an id without a display name; the panel must fall back to the id itself.
    for (int i = 0; i < 3; ++i) game.competitors[i]->strategy = strategies[i];
    game.competitors[0]->machines = 3;
    // Both halves round up in the figures: 1234.5 becomes 1235, and 0.125 becomes 13%.
    game.competitors[0]->capital = 1234.5;
    game.competitors[0]->market_share = 0.125;

    CompetitorsScreen* s = open();
    const QList<KitPanel*> panels = s->findChildren<KitPanel*>("CompetitorPanel");
    ASSERT_EQ(panels.size(), 3);
    const char* shown[] = {"Стратегия: Агрессивные цены", "Стратегия: Маркетинг", "Стратегия: secret_plan"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CompetitorPtr& r = game.competitors[i];
        QLabel* title = panels[i]->findChild<QLabel*>("RowTitle");
        EXPECT_EQ(title->text(), "🏢 " + QString::fromStdString(r->name));
        EXPECT_EQ(title->palette().color(QPalette::WindowText),
                  QColor::fromRgbF(float(r->color.r), float(r->color.g), float(r->color.b)));
        EXPECT_EQ(panels[i]->findChild<QLabel*>("RowSubtitle")->text(), shown[i]);
    }
    EXPECT_EQ(panels[0]->findChild<QLabel*>("CompetitorFigures")->text(),
              "Автоматов: 3 · Капитал: 1235 ₽ · Доля: 13%");
    // Called directly, as none of the three panels above uses this strategy.
    EXPECT_EQ(CompetitorsScreen::strategy_name("expansion"), "Экспансия");
}

TEST_F(CompetitorsScreenTest, NewGameShowsStoredSharesAtZeroAndTheScreenIsASnapshot) {
    CompetitorsScreen* s = open();
    const QList<KitPanel*> panels = s->findChildren<KitPanel*>("CompetitorPanel");
    ASSERT_EQ(panels.size(), 3);
    QStringList figures;
    for (KitPanel* p : panels) {
        figures << p->findChild<QLabel*>("CompetitorFigures")->text();
        EXPECT_TRUE(figures.back().endsWith("Доля: 0%")) << figures.back().toStdString();
    }
    const QString share = s->share_label()->text();
    // The player's share is computed on opening, so it is already above zero while the rivals'
    // stored shares are not.
    EXPECT_NE(share, "📊 Моя доля рынка: 0%");

    // A purchase and a day end move the market; the open screen does not follow.
    services().game.money = 1e7;
    ASSERT_TRUE(services().economy.buy_point("p1"));
    services().economy.end_day();
    settle();
    // The same screen object must still be current; otherwise the panel pointers taken earlier
    // could not be used below.
    EXPECT_EQ(current<CompetitorsScreen>(), s);
    EXPECT_EQ(s->share_label()->text(), share);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i]->findChild<QLabel*>("CompetitorFigures")->text(), figures[i]);
    // Proves that the market did move, so the unchanged labels above mean a snapshot and not an
    // idle day.
    EXPECT_GT(services().game.competitors[0]->market_share, 0.0);

    // Coming back shows the new state.
    s = open();
    EXPECT_FALSE(s->findChildren<KitPanel*>("CompetitorPanel")[0]->findChild<QLabel*>("CompetitorFigures")->text().endsWith(
        "Доля: 0%"));
}

TEST_F(CompetitorsScreenTest, HintTitleAdviceAndWayBack) {
    // SetUp marked this hint as seen; taking the mark away makes it appear.
    services().game.hints_seen.erase("competitors");
    CompetitorsScreen* s = open();
    QWidget* hint = s->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->findChild<QLabel*>()->text(), "💡 " + CompetitorsScreen::HINT_TEXT);
    EXPECT_EQ(s->findChild<QLabel*>("ScreenTitle")->text(), "🏢 Конкуренты");
    // The advice is looked up by its exact text among all the screen's labels.
    bool advice = false;
    for (QLabel* l : s->findChildren<QLabel*>())
        advice |= l->text() == "Подсказка: повышайте маркетинг и снижайте цены, чтобы отобрать долю рынка.";
    EXPECT_TRUE(advice);
    testing::tap(testing::find_button<KitButton>(hint, "Понятно"));
    settle();
    testing::tap(s->findChild<QWidget*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "city_map");
    // Dismissing the hint with its button must also record it in the game, so that it is not
    // offered again.
    EXPECT_TRUE(services().game.hint_seen("competitors"));
}

}  // namespace
}  // namespace bodro
