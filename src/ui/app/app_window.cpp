/*
 * Builds the game's window and ties its content scale to its size. The constructor registers the
 * screens, sizes the window, sets the scale and connects the settings hook, the resize timer and
 * the frame loop; start() then opens the first screen. Resizes and changes of ui_scale both end in
 * update_scale(), and the screen is rebuilt only when that reports a change. Each frame advances
 * the game clock first and the current screen second.
 */
#include "ui/app/app_window.h"

#include <cmath>

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "services/services.h"
#include "ui/app/interface_scale.h"
#include "ui/app/key_bindings.h"
#include "ui/app/memory_trim.h"
#include "ui/app/screen.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {
constexpr double SCREEN_FRACTION = 0.9;

}  // namespace

AppWindow::AppWindow(Services& services, const ScreenRegistration& register_screens, QWidget* parent)
    : QWidget(parent), services_(services), frames_(this), clock_(services.game, frames_, this), router_(this, this), ctx_{services, router_, frames_} {
    setWindowTitle(QStringLiteral("Бодрополис"));
    kit::install_accessibility();
    // ctx_ is declared after router_ and refers to it, so the router can only be given the context
    // here, once both exist.
    router_.set_context(&ctx_);
    register_screens(router_);

    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(screen ? fitted_size(screen->availableGeometry().size()) : QSize(CANVAS_WIDTH, CANVAS_HEIGHT));
    // A player whose desktop asks for larger text gets it from the first start on.
    if (services_.game.first_start) services_.game.ui_scale = desktop_starting_scale();
    update_scale();

    // The settings screen changes ui_scale and applies it through this hook.
    services_.game.ui_scale_hook = [this](double) {
        if (update_scale()) router_.rebuild();
    };

    resize_debounce_.setSingleShot(true);
    resize_debounce_.setInterval(RESIZE_DEBOUNCE_MS);
    connect(&resize_debounce_, &QTimer::timeout, this, [this] {
        // A size that keeps the scale (a taller portrait window) just relayouts.
        if (update_scale()) router_.rebuild();
    });
    connect(&frames_, &FrameLoop::frame, this, &AppWindow::on_frame);
    // Said on the screen the player is left on: changing a setting may rebuild or leave the screen.
    connect(&services_.game, &GameState::settings_not_saved, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (Screen* screen = router_.current())
                kit::toast(screen, QStringLiteral("Не удалось сохранить настройки"), QStringLiteral("error"));
        });
    });
    new KeyBindings(*this, ctx_);
    new MemoryTrim(router_, this);
}

AppWindow::~AppWindow() {
    frames_.stop();
    // The hook holds this window's pointer but lives in the services; left in place, a later call
    // would reach a destroyed window.
    services_.game.ui_scale_hook = nullptr;
}

void AppWindow::start(const QString& first_screen) {
    update_scale();
    router_.go(first_screen);
    router_.start_preparations(first_screen);
    frames_.start();
}

// The tighter side decides: a 1280 x 720 window gives min(1.78, 0.5625), so 0.5625 at ui_scale 1.
// A side below one pixel counts as one, which keeps that minimum above zero.
double AppWindow::content_scale_for(QSize window, double ui_scale) {
    const double across = static_cast<double>(std::max(window.width(), 1)) / CANVAS_WIDTH;
    const double down = static_cast<double>(std::max(window.height(), 1)) / CANVAS_HEIGHT;
    return std::min(across, down) * ui_scale;
}

// Height leads at first: 1920 x 1080 gives 546 x 972. If that is too wide, width leads: 400 x 1000
// gives 360 x 640.
QSize AppWindow::fitted_size(const QSize& available) {
    int height = static_cast<int>(available.height() * SCREEN_FRACTION);
    int width = height * 9 / 16;
    const int max_width = static_cast<int>(available.width() * SCREEN_FRACTION);
    if (width > max_width) {
        width = max_width;
        height = width * 16 / 9;
    }
    return {std::max(width, 90), std::max(height, 160)};
}

bool AppWindow::update_scale() {
    const double scale = content_scale_for(size(), services_.game.ui_scale);
    // Rounding differences do not count as a change, which spares a rebuild.
    if (std::abs(scale - UiTheme::content_scale()) < 1e-9) return false;
    UiTheme::set_content_scale(scale);
    return true;
}

void AppWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Restarts a running timer, so a drag's stream of resizes rescales once, after the last of
    // them.
    resize_debounce_.start();
}

void AppWindow::on_frame(double elapsed_seconds) {
    clock_.advance(elapsed_seconds, frames_.planned_gap());
    if (Screen* screen = router_.current()) screen->frame(elapsed_seconds);
}

}  // namespace bodro
