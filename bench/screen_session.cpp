// A long session in one process, in the game's own window (at the bench's window size) with a
// saved game of 100 machines: every screen of the game visited in turn, 200 rounds
// (BENCH_SESSION_ROUNDS for a quicker run), while 100 game days pass at ×4. The game clock is
// driven as the frame loop drives it, a frame of 1/60 s at a time, as many frames a visit as spread
// the days evenly over the visits, with the event loop running between frames (the paints, the
// pool's pictures, the deletion of the screen left). The frames come as fast as the machine makes
// them, so a session of 3000 visits takes a minute or two rather than the 400 s the days would take.
// Prints the resident memory once every screen has been visited once and at the end, and the peak:
//   session_rss_first_round_mb VALUE
//   session_rss_end_mb VALUE
//   session_peak_mb VALUE
// and on stderr the days played and how long it took.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "bench_geometry.h"
#include "paint_counter.h"
#include "core/econ.h"
#include "saved_game.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/screen_registry.h"

namespace {

using namespace bodro;

constexpr int DEFAULT_ROUNDS = 200;
constexpr int DAYS = 100;
constexpr double SPEED = 4.0;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
// Before each reading the event loop runs this long, as when the player rests on a screen: work a
// visit started (a picture on the pool, a deferred deletion, a save on its worker, the game's own
// hand-back of freed memory half a second after a screen change) is done, and both readings see
// the same.
constexpr int SETTLE_MS = 1000;
constexpr int PAINT_WAIT_MS = 2000;

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB.
double status_mb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1.0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1.0;
}

void process_for(int ms) {
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int rounds_asked() {
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("BENCH_SESSION_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : DEFAULT_ROUNDS;
}

// Visits the screens in turn, a visit lasting `frames_per_visit` frames of the running game; a
// frame while the clock is paused (an advert at a day end) does not count.
class Session : public QObject {
public:
    Session(AppWindow& window, int rounds, int frames_per_visit)
        : window_(window), rounds_(rounds), frames_per_visit_(frames_per_visit) {
        connect(&ticks_, &QTimer::timeout, this, &Session::tick);
    }

    void start() {
        visit(0);
        ticks_.start(0);
    }

    double first_round_mb = -1.0;
    // Visits whose screen was not painted within PAINT_WAIT_MS.
    int unpainted = 0;

private:
    void visit(qsizetype screen) {
        screen_ = screen;
        window_.router().go(Router::SCREEN_IDS[screen]);
        shown_paints_.watch(window_.router().current());
        paint_deadline_.setRemainingTime(PAINT_WAIT_MS);
    }

    void tick() {
        // The player sees each screen: its frames begin once it has been drawn.
        if (shown_paints_.paints == 0) {
            if (!paint_deadline_.hasExpired()) return;
            ++unpainted;
            shown_paints_.paints = 1;
        }
        const bool paused = window_.context().services.game.is_paused();
        emit window_.frames().frame(FRAME_SECONDS);
        if (!paused) ++frames_;
        if (frames_ < frames_per_visit_) return;
        frames_ = 0;
        if (screen_ + 1 < Router::SCREEN_IDS.size()) {
            visit(screen_ + 1);
            return;
        }
        ++round_;
        if (round_ == 1) {
            ticks_.stop();
            process_for(SETTLE_MS);
            first_round_mb = status_mb("VmRSS");
            ticks_.start(0);
        }
        if (round_ == rounds_) {
            ticks_.stop();
            QCoreApplication::quit();
            return;
        }
        visit(0);
    }

    AppWindow& window_;
    const int rounds_;
    const int frames_per_visit_;
    QTimer ticks_;
    int frames_ = 0;
    bench::TreePaintCounter shown_paints_;
    QDeadlineTimer paint_deadline_;
    qsizetype screen_ = 0;
    int round_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    set_data_dir(dir.path());
    Services services;
    bench::saved_game_with_100_machines(services);
    GameState& game = services.game;
    game.onboarding_done = true;
    for (const char* id : {"menu", "map", "points", "research", "bank", "services", "tasks", "employees", "competitors"})
        game.hints_seen.insert(id);
    game.game_speed = SPEED;

    AppWindow window(services, register_all_screens);
    window.resize(bench::window_size());
    window.show();
    const QDeadlineTimer exposed(5000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.start(QStringLiteral("main_menu"));
    // The session sends the frames itself, a fixed step each.
    window.frames().stop();

    const int rounds = rounds_asked();
    const auto visits = static_cast<double>(rounds) * static_cast<double>(Router::SCREEN_IDS.size());
    const int frames_per_visit =
        static_cast<int>(std::ceil(DAYS * Econ::DAY_SECONDS / SPEED / FRAME_SECONDS / visits));
    const int first_day = game.day;
    const auto start = std::chrono::steady_clock::now();
    bench::PaintCounter paints;  // every widget's, to show that the visits were drawn
    app.installEventFilter(&paints);
    Session session(window, rounds, frames_per_visit);
    QTimer::singleShot(0, &session, [&session] { session.start(); });
    app.exec();
    process_for(SETTLE_MS);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("session_rss_first_round_mb %.1f\n", session.first_round_mb);
    std::printf("session_rss_end_mb %.1f\n", status_mb("VmRSS"));
    std::printf("session_peak_mb %.1f\n", status_mb("VmHWM"));
    std::fprintf(stderr,
                 "screen_session: %d rounds of %lld screens, %d frames a visit, %d game days at x%.0f, %.0f widget "
                 "paints a visit (%d visits not drawn), %lld screens alive at the end, in %.1f s\n",
                 rounds, static_cast<long long>(Router::SCREEN_IDS.size()), frames_per_visit, game.day - first_day,
                 SPEED, paints.paints / visits, session.unpainted,
                 static_cast<long long>(window.findChildren<Screen*>().size()), seconds);
    return 0;
}
