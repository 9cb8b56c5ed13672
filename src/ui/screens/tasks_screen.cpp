/*
 * Lists the day's tasks, a row each, with a progress bar and the reward. Rows are not updated in
 * place: when the tasks or the day change, the list is emptied and fill() builds it again from the
 * game state. The day label sits in the header, outside the list, so it survives the rebuilding
 * and only gets a new text.
 */
#include "ui/screens/tasks_screen.h"

#include <algorithm>

#include <QLabel>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

const QString TasksScreen::HINT_TEXT = QStringLiteral(
    "Ежедневные задания обновляются каждый день. Выполняйте их, чтобы получать деньги и монеты 🪙.");

TasksScreen::TasksScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("tasks"));
    GameState& game = ctx_.services.game;
    open_game_screen(this, game);

    Router* router = &ctx_.router;
    const ScreenFrame frame =
        make_screen_frame(this, QStringLiteral("🎯 Задания"), [router] { router->go("settings"); }, 10);
    day_ = kit::muted({}, 16);
    day_->setObjectName(QStringLiteral("HeaderDay"));
    frame.header.row->addWidget(day_, 0, Qt::AlignVCenter | Qt::AlignRight);
    list_ = frame.body.list;
    // fill() writes to day_ and list_, so both have to be set by now.
    fill();

    // Sales, collections, purchases and repairs move the tasks on; a day end brings new ones.
    const auto refill = [this] {
        // fill() only appends, so without clearing first the old rows would stay above the new
        // ones.
        clear_rows(list_);
        fill();
    };
    connect(&game, &GameState::tasks_changed, this, refill);
    connect(&game, &GameState::day_changed, this, refill);
    kit::hint(this, game, "tasks", HINT_TEXT);
    kit::animate_in(this);
}

void TasksScreen::fill() {
    const GameState& game = ctx_.services.game;
    day_->setText(QStringLiteral("День %1").arg(game.day));
    // An empty list gets a line of text in place of rows; the loop below then adds nothing.
    if (game.daily_tasks.empty()) {
        QLabel* none = kit::muted(QStringLiteral("Сегодня заданий нет."), 16);
        none->setWordWrap(true);
        list_->addWidget(none);
    }
    for (const DailyTask& task : game.daily_tasks) add_row(task);
}

void TasksScreen::add_row(const DailyTask& task) {
    const QString title = QString::fromStdString(task.title);
    // A finished task differs in its mark and colour; its row stays in the list.
    const ListRow row = make_row(task.done ? QStringLiteral("✓ ") + title : QStringLiteral("🎯 ") + title,
                                 QString::fromStdString(task.desc), nullptr,
                                 task.done ? UiTheme::COL_GOOD : UiTheme::COL_ACCENT);
    row.title->setFont(UiTheme::font(18));

    QWidget* bar = kit::bar(LIST_BAR_LEAST_WIDTH);
    bar->setObjectName(QStringLiteral("TaskBar"));
    // A collection bigger than the target fills the bar, never more; a target of 0 counts as 1.
    const double ratio = std::clamp(task.progress / std::max(task.target, 1), 0.0, 1.0);
    kit::set_bar(bar, ratio, task.done ? UiTheme::COL_GOOD : UiTheme::COL_INFO);
    row.text->addWidget(bar);

    // The %.0f format needs a double, hence the cast; it prints the reward in whole roubles
    // without an exponent.
    QLabel* reward = kit::label(QStringLiteral("Награда: %1 ₽").arg(QString::asprintf("%.0f", double(task.reward))), 14,
                                       UiTheme::COL_ACCENT);
    reward->setObjectName(QStringLiteral("TaskReward"));
    row.text->addWidget(reward);
    list_->addWidget(row.panel);
}

}  // namespace bodro
