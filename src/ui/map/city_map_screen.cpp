#include "ui/map/city_map_screen.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/econ.h"
#include "services/services.h"
#include "ui/app/frame_loop.h"
#include "ui/app/router.h"
#include "ui/kit/escape_action.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/event_banner.h"
#include "ui/map/fps_graph.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"
#include "ui/map/side_menu.h"

namespace bodro {

namespace {

QString collect_text(double amount) { return QString::asprintf("💰 Собрать выручку (%.0f ₽)", amount); }
QString pause_text(bool paused) { return paused ? QStringLiteral("Пуск") : QStringLiteral("Пауза"); }
QString speed_text(double speed) { return QString::asprintf("%d×", static_cast<int>(speed)); }

}  // namespace

const QString CityMapScreen::HINT_TEXT = QStringLiteral(
    "Тапайте по серым «＋» точкам, чтобы купить автомат. Выручка копится в кнопку «Собрать выручку» внизу. "
    "Двигайте карту пальцем, масштаб — щипком или кнопками +/−.");

CityMapScreen::CityMapScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("city_map"));
    Services& services = ctx_.services;
    open_screen(this, services.game);
    services.ads.hide_banner();
    // Notifications sent while loading (the day change of time away) come before the subscriptions
    // below, so they cause no interstitial.
    services.game.ensure_loaded();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(build_hud());
    map_ = new MapView(services, this);
    map_->setMinimumHeight(UiTheme::px(200));
    column->addWidget(map_, 1);
    column->addWidget(build_bottom_bar());

    banner_ = new EventBanner(services, this);
    banner_->keep_below(hud_);
    purchase_ = new MapPurchase(ctx_, this);
    connect(map_, &MapView::tapped, this, [this](QPointF pos) {
        purchase_->tap(map_->screen_to_world(pos), map_->camera().logical_zoom());
    });

    subscribe();
    map_->refresh();
    refresh_hud();
    arrange_hud();

    // In the map's corner, whatever the HUD's height, and under the event strip and every other
    // overlay of the screen: the graph is for us, the event text is for the player.
    fps_ = new FpsGraph(&ctx_.frames, map_);
    fps_->setGeometry(UiTheme::px(6), UiTheme::px(6), UiTheme::px(180), UiTheme::px(72));
    fps_->show();

    UiTheme::hint(this, services.game, QStringLiteral("map"), HINT_TEXT);
    UiTheme::animate_in(this);
}

KitPanel* CityMapScreen::build_hud() {
    KitPanel* hud = UiTheme::mk_panel(UiTheme::COL_PANEL_LIGHT, 0);
    hud->setObjectName(QStringLiteral("MapHud"));
    // As tall as its content at the width it gets: the weather line may wrap.
    hud->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    const int spacing = UiTheme::px(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);

    money_ = UiTheme::mk_label({}, 26, UiTheme::COL_GOLD);
    money_->setMinimumWidth(UiTheme::px(160));
    row->addWidget(money_, 0, Qt::AlignVCenter);

    auto* stack = new QVBoxLayout;
    stack->setSpacing(0);
    day_ = UiTheme::mk_label({}, 18);
    weather_ = UiTheme::mk_label({}, 13, UiTheme::COL_TEXT_DIM);
    coins_ = UiTheme::mk_label({}, 14, UiTheme::COL_GOLD);
    // On a narrow window at a large interface scale the row is short of room; the weather line
    // then wraps rather than push the HUD out of the window.
    weather_->setWordWrap(true);
    // Centred by stretches, not by an alignment: an aligned layout is given the height of its
    // one-line hint, which cuts a wrapped line off.
    stack->addStretch(1);
    for (QLabel* l : {day_, weather_, coins_}) stack->addWidget(l);
    stack->addStretch(1);
    row->addLayout(stack, 1);

    KitPanel* badge = UiTheme::mk_panel(UiTheme::COL_ACCENT_DARK, 10);
    badge->setObjectName(QStringLiteral("LevelBadge"));
    level_ = UiTheme::mk_label({}, 18, UiTheme::ink_on(UiTheme::COL_ACCENT_DARK));
    level_->setAlignment(Qt::AlignCenter);
    badge->body()->addWidget(level_);

    pause_ = UiTheme::mk_button(pause_text(ctx_.services.game.is_paused()), 48, 14);
    speed_ = UiTheme::mk_button(speed_text(ctx_.services.game.game_speed), 48);
    menu_ = UiTheme::mk_button(QStringLiteral("☰"), 48);
    connect(pause_, &QAbstractButton::clicked, this, &CityMapScreen::toggle_pause);
    connect(speed_, &QAbstractButton::clicked, this, &CityMapScreen::step_speed);
    connect(menu_, &QAbstractButton::clicked, this, &CityMapScreen::open_menu);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(spacing);
    controls->addWidget(badge, 0, Qt::AlignVCenter);
    for (KitButton* b : {pause_, speed_, menu_}) {
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        controls->addWidget(b, 0, Qt::AlignVCenter);
    }
    hud->body()->addLayout(row);
    hud_ = hud;
    keep_clear_of_toasts(hud);
    hud_row_ = row;
    hud_controls_ = controls;
    return hud;
}

void CityMapScreen::arrange_hud() {
    // Measured on the widgets: their layouts count them only once they are shown.
    const auto least = [](const QWidget* w) { return w->minimumSizeHint().expandedTo(w->minimumSize()).width(); };
    int stack = 0;
    for (const QLabel* l : {day_, weather_, coins_}) stack = std::max(stack, least(l));
    int one_row = least(money_) + stack + least(level_->parentWidget());
    for (const KitButton* b : {pause_, speed_, menu_}) one_row += least(b);
    const QMargins m = hud_->body()->contentsMargins();
    one_row += 5 * hud_row_->spacing() + m.left() + m.right();
    const QWidget* host = ctx_.router.host();
    if (host && one_row > host->width()) {
        hud_controls_->insertStretch(1, 1);
        hud_->body()->addLayout(hud_controls_);
    } else {
        hud_row_->addLayout(hud_controls_);
    }
}

KitPanel* CityMapScreen::build_bottom_bar() {
    KitPanel* bar = UiTheme::mk_panel(UiTheme::COL_PANEL_LIGHT, 0);
    bar->setObjectName(QStringLiteral("MapBottomBar"));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bar->body()->setSpacing(UiTheme::px(6));

    collect_ = UiTheme::mk_button(QStringLiteral("💰 Собрать выручку"), 64, 22);
    connect(collect_, &QAbstractButton::clicked, this, &CityMapScreen::collect);
    bar->body()->addWidget(collect_);

    static const struct {
        const char* text;
        const char* screen;
    } NAV[] = {
        {"🏪 Точки", "points_market"}, {"👥 Персонал", "employees"}, {"🔬 Наука", "research"},
        {"🏦 Банк", "bank"},           {"🏢 Конкуренты", "competitors"},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(UiTheme::px(6));
    Router* router = &ctx_.router;
    for (const auto& item : NAV) {
        KitButton* b = UiTheme::mk_button(QString::fromUtf8(item.text), 52, 13);
        // Equal widths whatever the texts, and equal heights: a text that wraps makes the whole
        // row taller, not its own button alone.
        QSizePolicy sp = b->sizePolicy();
        sp.setHorizontalPolicy(QSizePolicy::Ignored);
        sp.setVerticalPolicy(QSizePolicy::Preferred);
        b->setSizePolicy(sp);
        const QString id = QString::fromLatin1(item.screen);
        connect(b, &QAbstractButton::clicked, this, [router, id] { router->go(id); });
        nav_ << b;
    }
    // One row of five, or rows of fewer where a longest word would not fit its button.
    int widest_word = 0;
    for (KitButton* b : nav_) widest_word = std::max(widest_word, b->minimumSizeHint().width());
    const QWidget* host = ctx_.router.host();
    const QMargins m = bar->body()->contentsMargins();
    const int room = (host ? host->width() : width()) - m.left() - m.right();
    const int count = static_cast<int>(nav_.size());
    const int fit = columns_that_fit(room, widest_word, row->spacing(), count);
    const int rows = (count + fit - 1) / fit;
    const int per_row = (count + rows - 1) / rows;  // the rows as even as they go: 3 and 2, not 4 and 1
    for (int i = 0; i < nav_.size(); ++i) {
        if (i > 0 && i % per_row == 0) {
            bar->body()->addLayout(row);
            row = new QHBoxLayout;
            row->setSpacing(UiTheme::px(6));
        }
        row->addWidget(nav_[i], 1);
    }
    bar->body()->addLayout(row);
    return bar;
}

void CityMapScreen::subscribe() {
    GameState& game = ctx_.services.game;
    connect(&game, &GameState::money_changed, this, &CityMapScreen::refresh_hud);
    connect(&game, &GameState::coins_changed, this, &CityMapScreen::refresh_hud);
    connect(&game, &GameState::day_changed, this, &CityMapScreen::day_changed);
    connect(&game, &GameState::machines_changed, map_, &MapView::refresh);
    connect(&game, &GameState::event_fired, this, [this](const EventRecord& event) { banner_->show_event(event); });
    connect(&game, &GameState::pause_changed, this, [this](bool paused) { pause_->setText(pause_text(paused)); });
}

void CityMapScreen::refresh_hud() {
    const GameState& game = ctx_.services.game;
    money_->setText(QString::asprintf("%.0f ₽", game.money));
    coins_->setText(QString::asprintf("🪙 %d", game.coins));
    day_->setText(QString::asprintf("День %d", game.day));
    level_->setText(QString::asprintf("Ур. %d", game.level()));
    // A damaged save may hold a weather index out of the table.
    const auto& weathers = Econ::WEATHER_NAMES;
    const char* weather = game.weather >= 0 && game.weather < static_cast<int>(weathers.size())
                              ? weathers[static_cast<std::size_t>(game.weather)]
                              : weathers[0];
    const int season = Econ::season_for(game.day);
    const auto& seasons = Econ::SEASON_NAMES;
    const char* season_name =
        season >= 0 && season < static_cast<int>(seasons.size()) ? seasons[static_cast<std::size_t>(season)] : "";
    weather_->setText(QString::asprintf("%s · %s", weather, season_name));
    collect_->setText(collect_text(game.accumulated_income));
}

void CityMapScreen::frame(double /*elapsed_seconds*/) {
    const double floored = std::floor(ctx_.services.game.accumulated_income);
    if (floored == last_shown_income_) return;
    last_shown_income_ = floored;
    collect_->setText(collect_text(floored));
}

void CityMapScreen::day_changed() {
    refresh_hud();
    map_->refresh();
    ctx_.services.ads.show_interstitial();
}

void CityMapScreen::toast(const QString& text) { screen_toast(this, ScreenToastStyle::MAP, text); }

void CityMapScreen::collect() {
    const double amount = ctx_.services.game.collect_income();
    toast(amount > 0.0 ? QString::asprintf("Собрано %.0f ₽", amount) : QStringLiteral("Пока нечего собирать"));
}

void CityMapScreen::toggle_pause() {
    GameState& game = ctx_.services.game;
    const bool paused = !game.is_paused();
    game.pause_ticks(paused);
    toast(paused ? QStringLiteral("Игра на паузе") : QStringLiteral("Игра продолжается"));
}

void CityMapScreen::step_speed() {
    const double speed = ctx_.services.game.game_speed;
    set_speed(speed == 1.0 ? 2.0 : speed == 2.0 ? 4.0 : 1.0);
}

void CityMapScreen::set_speed(double speed) {
    GameState& game = ctx_.services.game;
    game.game_speed = speed;
    speed_->setText(speed_text(speed));
    toast(QString::asprintf("Скорость ×%d", static_cast<int>(speed)));
}

void CityMapScreen::open_menu() {
    if (menu_overlay_) return;
    menu_overlay_ = new SideMenu(ctx_, this);
}

bool CityMapScreen::key_pressed(const QKeyEvent& key) {
    // Under a card, a menu or a dialog the map is out of reach, as it is for a finger.
    if (kit::blocking_overlay(this)) return false;
    MapCamera& camera = map_->camera();
    const QSize view = map_->size();
    const QPointF pan_x(view.width() * PAN_SHARE, 0);
    const QPointF pan_y(0, view.height() * PAN_SHARE);
    switch (key.key()) {
        case Qt::Key_Space:
            if (!key.isAutoRepeat()) pause_->click();
            return true;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3: {
            static constexpr double SPEEDS[] = {1.0, 2.0, 4.0};
            if (!key.isAutoRepeat()) set_speed(SPEEDS[key.key() - Qt::Key_1]);
            return true;
        }
        case Qt::Key_Plus:
        case Qt::Key_Equal:  // "+" without Shift on most layouts
            camera.zoom_in();
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            camera.zoom_out();
            return true;
        case Qt::Key_0:
        case Qt::Key_Home:
            camera.fit();
            return true;
        // An arrow shows more of the city on its side: the map moves the other way.
        case Qt::Key_Left:
            camera.pan_by(pan_x);
            return true;
        case Qt::Key_Right:
            camera.pan_by(-pan_x);
            return true;
        case Qt::Key_Up:
            camera.pan_by(pan_y);
            return true;
        case Qt::Key_Down:
            camera.pan_by(-pan_y);
            return true;
        default:
            return false;
    }
}

}  // namespace bodro
