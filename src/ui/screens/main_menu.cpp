#include "ui/screens/main_menu.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/idle_steps.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/credits_dialog.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/onboarding.h"

namespace bodro {

namespace {
constexpr double COLUMN_MAX_WIDTH = 640.0;
constexpr double BANNER_HEIGHT = 96.0;
}  // namespace

const QString MainMenu::HINT_TEXT = QStringLiteral(
    "Добро пожаловать! Нажмите «Новая игра», выберите сложность и начните строить сеть кофейных автоматов.");

MainMenu::MainMenu(AppContext& ctx, QWidget* parent) : Screen(ctx, parent), building_(new IdleSteps(this)) {
    setObjectName("main_menu");
    setAccessibleName(QStringLiteral("Главное меню"));
    Services& services = ctx_.services;
    open_screen(this, services.game);
    const bool capture = services.ads.capture_mode();

    // A rebuild (a new scale, width or palette) is the same visit: what the player chose stays,
    // and the splash, which has played, does not play again.
    const QVariantMap& kept = ctx_.router.kept_state();
    difficulty_ = kept.value(QStringLiteral("difficulty"), difficulty_).toInt();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    queue_column(root);

    if (!capture) {
        KitPanel* strip = kit::panel(UiTheme::COL_PANEL_LIGHT, 0);
        strip->setFixedHeight(UiTheme::px(BANNER_HEIGHT));
        banner_ = strip;
        keep_clear_of_toasts(strip);
        root->addWidget(strip);
        building_->add([strip] {
            QLabel* text = kit::muted("📢  Баннер (реклама)", 14);
            text->setAlignment(Qt::AlignCenter);
            strip->body()->addWidget(text);
            text->show();
        });
    }

    if (!capture && !ctx_.router.rebuilding() && !services.game.reduce_motion) splash_ = new IntroSplash(this);
    if (splash_) {
        // Nothing under the splash shows before it fades, so the first frame is the splash alone.
        // The entrance fade would play unseen beneath it and is left out.
        building_->start_after_first_paint(splash_);
        connect(splash_, &IntroSplash::fade_started, this, &MainMenu::finish_building);
    } else {
        finish_building();
        kit::animate_in(column_);
    }
    services.ads.show_banner();
    GameState& game = services.game;
    if (game.onboarding_done) {
        kit::hint(this, game, "menu", HINT_TEXT);
    } else {
        // The menu's hint waits for the walkthrough to end rather than lie over its backdrop.
        onboarding_ = new Onboarding(this, game);
        onboarding_->show_card(kept.value(QStringLiteral("onboarding_card"), 0).toInt());
        connect(onboarding_, &Onboarding::finished, this, [this, &game] { kit::hint(this, game, "menu", HINT_TEXT); });
    }
    if (kept.value(QStringLiteral("credits_open")).toBool()) open_credits();
}

void MainMenu::keep_state(QVariantMap& state) const {
    state[QStringLiteral("difficulty")] = difficulty_;
    if (onboarding_ && !onboarding_->is_finished()) state[QStringLiteral("onboarding_card")] = onboarding_->index();
    state[QStringLiteral("credits_open")] = !credits_.isNull();
}

void MainMenu::finish_building() { building_->finish(); }

// A step at a time, each bringing at most a font or two. The column and the area that scrolls it
// belong to the menu from the first step, hidden; the area joins the menu's layout, and so is laid
// out, only once the column is whole.
void MainMenu::queue_column(QVBoxLayout* root) {
    building_->add([this] {
        // Centred in the room above the banner strip, and scrolled where it is taller than that
        // room (at the largest interface scale).
        column_area_ = make_scroll_body(0);
        column_area_.area->setParent(this);
        column_area_.area->hide();
        auto* outer = static_cast<QVBoxLayout*>(column_area_.content->layout());
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setStretch(0, 1);
        outer->setStretch(1, 0);
        auto* centre = new QHBoxLayout();
        column_area_.list->addStretch(1);
        column_area_.list->addLayout(centre);
        column_area_.list->addStretch(1);
        column_ = new QWidget();
        column_->setMaximumWidth(UiTheme::px(COLUMN_MAX_WIDTH));
        centre->addStretch(1);
        centre->addWidget(column_, 100);
        centre->addStretch(1);
        column_list_ = new QVBoxLayout(column_);
        const int pad = UiTheme::px(16);
        column_list_->setContentsMargins(pad, pad, pad, pad);
        column_list_->setSpacing(UiTheme::px(10));
        QLabel* greeting = kit::title("Здравствуйте! 👋", 34);
        greeting->setAlignment(Qt::AlignCenter);
        column_list_->addWidget(greeting);
    });
    building_->add([this] {
        QLabel* subtitle = kit::muted("Бодрополис — сеть кофейных автоматов", 16);
        subtitle->setAlignment(Qt::AlignCenter);
        subtitle->setWordWrap(true);
        column_list_->addWidget(subtitle);
    });
    building_->add([this] {
        column_list_->addSpacing(UiTheme::px(18));
        QLabel* caption = kit::muted("Сложность", 15);
        caption->setAlignment(Qt::AlignCenter);
        column_list_->addWidget(caption);
        difficulty_row_ = kit::segmented({"Легко", "Нормально", "Сложно"}, difficulty_,
                                         [this](int index) { difficulty_ = index; });
        column_list_->addWidget(difficulty_row_);
        column_list_->addSpacing(UiTheme::px(18));
    });
    building_->add([this] { add_tiles(); });
    building_->add([this] { add_tile_grid(); });
    building_->add([this, root] {
        root->insertWidget(0, column_area_.area, 1);
        // Beneath whatever already lies over the menu: the splash, the walkthrough, a hint.
        if (banner_) column_area_.area->stackUnder(banner_);
        column_area_.area->show();
    });
}

void MainMenu::add_tiles() {
    Router* router = &ctx_.router;
    auto go = [router](const char* id) { return [router, id] { router->go(id); }; };
    continue_ = kit::tile("▶", "Продолжить", go("city_map"));
    new_game_ = kit::tile("✨", "Новая игра", [this] { start_new_game(); });
    settings_ = kit::tile("⚙", "Настройки", go("settings"));
    tutorial_ = kit::tile("📖", "Обучение", go("tutorial"));
    achievements_ = kit::tile("🏆", "Достижения", go("achievements"));
    credits_tile_ = kit::tile("👥", "Авторы", [this] { open_credits(); });
    // The column holds them until the grid places them.
    for (KitButton* tile : {continue_, new_game_, settings_, tutorial_, achievements_, credits_tile_}) tile->setParent(column_);
}

void MainMenu::add_tile_grid() {
    // Asked once, when the menu is built. Without a game in memory the save is read here, so an
    // unreadable one is set aside (and said so below) before the player taps anything.
    SaveManager& save = ctx_.services.save;
    continue_->setEnabled(ctx_.services.game.has_game() ? save.has_save() : save.probe_save() > 0);

    auto* grid = new QGridLayout();
    const int spacing = UiTheme::px(12);
    grid->setSpacing(spacing);
    KitButton* const order[] = {continue_, new_game_, settings_, tutorial_, achievements_, credits_tile_};
    // Three tiles a row, or two where three would need more width than the window has.
    int tile_min = 0;
    for (KitButton* t : order) tile_min = std::max(tile_min, t->minimumSizeHint().expandedTo(t->minimumSize()).width());
    const QWidget* host = ctx_.router.host();
    const int pad = UiTheme::px(16);
    const int room = std::min(host ? host->width() : UiTheme::px(720), UiTheme::px(COLUMN_MAX_WIDTH)) - 2 * pad;
    const int columns = columns_that_fit(room, tile_min, spacing, 3) >= 3 ? 3 : 2;
    for (int i = 0; i < 6; ++i) grid->addWidget(order[i], i / columns, i % columns);
    column_list_->addLayout(grid);

    // Said once: the player would otherwise only find a new day-1 game.
    if (const QString notice = save.take_set_aside_notice(); !notice.isEmpty()) {
        QLabel* label = kit::label(notice, 14, UiTheme::COL_WARN);
        label->setObjectName(QStringLiteral("SetAsideNotice"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column_list_->addWidget(label);
    }
}

void MainMenu::start_new_game() {
    Services& services = ctx_.services;
    const int day = services.game.has_game() ? services.game.day : services.save.probe_save();
    if (!services.save.has_save() || day <= 0) {
        begin_new_game();
        return;
    }
    kit::confirm(this, QStringLiteral("Новая игра"), QStringLiteral("Текущая игра (день %1) будет удалена.").arg(day),
                     QStringLiteral("Начать заново"), [this] { begin_new_game(); });
}

void MainMenu::begin_new_game() {
    Services& services = ctx_.services;
    services.save.delete_save();
    services.game.difficulty = difficulty_;
    services.game.new_game();
    ctx_.router.go("city_map");
}

void MainMenu::open_credits() {
    if (credits_) return;
    credits_ = new CreditsDialog(this);
}

}  // namespace bodro
