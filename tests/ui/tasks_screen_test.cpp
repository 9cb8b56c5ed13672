// The daily tasks screen: its entries, the game it opens, its hint and its way back.
#include <QLabel>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/achievements_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/tasks_screen.h"

namespace bodro {
namespace {

using testing::find_button;
using testing::settle;
using testing::tap;

// Tests put tasks into the game, open the screen and read the rows back through entries(). The
// list is collected anew on each call and is empty when another screen is current, so the row
// count is checked before rows are used.
class TasksTest : public testing::AppFixture {
protected:
    // Every screen is registered by the window itself.
    AppWindow& open(const QString& first) { return open_window(first); }

    // The entries of the list, top to bottom.
    QList<KitPanel*> entries() {
        QList<KitPanel*> rows;
        if (auto* screen = current<TasksScreen>())
            for (KitPanel* panel : screen->findChildren<KitPanel*>("ListRow")) rows << panel;
        return rows;
    }
};

QColor text_colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
QColor fill_colour(const QWidget* bar) {
    return bar->findChild<QWidget*>("Fill")->palette().color(QPalette::Window);
}

// The type field is left at its default. A task that should advance through play needs it set
// afterwards, as the test of live updates does.
DailyTask task(const char* title, double progress, int target, int reward, bool done) {
    DailyTask t;
    t.title = title;
    t.desc = std::string("Описание ") + title;
    t.progress = progress;
    t.target = target;
    t.reward = reward;
    t.done = done;
    return t;
}

TEST_F(TasksTest, EntriesShowTitleDescriptionBarAndMoneyReward) {
    GameState& game = services().game;
    game.new_game();
    game.day = 4;
    game.hints_seen.insert("tasks");
    // The three tasks cover an untouched bar, a partial one at 4000 / 10000 = 0.4, and a finished
    // one whose 3 out of 1 must be shown as full.
    game.daily_tasks = {
        task("Кофевар", 0, 50, 7000, false),
        task("Инкассатор", 4000, 10000, 12000, false),
        task("Экспансия", 3, 1, 20000, true),  // collected more than asked
    };
    open("tasks");
    auto* screen = current<TasksScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<QLabel*>("HeaderDay")->text(), "День 4");

    struct Expect {
        QString title;
        QColor colour;
        double ratio;
        QColor bar;
        QString reward;
    };
    const Expect expected[] = {
        {"🎯 Кофевар", UiTheme::COL_ACCENT, 0.0, UiTheme::COL_INFO, "Награда: 7000 ₽"},
        {"🎯 Инкассатор", UiTheme::COL_ACCENT, 0.4, UiTheme::COL_INFO, "Награда: 12000 ₽"},
        {"✓ Экспансия", UiTheme::COL_GOOD, 1.0, UiTheme::COL_GOOD, "Награда: 20000 ₽"},
    };
    const QList<KitPanel*> rows = entries();
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        auto* title = rows[i]->findChild<QLabel*>("RowTitle");
        EXPECT_EQ(title->text(), expected[i].title);
        EXPECT_EQ(text_colour(title), expected[i].colour);
        EXPECT_DOUBLE_EQ(UiTheme::font_pixels(title->font()), UiTheme::pxf(18));
        // section(' ', 1) drops the icon before the first space, so "🎯 Кофевар" leaves "Кофевар"
        // for the description.
        EXPECT_EQ(rows[i]->findChild<QLabel*>("RowSubtitle")->text(),
                  "Описание " + expected[i].title.section(' ', 1));
        EXPECT_EQ(rows[i]->findChild<QLabel*>("TaskReward")->text(), expected[i].reward);

        QWidget* bar = rows[i]->findChild<QWidget*>("TaskBar");
        QWidget* fill = bar->findChild<QWidget*>("Fill");
        // The fill lies inside a border of one scaled pixel on each side, so shares are measured
        // against the inner width.
        const int inner = bar->width() - 2 * UiTheme::px(1);
        // Never overfull, and an untouched task keeps the bar's one-pixel minimum.
        const int want = std::max(UiTheme::px(1), static_cast<int>(std::lround(inner * expected[i].ratio)));
        EXPECT_NEAR(fill->width(), want, 1);
        EXPECT_LE(fill->width(), inner);
        EXPECT_EQ(fill_colour(bar), expected[i].bar);
    }
    // The screen only reads the game.
    EXPECT_EQ(game.daily_tasks[2].progress, 3.0);
}

TEST_F(TasksTest, EntriesFollowTheGameWhileOpen) {
    GameState& game = services().game;
    game.new_game();
    game.hints_seen.insert("tasks");
    DailyTask collect = task("Инкассатор", 0, 10000, 12000, false);
    // This type ties the task to collected income, which is how collect_income() below moves its
    // progress.
    collect.type = "collect_income";
    game.daily_tasks = {collect};
    open("tasks");
    // The rows are looked up again on each call, after the window has settled, because an update
    // may replace the widgets. The returned pair holds a copied text and a number, so nothing in
    // it points to a widget.
    auto shown = [this] {
        settle();
        const QList<KitPanel*> rows = entries();
        EXPECT_EQ(rows.size(), 1);
        QWidget* bar = rows.value(0)->findChild<QWidget*>("TaskBar");
        const double inner = bar->width() - 2 * UiTheme::px(1);
        return std::make_pair(rows.value(0)->findChild<QLabel*>("RowTitle")->text(),
                              bar->findChild<QWidget*>("Fill")->width() / inner);
    };

    game.add_uncollected(4000, MoneyCategory::SALES);
    game.collect_income();
    auto [title, ratio] = shown();
    EXPECT_EQ(title, "🎯 Инкассатор");
    EXPECT_NEAR(ratio, 0.4, 0.02);

    // The second collection brings the total to 4000 + 6000 = 10000, exactly the target, and that
    // already counts as done.
    game.add_uncollected(6000, MoneyCategory::SALES);
    game.collect_income();
    std::tie(title, ratio) = shown();
    EXPECT_EQ(title, "✓ Инкассатор");
    EXPECT_NEAR(ratio, 1.0, 0.02);

    // The day end brings new tasks and the new day.
    const int day = game.day;
    while (game.day == day) services().economy.advance_slot();
    settle();
    EXPECT_EQ(current<TasksScreen>()->findChild<QLabel*>("HeaderDay")->text(), QStringLiteral("День %1").arg(day + 1));
    QStringList titles;
    for (KitPanel* row : entries()) titles << row->findChild<QLabel*>("RowTitle")->text();
    QStringList expected;
    // The new tasks are expected with the open-task icon, so this also checks that none of them
    // starts as done.
    for (const DailyTask& t : game.daily_tasks) expected << "🎯 " + QString::fromStdString(t.title);
    EXPECT_EQ(titles, expected);
}

TEST_F(TasksTest, OpensTheSavedGameOrStartsOne) {
    {
        GameState& game = services().game;
        game.new_game();
        game.day = 9;
        game.generate_tasks();
        services().save.save_game();
    }
    // Opening the screen after the restart has to bring back the saved day 9. A fresh game would
    // show day 1, as the second half of the test does.
    restart();
    open("tasks");
    EXPECT_TRUE(services().game.has_game());
    EXPECT_EQ(current<TasksScreen>()->findChild<QLabel*>("HeaderDay")->text(), "День 9");

    // Without a save, a fresh game and its three tasks.
    services().save.delete_save();
    restart();
    open("tasks");
    GameState& game = services().game;
    ASSERT_TRUE(game.has_game());
    EXPECT_EQ(game.day, 1);
    ASSERT_EQ(game.daily_tasks.size(), 3u);
    const QList<KitPanel*> rows = entries();
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i]->findChild<QLabel*>("RowTitle")->text(),
                  "🎯 " + QString::fromStdString(game.daily_tasks[static_cast<std::size_t>(i)].title));
}

TEST_F(TasksTest, NoTasksShowsOneLine) {
    services().game.new_game();
    // The tasks are cleared before the screen opens, so it is built with an empty list from the
    // start.
    services().game.daily_tasks.clear();
    open("tasks");
    EXPECT_TRUE(entries().isEmpty());
    QStringList texts;
    for (QLabel* label : current<TasksScreen>()->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Сегодня заданий нет."));
}

TEST_F(TasksTest, OffersItsHintOnce) {
    open("tasks");
    auto* hint = current<TasksScreen>()->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    bool has_text = false;
    // The hint may hold several labels, so it is enough that one of them carries the text.
    for (QLabel* label : hint->findChildren<QLabel*>()) has_text |= label->text() == "💡 " + TasksScreen::HINT_TEXT;
    EXPECT_TRUE(has_text);
    tap(find_button(hint, "Понятно"));
    EXPECT_TRUE(services().game.hint_seen("tasks"));

    // Entering the same id again makes a new visit in the same game, where the tap has already
    // recorded the hint as seen.
    window_->router().go("tasks");
    settle();
    EXPECT_EQ(current<TasksScreen>()->findChild<QWidget*>("KitHint"), nullptr);
}

TEST_F(TasksTest, BackLeadsToSettings) {
    services().game.hints_seen.insert("tasks");
    open("tasks");
    tap(current<TasksScreen>()->findChild<QAbstractButton*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "settings");
}

}  // namespace
}  // namespace bodro
