#include "programs/game/capture_run.h"

#include <cstdint>
#include <cstdio>

#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QTimer>

#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/png_file.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/screen_registry.h"
#include "ui/screens/bank_screen.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"

namespace bodro {

namespace {

// How long to wait for the shown screen's next paint before taking the picture anyway.
constexpr int PAINT_TIMEOUT_MS = 500;
constexpr std::uint64_t CAPTURE_SEED = 7;
// The entrance fade lasts a fifth of a second; a screen still fading after this many frames is
// taken as it is.
constexpr int FADE_FRAMES_MAX = 120;

// The bank on its loan tab.
void loans_tab(Screen& screen) {
    if (auto* bank = qobject_cast<BankScreen*>(&screen); bank && bank->tab_buttons().size() > 2)
        bank->tab_buttons()[2]->click();
}

// The research tree dragged so that its first column shows whole, or on to its last columns.
std::function<void(Screen&)> tree_dragged(bool to_the_end) {
    return [to_the_end](Screen& screen) {
        auto* research = qobject_cast<ResearchScreen*>(&screen);
        if (!research) return;
        research->view()->move_tree({90, 60});
        if (to_the_end) research->view()->move_tree({-560, 0});
    };
}

// The offscreen platform warns of every top-level window it cannot size by hints; the run lays
// each screen into one, so the log would fill with the same line. Everything else passes on.
QtMessageHandler g_next_handler = nullptr;

void quiet_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    if (g_next_handler) g_next_handler(type, context, message);
}

// The blank screen the run starts on; each shot screen is laid over it.
class CaptureTool : public Screen {
public:
    CaptureTool(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
        setObjectName(CaptureRun::TOOL_ID);
        UiTheme::make(ctx_.services.game);
        kit::install_theme(this);
        kit::gradient_bg()->setParent(this);
    }
};

// Runs `next` once, right after `watched` has been painted (or after a timeout).
class PaintWaiter : public QObject {
public:
    PaintWaiter(QWidget* watched, std::function<void()> next) : QObject(watched), next_(std::move(next)) {
        watched->installEventFilter(this);
        QTimer::singleShot(PAINT_TIMEOUT_MS, this, [this] { fire(); });
        watched->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The paint of the whole tree finishes before the event loop runs again.
        if (event->type() == QEvent::Paint && watched == parent())
            QTimer::singleShot(0, this, [this] { fire(); });
        return false;
    }

private:
    void fire() {
        if (!next_) return;
        auto next = std::move(next_);
        next_ = nullptr;
        deleteLater();
        next();
    }

    std::function<void()> next_;
};

}  // namespace

const QString CaptureRun::TOOL_ID = QStringLiteral("capture");

const std::vector<CaptureRun::Shot>& CaptureRun::shots() {
    static const std::vector<Shot> list = {
        {"main_menu", "01_menu"},         {"city_map", "02_map"},   {"points_market", "03_points"},
        {"research", "04_research"},      {"bank", "05_bank"},      {"services", "06_services"},
        {"tasks", "07_tasks"},            {"achievements", "08_achievements"},
        {"settings", "09_settings"},
        {"bank", "10_bank_dark", true},
        {"bank", "11_bank_loans_dark", true, loans_tab},
        {"bank", "12_bank_loans", false, loans_tab},
        {"research", "13_research_dark", true},
        {"research", "14_research_dragged", false, tree_dragged(false)},
        {"research", "15_research_last_columns_dark", true, tree_dragged(true)},
        {"services", "16_services_dark", true},
    };
    return list;
}

CaptureRun::CaptureRun(AppWindow& window, QObject* parent) : QObject(parent), window_(window) {
    // Once per process: a second run must not chain the filter to itself.
    static const bool quiet = [] {
        g_next_handler = qInstallMessageHandler(quiet_handler);
        return true;
    }();
    (void)quiet;
    window_.router().register_screen(TOOL_ID, [](AppContext& ctx, QWidget* host) -> Screen* {
        return new CaptureTool(ctx, host);
    });
    // Connected after the window's own handler, so the shown screen sees the clock already advanced.
    connect(&window_.frames(), &FrameLoop::frame, this, &CaptureRun::on_frame);
}

QString CaptureRun::shots_dir() { return QDir(data_dir()).filePath(QStringLiteral("shots")); }

void CaptureRun::prepare_game(Services& services) {
    services.ads.set_capture(true);
    // A day end during the run would otherwise write the prepared game over the player's save.
    services.save.set_enabled(false);

    // The same tasks, weather and events on every run, so two runs draw the same pictures.
    shared_rng().seed(CAPTURE_SEED);

    GameState& game = services.game;
    game.new_game();
    // After the new game, so its starting money followed the difficulty held before.
    game.difficulty = 1;
    game.dark_theme = false;
    // In memory only: the settings file keeps the player's own.
    game.onboarding_done = true;
    for (const char* id : {"menu", "map", "points", "research", "bank", "services", "tasks", "employees",
                           "competitors"})
        game.hints_seen.insert(id);

    game.day = 7;
    game.add_money(68000.0, MoneyCategory::OTHER);
    for (const char* id : {"p1", "p2", "p5"}) {
        if (!services.economy.buy_point(id)) std::fprintf(stderr, "[SHOT] could not buy %s\n", id);
    }
    game.deposit = 15000.0;
    game.deposit_history = {{5, 15000.0}};
    game.loan = 50000.0;
    game.loan_history = {{6, 60000.0}, {7, -10000.0}};
    if (!game.daily_tasks.empty()) game.daily_tasks.front().progress = 30.0;
    for (const MachinePtr& machine : game.machines) machine->total_served = 120;
}

void CaptureRun::start() {
    prepare_game(window_.context().services);
    UiTheme::make(window_.context().services.game);
    window_.start(TOOL_ID);
    // The run counts frames to wait for fades and pictures: it needs them all.
    window_.frames().request(this, 0.0);
    after_frame([this] { shoot(0); });
}

void CaptureRun::after_frame(std::function<void()> next) {
    connect(&window_.frames(), &FrameLoop::frame, this, [next = std::move(next)](double) { next(); },
            Qt::SingleShotConnection);
}

void CaptureRun::on_frame(double elapsed_seconds) {
    if (Screen* screen = shown_.data()) screen->frame(elapsed_seconds);
}

void CaptureRun::shoot(std::size_t index) {
    if (index >= shots().size()) {
        finish();
        return;
    }
    const Shot& shot = shots()[index];

    // Built by the game's own factories, over a router of our own whose host is the window: the
    // window's router keeps the tool as its screen, so no screen switch happens.
    GameState& game = window_.context().services.game;
    game.dark_theme = shot.dark;
    Router builder(&window_);
    builder.set_context(&window_.context());
    register_all_screens(builder);
    builder.go(shot.screen);
    Screen* screen = builder.current();
    if (!screen) {
        std::fprintf(stderr, "[SHOT] the screen %s could not be built\n", qPrintable(shot.screen));
        failed_ = true;
        after_frame([this, index] { shoot(index + 1); });
        return;
    }
    // Out of the window's layout, which belongs to its router: laid over the whole window instead.
    if (window_.layout()) window_.layout()->removeWidget(screen);
    screen->setGeometry(window_.rect());
    screen->raise();
    screen->show();
    if (shot.arrange) shot.arrange(*screen);
    shown_ = screen;

    after_frame([this, index] {
        QTimer::singleShot(settle_ms_, this, [this, index] {
            wait_faded([this, index] { wait_drawn([this, index] { take(index); }); }, FADE_FRAMES_MAX);
        });
    });
}

void CaptureRun::wait_faded(std::function<void()> next, int frames_left) {
    // The fade's effect is taken off the screen when it ends.
    Screen* screen = shown_.data();
    if (!screen || !screen->graphicsEffect() || frames_left <= 0) {
        after_frame(std::move(next));
        return;
    }
    after_frame([this, next = std::move(next), frames_left] { wait_faded(next, frames_left - 1); });
}

void CaptureRun::wait_drawn(std::function<void()> next) {
    if (Screen* screen = shown_.data()) {
        new PaintWaiter(screen, std::move(next));
    } else {
        next();
    }
}

void CaptureRun::take(std::size_t index) {
    const Shot& shot = shots()[index];
    const QImage image = window_.grab().toImage();

    const QString dir = shots_dir();
    const QString path = QDir(dir).filePath(shot.file + QStringLiteral(".png"));
    bool saved = false;
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "[SHOT] cannot create %s\n", qPrintable(dir));
    } else {
        // A failed write keeps the old picture.
        const QString error = write_png(path, image);
        saved = error.isEmpty();
        if (!saved) std::fprintf(stderr, "[SHOT] cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    }
    if (saved) {
        std::printf("[SHOT] ready %s active=%s\n", qPrintable(shot.file), qPrintable(shot.file));
        std::fflush(stdout);
        emit shot_ready(shot.file);
    } else {
        failed_ = true;
    }

    if (Screen* screen = shown_.data()) {
        screen->hide();
        screen->deleteLater();
    }
    shown_.clear();
    after_frame([this, index] { shoot(index + 1); });
}

void CaptureRun::finish() {
    std::printf("[SHOT] ALL DONE\n");
    std::fflush(stdout);
    emit finished(failed_ ? 1 : 0);
}

}  // namespace bodro
