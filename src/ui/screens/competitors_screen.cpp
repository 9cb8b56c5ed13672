/*
 * Builds a one-time picture of the market from the game state: the player's share first, then a
 * row of figures for each rival, then a line of advice. All the widgets are made in the
 * constructor, which adds them to the frame's list from top to bottom, so the order of the calls
 * is the order on screen. The share is kept for player_share(), and the label and bar made from it
 * stay reachable through their getters. The frame's back action goes through the router to the
 * city map.
 */
#include "ui/screens/competitors_screen.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// A whole number the std::round way, without a "-0".
double whole(double value) { return std::round(value) + 0.0; }

QColor to_qcolor(const Color& c) {
    // Channels are clamped before the conversion, so 1.2 becomes 1.0 and -0.1 becomes 0.0, and the
    // result stays an ordinary RGB colour.
    return QColor::fromRgbF(static_cast<float>(std::clamp(c.r, 0.0, 1.0)), static_cast<float>(std::clamp(c.g, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.b, 0.0, 1.0)));
}

}  // namespace

const QString CompetitorsScreen::HINT_TEXT = QStringLiteral(
    "Конкуренты борются за спрос. Чем больше их доля, тем меньше ваши продажи — развивайтесь, чтобы их обойти.");

QString CompetitorsScreen::strategy_name(const std::string& strategy) {
    // The match is exact and case-sensitive: a strategy new to the game needs a line here, or the
    // player reads its raw id.
    if (strategy == "aggressive_price") return QStringLiteral("Агрессивные цены");
    if (strategy == "expansion") return QStringLiteral("Экспансия");
    if (strategy == "marketing") return QStringLiteral("Маркетинг");
    return QString::fromStdString(strategy);
}

CompetitorsScreen::CompetitorsScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("competitors"));
    GameState& game = ctx_.services.game;
    open_game_screen(this, game);

    Router* router = &ctx_.router;
    ScreenFrame frame = make_screen_frame(this, QStringLiteral("🏢 Конкуренты"), [router] { router->go("city_map"); });
    QVBoxLayout* list = frame.body.list;

    // Computed now from the strengths in play; the rivals' own shares are those of the last day end.
    const double player = game.player_strength();
    // The floor of 0.001 keeps the division defined when neither side has strength: 0 / 0.001
    // gives 0. With 30 against 70 the share is 30 / 100 = 0.3, shown as 30%.
    share_ = player / std::max(player + game.rivals_strength(), 0.001);
    KitPanel* share_panel = kit::panel();
    share_panel->setObjectName(QStringLiteral("SharePanel"));
    share_panel->body()->setSpacing(UiTheme::px(10));
    share_label_ = kit::label(QString::asprintf("📊 Моя доля рынка: %.0f%%", whole(share_ * 100.0)), 20,
                                     UiTheme::COL_ACCENT);
    share_label_->setWordWrap(true);
    share_bar_ = kit::bar(LIST_BAR_LEAST_WIDTH, 20, UiTheme::COL_ACCENT);
    kit::set_bar(share_bar_, share_, UiTheme::COL_ACCENT);
    share_panel->body()->addWidget(share_label_);
    share_panel->body()->addWidget(share_bar_);
    list->addWidget(share_panel);

    list->addSpacing(UiTheme::px(8));
    list->addWidget(kit::label(QStringLiteral("Конкуренты"), 20, UiTheme::COL_ACCENT));
    // Rivals appear in the game's own order; with none, the heading stands alone.
    for (const CompetitorPtr& rival : game.competitors) {
        ListRow row = make_row(QStringLiteral("🏢 ") + QString::fromStdString(rival->name),
                               QStringLiteral("Стратегия: ") + strategy_name(rival->strategy), nullptr,
                               UiTheme::readable_on(to_qcolor(rival->color), UiTheme::COL_PANEL_LIGHT));
        row.panel->setObjectName(QStringLiteral("CompetitorPanel"));
        // The fraction is scaled before it is rounded, so 0.256 reads 26%. Since these shares and
        // the player's are of different moments, they need not add up to 100%.
        QLabel* figures = kit::muted(QString::asprintf("Автоматов: %d · Капитал: %.0f ₽ · Доля: %.0f%%",
                                                           rival->machines, whole(rival->capital),
                                                           whole(rival->market_share * 100.0)),
                                         14);
        figures->setObjectName(QStringLiteral("CompetitorFigures"));
        figures->setWordWrap(true);
        row.text->addWidget(figures);
        list->addWidget(row.panel);
    }

    list->addSpacing(UiTheme::px(8));
    QLabel* advice =
        kit::muted(QStringLiteral("Подсказка: повышайте маркетинг и снижайте цены, чтобы отобрать долю рынка."), 14);
    advice->setWordWrap(true);
    list->addWidget(advice);

    kit::hint(this, game, QStringLiteral("competitors"), HINT_TEXT);
    kit::animate_in(this);
}

}  // namespace bodro
