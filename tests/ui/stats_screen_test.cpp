// The statistics screen's six figures and the daily profit chart.
#include <QImage>
#include <QLabel>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/kit_chart.h"
#include "ui/screens/profit_graph.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/stats_screen.h"

namespace bodro {
namespace {

using testing::settle;
using testing::tap;

// The tests arrange the game first, open the screen through the window's own registration, and
// compare the shown texts. figures() returns those texts by position, and index 5, the market
// share, is also read on its own.
class StatsTest : public testing::AppFixture {
protected:
    // Every screen is registered by the window itself.
    AppWindow& open(const QString& first) { return open_window(first); }

    QStringList figures() {
        QStringList values;
        for (QLabel* label : current<StatsScreen>()->figures()) values << label->text();
        return values;
    }

    // Marketing is set to zero along with the machine count, so that the expected shares can be
    // worked out from machine counts alone.
    void set_rivals(int machines_each) {
        for (const CompetitorPtr& rival : services().game.competitors) {
            rival->machines = machines_each;
            rival->marketing = 0.0;
        }
    }
};

// Days are numbered from 1 in the order given, and the two amounts before the profit stay zero.
// The chart tests therefore depend on profit alone.
std::vector<PnlEntry> profits(std::initializer_list<double> values) {
    std::vector<PnlEntry> list;
    int day = 1;
    for (double v : values) list.push_back({day++, 0.0, 0.0, v});
    return list;
}

TEST_F(StatsTest, SixFiguresInTheirOrder) {
    GameState& game = services().game;
    game.new_game();
    game.add_money(1e6, MoneyCategory::OTHER);
    ASSERT_TRUE(services().economy.buy_point("p1"));
    ASSERT_TRUE(services().economy.buy_point("p2"));
    // Two purchases lead to three machines, so a new game already owns one.
    ASSERT_EQ(game.machines.size(), 3u);
    // Different cup counts make the sum show which machines were counted. Selling the second
    // leaves 40 + 7 = 47 out of 72.
    game.machines[0]->total_served = 40;
    game.machines[1]->total_served = 25;
    game.machines[2]->total_served = 7;
    // Cups of a machine sold earlier are not counted.
    ASSERT_TRUE(services().economy.sell_point(game.machines[1]->location_id));
    game.total_revenue = 350000.4;  // level 3 from 300 000
    game.day = 12;
    set_rivals(2);  // 6 against the player's 2
    game.hints_seen.insert("tasks");
    open("stats");

    EXPECT_EQ(figures(), QStringList({"350000 ₽", "2", "47", "12", "3", "25%"}));
    QStringList captions;
    for (KitPanel* card : current<StatsScreen>()->findChildren<KitPanel*>("FigureCard"))
        captions << card->findChildren<QLabel*>().first()->text();
    EXPECT_EQ(captions, QStringList({"Общий доход", "Автоматов", "Чашек продано", "Дней в игре", "Уровень компании",
                                     "Доля рынка"}));

    tap(current<StatsScreen>()->findChild<QAbstractButton*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "settings");
}

TEST_F(StatsTest, MarketShare) {
    struct Case {
        const char* name;
        int machines;
        int rival_machines;
        const char* share;
    } cases[] = {
        {"nobody on the market", 0, 0, "0%"},
        {"no rivals", 1, 0, "100%"},
        {"even", 3, 1, "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState& game = services().game;
        game.new_game();
        game.add_money(1e6, MoneyCategory::OTHER);
        // The machine a new game starts with is removed, so the player owns exactly the number the
        // case names. Three bought machines against three rivals with one each then give 50%.
        game.machines.clear();
        for (int i = 1; i <= c.machines; ++i) ASSERT_TRUE(services().economy.buy_point("p" + std::to_string(i)));
        set_rivals(c.rival_machines);
        open("stats");
        // With no machines on either side the total is zero, and the share must read 0% instead of
        // coming from a division by zero.
        EXPECT_EQ(figures().value(5), c.share);
    }
}

TEST_F(StatsTest, OpensTheSavedGameAndGivesTheChartItsHistory) {
    {
        // The inner block ends this reference before restart(), so the checks afterwards have to
        // fetch the game again from services().
        GameState& game = services().game;
        game.new_game();
        game.day = 9;
        game.pnl_history = profits({500, -200, 0});
        services().save.save_game();
    }
    restart();
    open("stats");
    ASSERT_TRUE(services().game.has_game());
    EXPECT_EQ(figures().value(3), "9");
    ProfitGraph* graph = current<StatsScreen>()->graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->history, services().game.pnl_history);
    EXPECT_EQ(graph->history.size(), 3u);
    EXPECT_GE(graph->height(), UiTheme::px(ProfitGraph::MIN_HEIGHT));
    // As wide as the body's list.
    EXPECT_EQ(graph->width(), graph->parentWidget()->width() - 2 * UiTheme::px(16));
}

TEST_F(StatsTest, FiguresAndChartFollowTheGameWhileOpen) {
    GameState& game = services().game;
    game.new_game();
    game.hints_seen.insert("stats");
    open("stats");
    // The sum runs over the machines owned at the time of the call, so it stays right after the
    // purchase below adds one.
    auto cups = [&game] {
        long long n = 0;
        for (const MachinePtr& machine : game.machines) n += machine->total_served;
        return n;
    };
    auto shown_as_game = [&] {
        // The last expected value is the shown market share itself, which leaves that figure out
        // of the comparison. The other five are computed from the game at the moment of the call.
        EXPECT_EQ(figures(), QStringList({QString::asprintf("%.0f ₽", game.total_revenue),
                                          QString::number(game.machines.size()), QString::number(cups()),
                                          QString::number(game.day), QString::number(game.level()),
                                          figures().value(5)}));
        EXPECT_EQ(current<StatsScreen>()->graph()->history, game.pnl_history);
    };
    // The starting day bounds both loops below. The first stops at a sale or at the day's end,
    // whichever comes first, and the assertion after it rules out a day without sales. The second
    // runs until the day changes.
    const int day = game.day;
    // A sale in the middle of the day.
    while (cups() == 0 && game.day == day) services().economy.advance_slot();
    ASSERT_GT(cups(), 0);
    shown_as_game();
    // A purchase, then the day end with its entry for the chart.
    game.add_money(1e6, MoneyCategory::OTHER);
    ASSERT_TRUE(services().economy.buy_point("p1"));
    while (game.day == day) services().economy.advance_slot();
    ASSERT_FALSE(game.pnl_history.empty());
    EXPECT_EQ(figures().value(3), QString::number(day + 1));
    shown_as_game();
}

// The chart on its own, drawn at the logical size 400 x 230: bars stand on the zero line at the
// bottom of the plot, the tallest reaching the top of the axis when its value is a round one.
class ProfitGraphTest : public ::testing::Test {
protected:
    // The content scale is shared static state, so it is set before each test. At 1.0 the logical
    // sizes below can be compared with pixels directly.
    void SetUp() override { UiTheme::set_content_scale(1.0); }
    static constexpr QSizeF SIZE{400, 230};
};

TEST_F(ProfitGraphTest, BarsScaleByTheLargestDayAndGrowUpFromOneBaseline) {
    ProfitGraph graph(profits({1000, -500, 0, 250}));
    const auto bars = graph.bars(SIZE);
    const KitChart::Frame f = graph.frame(SIZE);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_DOUBLE_EQ(f.hi, 1000);
    EXPECT_DOUBLE_EQ(f.plot.bottom(), 210);  // the day numbers under it
    // A slot is the plot's width divided by SLOTS, however few days there are. Each bar leaves one
    // pixel free on both sides, hence left + 1 and a width of s - 2.
    const double s = f.plot.width() / ProfitGraph::SLOTS;
    // Heights follow the size of the profit, not its sign: with 1000 as the top, -500 gives 0.5
    // and 250 gives 0.25.
    const double heights[] = {1, 0.5, 0, 0.25};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(bars[i].rect.height(), heights[i] * f.plot.height());
        EXPECT_DOUBLE_EQ(bars[i].rect.bottom(), 210);
        EXPECT_DOUBLE_EQ(bars[i].rect.left(), f.plot.left() + i * s + 1);
        EXPECT_DOUBLE_EQ(bars[i].rect.width(), s - 2);
    }
    EXPECT_EQ(bars[0].color, ProfitGraph::GAIN);
    EXPECT_EQ(bars[1].color, ProfitGraph::LOSS);
    EXPECT_EQ(bars[2].color, ProfitGraph::GAIN);  // a day of exactly 0
    QStringList ticks;
    for (const KitChart::Tick& t : graph.ticks(SIZE)) ticks << t.text;
    EXPECT_EQ(ticks, QStringList({"0 ₽", "500 ₽", "1 000 ₽"}));
    EXPECT_EQ(graph.day_labels(SIZE).back().text, "4");
}

TEST_F(ProfitGraphTest, ShowsTheLast40DaysScaledByAllStored) {
    std::vector<PnlEntry> days;
    // Day d earns 50 * d, except for the loss on day 5. The last day is then changed from 3000 to
    // 2000, so it is no longer the highest bar shown.
    for (int d = 1; d <= 60; ++d) days.push_back({d, 0.0, 0.0, d == 5 ? -4000.0 : 50.0 * d});
    days[59].profit = 2000;
    ProfitGraph graph(days);
    const auto bars = graph.bars(SIZE);
    const KitChart::Frame f = graph.frame(SIZE);
    ASSERT_EQ(bars.size(), 40u);
    // Day 21 is the leftmost; the old loss of day 5 still sets the scale.
    EXPECT_DOUBLE_EQ(f.hi, 4000);
    // Day 21 earned 50 * 21 = 1050, which is 0.2625 of the full height at a top of 4000.
    EXPECT_DOUBLE_EQ(bars.front().rect.height(), 1050.0 / 4000 * f.plot.height());
    EXPECT_DOUBLE_EQ(bars.back().rect.height(), 2000.0 / 4000 * f.plot.height());
    EXPECT_DOUBLE_EQ(bars.back().rect.right(), f.plot.right() - 1);
    EXPECT_EQ(graph.day_labels(SIZE).back().text, "60");

    // Ten days fill the left quarter only.
    days.resize(10);
    // The same graph object gets a new history, and bars() must work from it on the next call. Ten
    // of 40 slots make up the quarter checked below.
    graph.history = days;
    const auto few = graph.bars(SIZE);
    ASSERT_EQ(few.size(), 10u);
    EXPECT_LE(few.back().rect.right(), f.plot.left() + f.plot.width() / 4);
    // A history of small days is not blown up beyond one rouble per full height.
    graph.history = profits({0.5});
    // The top of the axis does not drop below 1, so a profit of 0.5 reaches half the height, not
    // all of it.
    EXPECT_DOUBLE_EQ(graph.bars(SIZE)[0].rect.height(), graph.frame(SIZE).plot.height() / 2);
}

TEST_F(ProfitGraphTest, PaintsTheBackdropAndTheBars) {
    auto render = [](std::vector<PnlEntry> history) {
        ProfitGraph graph(std::move(history));
        graph.resize(400, 230);
        QImage image(graph.size(), QImage::Format_ARGB32);
        // The image starts black so that a widget which paints no background is noticed: the
        // sampled pixel would still be black.
        image.fill(Qt::black);
        graph.render(&image);
        return std::make_pair(image, graph.frame(SIZE));
    };
    const auto [empty, f0] = render({});
    const QRgb backdrop = empty.pixel(200, 100);
    EXPECT_NE(backdrop, qRgb(0, 0, 0));

    const auto [drawn, f] = render(profits({1000, -1000}));
    // Five pixels into a slot is past the one-pixel gap at its edge, so the sample falls on the
    // bar.
    const int first = static_cast<int>(f.plot.left() + 5);
    const int second = static_cast<int>(f.plot.left() + f.slot_width() + 5);
    const int third = static_cast<int>(f.plot.left() + 2 * f.slot_width() + 5);
    const int low = static_cast<int>(f.plot.bottom() - 10);
    EXPECT_EQ(QColor(drawn.pixel(first, low)), ProfitGraph::GAIN);                             // low in the first slot
    EXPECT_EQ(QColor(drawn.pixel(first, static_cast<int>(f.plot.top() + 3))), ProfitGraph::GAIN);  // and near the top
    EXPECT_EQ(QColor(drawn.pixel(second, low)), ProfitGraph::LOSS);  // a loss grows upwards too
    // Two days leave the third slot without a bar, so its pixel must match the one taken from the
    // empty chart.
    EXPECT_EQ(drawn.pixel(third, low), backdrop);                    // an unused slot
}

}  // namespace
}  // namespace bodro
