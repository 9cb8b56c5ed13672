// The settings, tasks, achievements and statistics screens of a game with some history, in both
// palettes at 720 x 1280: no text may be cut off. With BODRO_PICTURES_DIR set, each is also
// written there as a PNG to look at.
#include <QDir>
#include <QLabel>
#include <QScrollArea>

#include "core/rng.h"
#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/achievements_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/stats_screen.h"
#include "ui/screens/tasks_screen.h"

namespace bodro {
namespace {

using testing::settle;

// Labels whose text does not fit them.
QStringList cut_off_labels(QWidget* root) {
    QStringList problems;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->width() <= 0) continue;
        const QString what = "\"" + label->text().left(40) + "\"";
        if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height() + 1
                              : label->sizeHint().width() > label->width() + 1)
            problems << what;
    }
    for (KitButton* button : root->findChildren<KitButton*>())
        if (button->isVisibleTo(root) && !button->text().isEmpty() && button->sizeHint().width() > button->width() + 1)
            problems << "button \"" + button->text() + "\"";
    return problems;
}

class ScreenPictures : public testing::AppFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Several machines, staff, research under way, a few granted achievements, task progress and
    // a profit history with gains and losses, all made by the game's own operations.
    void play_some_days() {
        GameState& game = services().game;
        EconomyManager& economy = services().economy;
        shared_rng().seed(20240611);
        game.new_game();
        game.onboarding_done = true;
        game.add_money(400000, MoneyCategory::OTHER);
        for (const char* point : {"p5", "p92", "p97"}) economy.buy_point(point);
        for (const MachinePtr& m : game.machines) economy.set_price(m->id, m->price * 1.25);
        for (int day = 0; day < 14; ++day) {
            if (day == 9) economy.hire_employee(Role::TECHNICIAN, 1, "Иван Петров");
            if (day == 9) economy.start_research("cups");
            // Stock only some days: empty machines sell nothing while rent and wages go on.
            for (const MachinePtr& m : game.machines) {
                if (m->condition < 70) economy.start_repair(m->id);
                else if (day % 4 != 3) economy.start_refill(m->id);
            }
            for (int slot = 0; slot < 4; ++slot) economy.advance_slot();
        }
        economy.start_research("americano");
        game.collect_income();
        game.hints_seen.insert("tasks");
    }

    void picture(const QString& id) {
        window_->router().go(id);
        settle();
        Screen* screen = window_->router().current();
        ASSERT_NE(screen, nullptr);
        screen->setGraphicsEffect(nullptr);  // the entrance fade, finished
        settle();
        const QStringList problems = cut_off_labels(screen);
        EXPECT_TRUE(problems.isEmpty()) << id.toStdString() << ":\n  " << problems.join("\n  ").toStdString();
        const QString dir = qEnvironmentVariable("BODRO_PICTURES_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        const QString file = QString("%1/%2_%3.png").arg(dir, id, GetParam() ? "dark" : "light");
        EXPECT_TRUE(window_->grab().save(file)) << file.toStdString();
    }
};

TEST_P(ScreenPictures, FitInBothPalettes) {
    play_some_days();
    services().game.dark_theme = GetParam();
    window_ = std::make_unique<AppWindow>(services(), register_all_screens);
    Router& router = window_->router();
    router.register_screen("settings", [](AppContext& c, QWidget* p) -> Screen* { return new SettingsScreen(c, p); });
    router.register_screen("tasks", [](AppContext& c, QWidget* p) -> Screen* { return new TasksScreen(c, p); });
    router.register_screen("stats", [](AppContext& c, QWidget* p) -> Screen* { return new StatsScreen(c, p); });
    router.register_screen("achievements",
                           [](AppContext& c, QWidget* p) -> Screen* { return new AchievementsScreen(c, p); });
    window_->resize(AppWindow::CANVAS_WIDTH, AppWindow::CANVAS_HEIGHT);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->start("settings");
    settle();

    const GameState& game = services().game;
    bool gain = false, loss = false;
    for (const PnlEntry& e : game.pnl_history) (e.profit >= 0 ? gain : loss) = true;
    EXPECT_TRUE(gain && loss) << "the history should show both";

    for (const char* id : {"settings", "tasks", "achievements", "stats"}) picture(id);
}

INSTANTIATE_TEST_SUITE_P(Palettes, ScreenPictures, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

}  // namespace
}  // namespace bodro
