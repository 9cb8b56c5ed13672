#include "ui/app/quit_saver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "services/save_manager.h"

namespace bodro {

namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe: a signal handler may do almost nothing, so it only writes the signal's number
// here and the event loop does the saving.
int signal_pipe[2] = {-1, -1};

extern "C" void on_quit_signal(int number) {
    const int saved_errno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t ignored = ::write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

}  // namespace

QuitSaver::QuitSaver(SaveManager& save, QWidget& window, QObject* parent) : QObject(parent), save_(save) {
    window.installEventFilter(this);

    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Wayland and X11 report only Active and Inactive: a Linux phone's shell that sends the
        // game to the background shows as Inactive, so that counts as going away too.
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) save_.save_game();
        });
    }

    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSaver::on_signal);
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    // A second signal while the save runs ends the process the usual way.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int number : QUIT_SIGNALS) sigaction(number, &action, nullptr);
}

QuitSaver::~QuitSaver() {
    if (!notifier_) return;
    for (int number : QUIT_SIGNALS) std::signal(number, SIG_DFL);
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
}

bool QuitSaver::eventFilter(QObject* watched, QEvent* event) {
    // Closed, hidden or minimised: the last moments a shell may give before it ends the app.
    const QEvent::Type type = event->type();
    const bool minimised = type == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized();
    if (type == QEvent::Close || type == QEvent::Hide || minimised) save_.save_game();
    return QObject::eventFilter(watched, event);
}

void QuitSaver::on_signal() {
    char bytes[16];
    while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
    }
    save_.save_game();
    QCoreApplication::quit();
}

}  // namespace bodro
