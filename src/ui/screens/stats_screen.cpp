/*
 * Shows six figures in a two-column grid of cards, with a profit chart below. The constructor
 * creates the value labels empty and collects them in figures_; show_figures() computes the texts
 * from the game state and fills them in. It runs once at the end of the construction and again on
 * each signal for books, machines or day, so the labels and graph_ must exist before the first
 * call.
 */
#include "ui/screens/stats_screen.h"

#include <algorithm>

#include <QGridLayout>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/profit_graph.h"

namespace bodro {

StatsScreen::StatsScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("stats"));
    GameState& game = ctx_.services.game;
    open_game_screen(this, game);

    Router* router = &ctx_.router;
    const ScreenFrame frame =
        make_screen_frame(this, QStringLiteral("📊 Статистика"), [router] { router->go("settings"); }, 8);

    // The order here must match `values` in show_figures(): a caption and its figure are tied
    // together only by their position.
    const QString captions[] = {QStringLiteral("Общий доход"),     QStringLiteral("Автоматов"),
                                QStringLiteral("Чашек продано"),   QStringLiteral("Дней в игре"),
                                QStringLiteral("Уровень компании"), QStringLiteral("Доля рынка")};

    auto* grid = new QGridLayout;
    grid->setSpacing(UiTheme::px(8));
    int i = 0;
    for (const QString& caption : captions) {
        KitPanel* card = kit::panel(UiTheme::COL_PANEL_LIGHT, 10);
        card->setObjectName(QStringLiteral("FigureCard"));
        card->body()->setSpacing(UiTheme::px(4));
        QLabel* caption_label = kit::muted(caption, 14);
        caption_label->setWordWrap(true);
        card->body()->addWidget(caption_label);
        QLabel* value_label = kit::label({}, 22, UiTheme::COL_ACCENT);
        value_label->setObjectName(QStringLiteral("FigureValue"));
        card->body()->addWidget(value_label);
        figures_.append(value_label);
        // Fills the grid row by row: the fourth card, i = 3, lands in row 1, column 1.
        grid->addWidget(card, i / 2, i % 2);
        ++i;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    frame.body.list->addLayout(grid);

    frame.body.list->addWidget(kit::label(QStringLiteral("📈 Прибыль по дням"), 18, UiTheme::COL_ACCENT));
    graph_ = new ProfitGraph(game.pnl_history);
    frame.body.list->addWidget(graph_);

    show_figures();
    // Sales move the books, the day end closes the day's entry and moves the rivals.
    connect(&game, &GameState::books_changed, this, &StatsScreen::show_figures);
    connect(&game, &GameState::machines_changed, this, &StatsScreen::show_figures);
    connect(&game, &GameState::day_changed, this, &StatsScreen::show_figures);
    kit::animate_in(this);
}

void StatsScreen::show_figures() {
    const GameState& game = ctx_.services.game;
    long long cups = 0;
    // Sums over the machines in the game now, so a machine that leaves the list takes its cups out
    // of the total.
    for (const MachinePtr& machine : game.machines) cups += machine->total_served;
    const double p = game.player_strength();
    const double r = game.rivals_strength();
    const QString values[] = {
        QString::asprintf("%.0f", game.total_revenue) + QStringLiteral(" ₽"),
        QString::number(game.machines.size()),
        QString::number(cups),
        QString::number(game.day),
        QString::number(game.level()),
        QString::asprintf("%.0f%%", p / std::max(p + r, 0.001) * 100.0),
    };
    // Runs over the labels, so `values` must have at least as many entries as there are captions.
    for (int i = 0; i < figures_.size(); ++i) figures_[i]->setText(values[i]);
    // The books can change without a new entry in the history; comparing first spares the chart a
    // repaint then.
    if (graph_->history != game.pnl_history) {
        graph_->history = game.pnl_history;
        graph_->update();
    }
}

}  // namespace bodro
