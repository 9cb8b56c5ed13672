#pragma once
#include <functional>

#include <QSize>
#include <QTimer>
#include <QWidget>

#include "ui/app/app_context.h"
#include "ui/app/frame_loop.h"
#include "ui/app/game_clock.h"
#include "ui/app/router.h"

namespace bodro {

class Services;

// The one window, drawn for a portrait phone: hosts the shown screen, runs the frame loop and keeps
// the content scale in step with the window's size and GameState::ui_scale.
class AppWindow : public QWidget {
    Q_OBJECT

public:
    // The logical canvas every size of the interface is drawn on.
    static constexpr int CANVAS_WIDTH = 720;
    static constexpr int CANVAS_HEIGHT = 1280;
    static constexpr int RESIZE_DEBOUNCE_MS = 60;

    // Registers the screens the window can show; the program passes register_all_screens.
    using ScreenRegistration = std::function<void(Router&)>;

    AppWindow(Services& services, const ScreenRegistration& register_screens, QWidget* parent = nullptr);
    ~AppWindow() override;

    // Shows the first screen, starts the frame loop and the other screens' preparations.
    void start(const QString& first_screen = QStringLiteral("main_menu"));

    // The canvas fitted into the window, min(width / 720, height / 1280), x ui_scale: a 9:16 or
    // taller window follows its width, a wider one (landscape) its height.
    static double content_scale_for(QSize window, double ui_scale);
    // 9:16, fitted to 90 % of the available height (and width) of the screen.
    static QSize fitted_size(const QSize& available);

    Router& router() { return router_; }
    FrameLoop& frames() { return frames_; }
    AppContext& context() { return ctx_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sets the content scale from the current size; true when it changed.
    bool update_scale();
    void on_frame(double elapsed_seconds);

    Services& services_;
    FrameLoop frames_;
    GameClock clock_;
    Router router_;
    AppContext ctx_;
    QTimer resize_debounce_;
};

}  // namespace bodro
