#include "ui/map/map_hud.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/econ.h"
#include "services/game_state.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

QString MapHud::pause_text(bool paused) { return paused ? QStringLiteral("Пуск") : QStringLiteral("Пауза"); }
QString MapHud::speed_text(double speed) { return QString::asprintf("%d×", static_cast<int>(speed)); }

MapHud MapHud::build(const GameState& game, int room) {
    MapHud hud;
    hud.panel = kit::panel(UiTheme::COL_PANEL_LIGHT, 0);
    hud.panel->setObjectName(QStringLiteral("MapHud"));
    // As tall as its content at the width it gets: the weather line may wrap.
    hud.panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    keep_clear_of_toasts(hud.panel);
    const int spacing = UiTheme::px(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);

    hud.money = kit::label({}, 26, UiTheme::COL_ACCENT);
    hud.money->setMinimumWidth(UiTheme::px(160));
    row->addWidget(hud.money, 0, Qt::AlignVCenter);

    auto* stack = new QVBoxLayout;
    stack->setSpacing(0);
    hud.day = kit::label({}, 18);
    hud.weather = kit::label({}, 13, UiTheme::COL_TEXT_DIM);
    hud.coins = kit::label({}, 14, UiTheme::COL_ACCENT);
    // On a narrow window at a large interface scale the row is short of room; the weather line
    // then wraps rather than push the HUD out of the window.
    hud.weather->setWordWrap(true);
    // Centred by stretches, not by an alignment: an aligned layout is given the height of its
    // one-line hint, which cuts a wrapped line off.
    stack->addStretch(1);
    for (QLabel* l : {hud.day, hud.weather, hud.coins}) stack->addWidget(l);
    stack->addStretch(1);
    row->addLayout(stack, 1);

    KitPanel* badge = kit::panel(UiTheme::COL_ACCENT_DARK, 10);
    badge->setObjectName(QStringLiteral("LevelBadge"));
    hud.level = kit::label({}, 18, UiTheme::ink_on(UiTheme::COL_ACCENT_DARK));
    hud.level->setAlignment(Qt::AlignCenter);
    badge->body()->addWidget(hud.level);

    hud.pause = kit::button(pause_text(game.is_paused()), 48, 14);
    hud.speed = kit::button(speed_text(game.game_speed), 48);
    hud.menu = kit::button(QStringLiteral("☰"), 48);
    hud.menu->setAccessibleName(QStringLiteral("Меню"));

    auto* controls = new QHBoxLayout;
    controls->setSpacing(spacing);
    controls->addWidget(badge, 0, Qt::AlignVCenter);
    for (KitButton* b : {hud.pause, hud.speed, hud.menu}) {
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        controls->addWidget(b, 0, Qt::AlignVCenter);
    }
    hud.panel->body()->addLayout(row);
    hud.show(game);
    hud.arrange(row, controls, room);
    return hud;
}

void MapHud::arrange(QHBoxLayout* row, QHBoxLayout* controls, int room) const {
    // Measured on the widgets: their layouts count them only once they are shown.
    const auto least = [](const QWidget* w) { return w->minimumSizeHint().expandedTo(w->minimumSize()).width(); };
    int stack = 0;
    for (const QLabel* l : {day, weather, coins}) stack = std::max(stack, least(l));
    int one_row = least(money) + stack + least(level->parentWidget());
    for (const KitButton* b : {pause, speed, menu}) one_row += least(b);
    const QMargins m = panel->body()->contentsMargins();
    one_row += 5 * row->spacing() + m.left() + m.right();
    if (room > 0 && one_row > room) {
        controls->insertStretch(1, 1);
        panel->body()->addLayout(controls);
    } else {
        row->addLayout(controls);
    }
}

void MapHud::show(const GameState& game) const {
    money->setText(QString::asprintf("%.0f ₽", game.money));
    coins->setText(QString::asprintf("🪙 %d", game.coins));
    day->setText(QString::asprintf("День %d", game.day));
    level->setText(QString::asprintf("Ур. %d", game.level()));
    // A damaged save may hold a weather index out of the table.
    const auto& weathers = Econ::WEATHER_NAMES;
    const char* weather_name = game.weather >= 0 && game.weather < static_cast<int>(weathers.size())
                                   ? weathers[static_cast<std::size_t>(game.weather)]
                                   : weathers[0];
    const int season = Econ::season_for(game.day);
    const auto& seasons = Econ::SEASON_NAMES;
    const char* season_name =
        season >= 0 && season < static_cast<int>(seasons.size()) ? seasons[static_cast<std::size_t>(season)] : "";
    weather->setText(QString::asprintf("%s · %s", weather_name, season_name));
}

}  // namespace bodro
