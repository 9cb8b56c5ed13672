// A fresh session's first visit to the map, as the player makes it, in the game's own window (at
// the bench's window size) with a saved game of 100 machines:
//   map_session            the main menu's first frame, then the event loop runs as it does for the
//                          player until the intro splash has played out (it swallows every press
//                          while it is up, so no one can press sooner), then "Продолжить": prints
//                          the time from the press to the end of the map's first painted frame (the
//                          first frame of the screen's fade that shows anything), and whether the
//                          city picture had loaded by then; on stderr also the longest gap between
//                          the splash's frames, which whatever the game does meanwhile must keep
//                          short;
//   map_session --await-warmup   the same, pressed only once the map's warm-up is through too: for a
//                          profiler, under which the splash's seconds are too few for it;
//   map_session --zoom     the same, then the map zoomed from fitted to the top zoom in the zoom
//                          button's steps, each step drawn and its sharp close-up awaited; the
//                          caller reads the process's peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QDeadlineTimer>
#include <QGraphicsOpacityEffect>
#include <QTemporaryDir>
#include <QWindow>

#include "bench_geometry.h"
#include "paint_counter.h"
#include "saved_game.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "ui/kit/kit_widgets.h"
#include "ui/app/app_window.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/city_refiner.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_view.h"
#include "ui/map/map_warmup.h"
#include "ui/screen_registry.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/main_menu.h"

namespace {

using namespace bodro;
using bench::PaintCounter;

// The longest time between two paints of a widget, from its first paint on.
struct FrameGaps : QObject {
    std::chrono::steady_clock::time_point last{};
    double longest_ms = 0.0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        const auto now = std::chrono::steady_clock::now();
        if (paints++ > 0) longest_ms = std::max(longest_ms, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        return false;
    }
};

// Runs the event loop until the menu's splash is gone; the longest gap between its frames.
double play_splash(MainMenu& menu) {
    IntroSplash* splash = menu.splash();
    if (!splash) return 0.0;
    FrameGaps gaps;
    splash->installEventFilter(&gaps);
    const QDeadlineTimer deadline(static_cast<int>(IntroSplash::DURATION * 1000) + 5000);
    while (menu.splash() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return gaps.longest_ms;
}

// Kept out of line so that a profiler can pick out the measured part.
[[gnu::noinline]] CityMapScreen* press_continue(AppWindow& window, MainMenu& menu) {
    menu.continue_tile()->click();
    return qobject_cast<CityMapScreen*>(window.router().current());
}

// The fade's first frame that shows anything; false when the map view got no paint.
[[gnu::noinline]] bool paint_first_frame(AppWindow& window, CityMapScreen& map) {
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(map.graphicsEffect())) fade->setOpacity(16.0 / 180.0);
    PaintCounter counter;
    map.map_view()->installEventFilter(&counter);
    window.repaint();
    map.map_view()->removeEventFilter(&counter);
    return counter.paints > 0;
}

void process_for(int ms) {
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The zoom button's steps from fitted to the top, each close-up awaited.
void zoom_to_top(MapView& view) {
    CityPicture::instance().wait();
    process_for(MapView::FADE_IN_MS + 100);
    view.camera().fit();
    while (view.zoom() < view.camera().max_zoom() - 1e-9) {
        view.camera().zoom_in();
        view.repaint();
        const QDeadlineTimer deadline(30000);
        while (view.refiner().busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view.repaint();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool zoom = argc > 1 && std::strcmp(argv[1], "--zoom") == 0;
    const bool await_warmup = argc > 1 && std::strcmp(argv[1], "--await-warmup") == 0;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    set_data_dir(dir.path());
    Services services;
    bench::saved_game_with_100_machines(services);

    AppWindow window(services, register_all_screens);
    window.resize(bench::window_size());
    window.show();
    window.start(QStringLiteral("main_menu"));
    const QDeadlineTimer exposed(5000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.repaint();  // the menu's first frame
    auto* menu = qobject_cast<MainMenu*>(window.router().current());
    if (!menu) {
        std::fprintf(stderr, "map_session: no main menu\n");
        return 1;
    }
    const double splash_gap = play_splash(*menu);
    if (menu->splash()) {
        std::fprintf(stderr, "map_session: the splash did not finish\n");
        return 1;
    }
    if (!menu->continue_tile()->isEnabled()) {
        std::fprintf(stderr, "map_session: no \"Продолжить\" on the menu\n");
        return 1;
    }

    const MapWarmup* warmup = window.findChild<MapWarmup*>();
    const QDeadlineTimer warmup_deadline(60000);
    while (await_warmup && warmup && !warmup->done() && !warmup_deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const bool warmed = warmup && warmup->done();
    const bool picture_ready = CityPicture::instance().ready() != nullptr;
    const auto start = std::chrono::steady_clock::now();
    CityMapScreen* map = press_continue(window, *menu);
    if (!map) return 1;
    const auto built = std::chrono::steady_clock::now();
    if (!paint_first_frame(window, *map)) {
        std::fprintf(stderr, "map_session: the map was not painted\n");
        return 1;
    }
    const auto painted = std::chrono::steady_clock::now();
    const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::printf("continue_to_map_ms %.2f\n", ms(start, painted));
    std::fprintf(stderr, "map_session: built in %.2f ms, painted in %.2f ms; the picture was %s and the warm-up %s when pressed\n",
                 ms(start, built), ms(built, painted), picture_ready ? "ready" : "still loading", warmed ? "done" : "not done");
    std::fprintf(stderr, "map_session: the splash's longest gap between frames %.2f ms\n", splash_gap);

    if (zoom) zoom_to_top(*map->map_view());
    return 0;
}
