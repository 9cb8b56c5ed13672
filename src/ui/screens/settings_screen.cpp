/*
 * Lays out the player's preferences, links and data actions in one panel, with a strip for the
 * advertising banner below it. Handlers change the field in the shared game state first and write
 * it out afterwards, through save_meta() and, for what belongs in the save file at once,
 * save_now(). Palette and hint changes then ask the router for this same screen, which is built
 * anew from the stored values, while sound and motion only relabel their own button. The
 * constructor makes sure a game is loaded before build_panel() reads any setting from it.
 */
#include "ui/screens/settings_screen.h"

#include <cmath>

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/interface_scale.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/motion.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"
#include "version.h"

namespace bodro {

namespace {

QString sound_label(bool on) { return on ? QStringLiteral("🔊 Звук: вкл") : QStringLiteral("🔇 Звук: выкл"); }
QString motion_label(bool on) { return on ? QStringLiteral("Меньше анимации: вкл") : QStringLiteral("Меньше анимации: выкл"); }

// The build label: the date this file was compiled, as yyyy.MM.dd.
QString build_label() {
    // The compiler pads a one-digit day in __DATE__ with a second space ("May  3"), which
    // simplified() reduces to one so that the "d" of the format fits. The month names are English
    // whatever the player's language, hence the C locale. If parsing still fails, the raw text is
    // shown.
    const QDate date = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return date.isValid() ? QStringLiteral("сборка ") + date.toString(QStringLiteral("yyyy.MM.dd"))
                          : QStringLiteral("сборка ") + QString::fromLatin1(__DATE__);
}

QLabel* caption(const QString& text) {
    QLabel* label = kit::muted(text, 14);
    label->setObjectName(QStringLiteral("SettingsCaption"));
    return label;
}

}  // namespace

const QString SettingsScreen::VERSION = QStringLiteral(BODRO_VERSION);

int SettingsScreen::scale_option(double ui_scale) {
    // A stored scale no option stands for (a save may hold 0.5 ... 2.0) lights none rather than a wrong one.
    int active = -1;
    // The search does not stop at a match, so of two options near enough the later wins. The
    // tolerance absorbs small differences: a stored 1.04 lights an option of 1.0 (0.04 away), a
    // stored 1.06 does not.
    for (int i = 0; i < static_cast<int>(INTERFACE_SCALES.size()); ++i)
        if (std::abs(ui_scale - INTERFACE_SCALES[static_cast<std::size_t>(i)]) < 0.05) active = i;
    return active;
}

QString SettingsScreen::version_line() { return QStringLiteral("Версия ") + VERSION + QStringLiteral(" · ") + build_label(); }

SettingsScreen::SettingsScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("settings"));
    Services& services = ctx_.services;
    open_screen(this, services.game);
    // Every setting is also written to the save file, so the game it belongs to must be in memory.
    services.game.ensure_loaded();

    const ScreenFrame frame = make_screen_frame(this, QStringLiteral("⚙ Настройки"), [this] {
        ctx_.services.ads.hide_banner();
        ctx_.router.go("main_menu");
    });
    frame.body.list->addWidget(build_panel());

    // In capture mode the strip is not made and banner_ stays null, so callers of banner() must be
    // ready for nullptr.
    if (!services.ads.capture_mode()) {
        KitPanel* strip = kit::panel(UiTheme::COL_PANEL_LIGHT, 0);
        strip->setObjectName(QStringLiteral("BannerPlace"));
        strip->setFixedHeight(UiTheme::px(BANNER_HEIGHT));
        QLabel* text = kit::muted(QStringLiteral("📢 Баннер (реклама)"), 14);
        text->setAlignment(Qt::AlignCenter);
        strip->body()->addWidget(text);
        banner_ = strip;
        keep_clear_of_toasts(strip);
        // The strip goes into the frame's column and not into the list, so it is not one of the
        // list's rows.
        frame.column->addWidget(strip);
    }

    services.ads.show_banner();
    kit::animate_in(this);
}

// Wires a click to a member function of this screen and appends the button to the layout. The
// button is returned so that a caller whose handler changes it later can keep the pointer.
KitButton* SettingsScreen::add_button(QVBoxLayout* to, KitButton* button, void (SettingsScreen::*action)()) {
    connect(button, &QAbstractButton::clicked, this, action);
    to->addWidget(button);
    return button;
}

QWidget* SettingsScreen::build_panel() {
    const GameState& game = ctx_.services.game;
    KitPanel* panel = kit::panel();
    panel->setObjectName(QStringLiteral("SettingsPanel"));
    QVBoxLayout* body = panel->body();
    body->setSpacing(UiTheme::px(10));

    body->addWidget(caption(QStringLiteral("Оформление")));
    // Option 0 is dark and 1 is light; choose_palette() relies on this order.
    palette_row_ = kit::segmented({QStringLiteral("Тёмная"), QStringLiteral("Светлая")}, game.dark_theme ? 0 : 1,
                                      [this](int option) { choose_palette(option); });
    body->addWidget(palette_row_);
    QStringList scales;
    // The labels are made in the order of INTERFACE_SCALES, so the option number passed to
    // choose_scale() is directly an index into that array. scale_option() may give -1 here, for no
    // active option.
    for (double scale : INTERFACE_SCALES) scales << QString::number(scale, 'f', 1);
    scale_row_ = kit::segmented(scales, scale_option(game.ui_scale),
                                    [this](int option) { choose_scale(option); });
    body->addWidget(scale_row_);
    motion_ = add_button(body, kit::button_secondary(motion_label(game.reduce_motion)), &SettingsScreen::toggle_motion);
    // A switch: assistive technology tells whether it is on.
    motion_->setCheckable(true);
    motion_->setChecked(game.reduce_motion);

    body->addWidget(caption(QStringLiteral("Звук и вибрация")));
    sound_ = add_button(body, kit::button(sound_label(game.sound_enabled)), &SettingsScreen::toggle_sound);

    body->addWidget(caption(QStringLiteral("Разделы")));
    const std::pair<QString, const char*> links[] = {
        {QStringLiteral("🏆 Достижения"), "achievements"},
        {QStringLiteral("📊 Статистика"), "stats"},
        {QStringLiteral("🎯 Задания"), "tasks"},
        {QStringLiteral("🛠 Услуги"), "services"},
    };
    for (const auto& [text, id] : links) {
        KitButton* link = kit::button(text);
        // The lambda runs after the loop and its bindings are gone, so it captures a string of its
        // own.
        const QString target = QString::fromLatin1(id);
        connect(link, &QAbstractButton::clicked, this, [this, target] { leave_to(target); });
        body->addWidget(link);
    }

    body->addWidget(caption(QStringLiteral("Подсказки")));
    add_button(body, kit::button_secondary(QStringLiteral("💡 Показать подсказки снова")),
               &SettingsScreen::reset_hints);
    add_button(body, kit::button_secondary(QStringLiteral("📖 Пройти обучение заново")),
               &SettingsScreen::replay_onboarding);

    body->addWidget(caption(QStringLiteral("Данные")));
    add_button(body, kit::button(QStringLiteral("💾 Сохранить игру")), &SettingsScreen::save_by_hand);
    add_button(body, kit::button_danger(QStringLiteral("🗑 Сбросить прогресс")), &SettingsScreen::reset_progress);

    version_ = kit::muted(version_line(), 13);
    version_->setObjectName(QStringLiteral("VersionLine"));
    version_->setAlignment(Qt::AlignCenter);
    version_->setWordWrap(true);
    body->addWidget(version_);
    return panel;
}

// Tells whether the save succeeded by listening for saved_successfully while save_game() runs.
// This counts on the signal being emitted before save_game() returns; a save without it is
// reported as false.
bool SettingsScreen::save_now() {
    GameState& game = ctx_.services.game;
    // The load comes before save_game(), so that what gets written is the stored game and not the
    // start-up state.
    if (!game.has_game()) game.ensure_loaded();
    bool saved = false;
    const QMetaObject::Connection watch =
        connect(&ctx_.services.save, &SaveManager::saved_successfully, this, [&saved] { saved = true; });
    ctx_.services.save.save_game();
    // The lambda holds a reference to the local `saved`. Left connected, it would write to a dead
    // variable at the next successful save.
    disconnect(watch);
    return saved;
}

void SettingsScreen::choose_palette(int option) {
    GameState& game = ctx_.services.game;
    game.dark_theme = option == 0;
    game.save_meta();
    save_now();
    // Built again from scratch, so every widget takes the new palette.
    ctx_.router.go("settings");
}

void SettingsScreen::choose_scale(int option) {
    // Keeps a number outside the array, such as the -1 that stands for no option, from being used
    // as an index.
    if (option < 0 || option >= static_cast<int>(INTERFACE_SCALES.size())) return;
    GameState& game = ctx_.services.game;
    game.ui_scale = INTERFACE_SCALES[static_cast<std::size_t>(option)];
    // The window's hook rescales the whole interface at once (and so builds this screen again).
    game.apply_ui_scale();
    game.save_meta();
    save_now();
}

void SettingsScreen::toggle_sound() {
    GameState& game = ctx_.services.game;
    game.sound_enabled = !game.sound_enabled;
    sound_->setText(sound_label(game.sound_enabled));
    game.save_meta();
    save_now();
}

void SettingsScreen::toggle_motion() {
    GameState& game = ctx_.services.game;
    game.reduce_motion = !game.reduce_motion;
    // The kit keeps its own motion setting, so it has to be told as well as the game state.
    kit::set_reduced_motion(game.reduce_motion);
    motion_->setText(motion_label(game.reduce_motion));
    // A click on a checkable button has already flipped its checked state by now. Setting it from
    // the game keeps the two in step even when this method is called without a click.
    motion_->setChecked(game.reduce_motion);
    game.save_meta();
}

void SettingsScreen::reset_hints() {
    // With the set of seen hints empty, opening the screens counts their hints as new again; the
    // save comes before the router call, so the rebuilt screen starts from what was stored.
    ctx_.services.game.hints_seen.clear();
    save_now();
    ctx_.router.go("settings");
}

void SettingsScreen::replay_onboarding() {
    // The flag is cleared and saved before the main menu is opened, so the menu is built with the
    // onboarding already marked as not done.
    ctx_.services.game.onboarding_done = false;
    save_now();
    ctx_.router.go("main_menu");
}

void SettingsScreen::save_by_hand() {
    // Only a save that reached the disk is reported as done.
    if (save_now())
        kit::toast(this, QStringLiteral("Сохранено"), QStringLiteral("success"));
    else
        kit::toast(this, QStringLiteral("Не удалось сохранить игру"), QStringLiteral("error"));
}

void SettingsScreen::reset_progress() {
    // The game in memory is always the one that goes, saved or not.
    const QString body = QStringLiteral("Текущая игра (день %1) будет удалена.").arg(ctx_.services.game.day);
    // Nothing is deleted until the confirmation calls back. The save file goes first, then
    // new_game() replaces the state in memory, and the main menu opens on the fresh game.
    kit::confirm(this, QStringLiteral("Сбросить прогресс?"), body, QStringLiteral("Сбросить"), [this] {
        Services& services = ctx_.services;
        services.save.delete_save();
        services.game.new_game();
        ctx_.router.go("main_menu");
    });
}

// Hides the banner before the router changes the screen, as the back button does.
void SettingsScreen::leave_to(const QString& id) {
    ctx_.services.ads.hide_banner();
    ctx_.router.go(id);
}

}  // namespace bodro
