#include "ui/map/city_map_screen.h"

#include <cmath>

#include <QKeyEvent>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/frame_loop.h"
#include "ui/app/router.h"
#include "ui/kit/escape_action.h"
#include "ui/kit/key_navigation.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/event_banner.h"
#include "ui/map/fps_graph.h"
#include "ui/map/map_bottom_bar.h"
#include "ui/map/map_hud.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"
#include "ui/map/side_menu.h"

namespace bodro {

const QString CityMapScreen::HINT_TEXT = QStringLiteral(
    "Тапайте по серым «＋» точкам, чтобы купить автомат. Выручка копится в кнопку «Собрать выручку» внизу. "
    "Двигайте карту пальцем, масштаб — щипком или кнопками +/−.");

CityMapScreen::CityMapScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("city_map"));
    setAccessibleName(QStringLiteral("Город"));
    Services& services = ctx_.services;
    open_screen(this, services.game);
    services.ads.hide_banner();
    // Notifications sent while loading (the day change of time away) come before the subscriptions
    // below, so they cause no interstitial.
    services.game.ensure_loaded();

    // Laid out at the size it is shown at from the start: a pass at a placeholder size would
    // measure the wrapped texts for widths no one sees.
    const QWidget* host = ctx_.router.host();
    if (host) resize(host->size());
    const int room = width();
    hud_ = MapHud::build(services.game, room);
    bar_ = MapBottomBar::build(room);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(hud_.panel);
    map_ = new MapView(services, this);
    map_->setMinimumHeight(UiTheme::px(200));
    column->addWidget(map_, 1);
    column->addWidget(bar_.panel);
    connect_controls();

    banner_ = new EventBanner(services, this);
    banner_->keep_below(hud_.panel);
    banner_->keep_left_of({map_->zoom_in_button(), map_->zoom_out_button(), map_->home_button()});
    purchase_ = new MapPurchase(ctx_, this);
    connect(map_, &MapView::tapped, this, [this](QPointF pos) {
        purchase_->tap(map_->screen_to_world(pos), map_->camera().logical_zoom());
    });
    connect(map_, &MapView::point_pressed, this, [this](const QString& id) { purchase_->press(id.toStdString()); });

    subscribe();
    map_->refresh();
    refresh_hud();
    refresh_stopped();

    // In the map's corner, whatever the HUD's height, and under the event strip and every other
    // overlay of the screen: the graph is for us, the event text is for the player.
    fps_ = new FpsGraph(&ctx_.frames, map_);
    fps_->setGeometry(UiTheme::px(6), UiTheme::px(6), UiTheme::px(180), UiTheme::px(72));
    fps_->show();

    kit::hint(this, services.game, QStringLiteral("map"), HINT_TEXT);
    show_handed_machine();
    kit::animate_in(this);
}

void CityMapScreen::show_handed_machine() {
    const std::string id = ctx_.router.kept_state().value(Router::FOCUS_MACHINE).toString().toStdString();
    const MachinePtr machine = id.empty() ? nullptr : ctx_.services.game.machine_by_id(id);
    const LocationPtr point = machine ? ctx_.services.game.location(machine->location_id) : nullptr;
    if (!point) return;
    map_->focus_on(MapPurchase::world_pos(*point));
    purchase_->open_card(id);
}

void CityMapScreen::connect_controls() {
    connect(hud_.pause, &QAbstractButton::clicked, this, &CityMapScreen::toggle_pause);
    connect(hud_.speed, &QAbstractButton::clicked, this, &CityMapScreen::step_speed);
    connect(hud_.menu, &QAbstractButton::clicked, this, &CityMapScreen::open_menu);
    connect(bar_.collect, &QAbstractButton::clicked, this, &CityMapScreen::collect);
    Router* router = &ctx_.router;
    for (int i = 0; i < bar_.nav.size(); ++i)
        connect(bar_.nav[i], &QAbstractButton::clicked, this, [router, id = bar_.nav_screens[i]] { router->go(id); });
}

void CityMapScreen::subscribe() {
    GameState& game = ctx_.services.game;
    connect(&game, &GameState::money_changed, this, &CityMapScreen::refresh_hud);
    connect(&game, &GameState::coins_changed, this, &CityMapScreen::refresh_hud);
    connect(&game, &GameState::day_changed, this, &CityMapScreen::day_changed);
    connect(&game, &GameState::machines_changed, map_, &MapView::refresh);
    connect(&game, &GameState::machines_changed, this, &CityMapScreen::refresh_stopped);
    connect(&game, &GameState::notice_posted, this, &CityMapScreen::notice_posted);
    connect(&game, &GameState::event_fired, this, [this](const EventRecord& event) { banner_->show_event(event); });
    connect(&game, &GameState::pause_changed, this, [this](bool paused) { hud_.pause->setText(MapHud::pause_text(paused)); });
}

void CityMapScreen::refresh_hud() {
    const GameState& game = ctx_.services.game;
    hud_.show(game);
    bar_.show_uncollected(game.accumulated_income);
}

void CityMapScreen::refresh_stopped() { bar_.show_stopped(ctx_.services.economy.stopped_count()); }

void CityMapScreen::notice_posted(const Notice& notice) {
    refresh_stopped();
    // Events have their strip and research its own screen; a card open over the map says what
    // concerns its machine itself.
    if (notice.kind == "event" || notice.kind == "research") return;
    if (kit::blocking_overlay(this)) return;
    toast(QString::fromStdString(notice.text));
}

void CityMapScreen::frame(double /*elapsed_seconds*/) {
    const double floored = std::floor(ctx_.services.game.accumulated_income);
    if (floored == last_shown_income_) return;
    last_shown_income_ = floored;
    bar_.show_uncollected(floored);
}

void CityMapScreen::day_changed() {
    refresh_hud();
    refresh_stopped();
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
    hud_.speed->setText(MapHud::speed_text(speed));
    toast(QString::asprintf("Скорость ×%d", static_cast<int>(speed)));
}

void CityMapScreen::open_menu() {
    if (menu_overlay_) return;
    menu_overlay_ = new SideMenu(ctx_, this);
}

bool CityMapScreen::key_pressed(const QKeyEvent& key) {
    // Under a card, a menu or a dialog the map is out of reach, as it is for a finger.
    if (kit::blocking_overlay(this)) return false;
    // With the focus on the map, the arrows go from point to point.
    if (const std::optional<QPointF> direction = kit::arrow_direction(key.key()); direction && map_->hasFocus()) {
        map_->move_point_focus(*direction);
        return true;
    }
    MapCamera& camera = map_->camera();
    const QSize view = map_->size();
    const QPointF pan_x(view.width() * PAN_SHARE, 0);
    const QPointF pan_y(0, view.height() * PAN_SHARE);
    switch (key.key()) {
        case Qt::Key_Space:
            if (!key.isAutoRepeat()) hud_.pause->click();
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
