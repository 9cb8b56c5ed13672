#include <cstdio>
#include <memory>

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

#include "programs/game/capture_run.h"
#include "services/data_dir.h"
#include "services/platform.h"
#include "services/services.h"
#include "ui/app/app_icon.h"
#include "ui/app/app_window.h"
#include "ui/app/command_line.h"
#include "ui/app/display_check.h"
#include "ui/app/feedback_vibrator.h"
#include "ui/app/font_config_warmup.h"
#include "ui/app/qt_audio_voice.h"
#include "ui/app/quit_saver.h"
#include "ui/app/single_instance.h"
#include "ui/app/window_memory.h"
#include "ui/kit/idle_steps.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/ui_theme.h"
#include "ui/screen_registry.h"

namespace {

// For start-up and memory measurements: quits once the first frame is painted. The quit is
// queued, so the frame is finished and flushed before the loop ends.
class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !armed_) {
            armed_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool armed_ = false;
};

void bring_to_front(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    std::fprintf(stderr, "bodropolis: another start asked for this window\n");
}

// The data directory cannot be held (its lock is no file of ours, or another game took it over):
// this run must not write there. Said on the error output and in the window.
void play_without_saving(bodro::Services& services, QWidget& window, const QString& reason) {
    std::fprintf(stderr, "bodropolis: cannot lock %s (%s); playing without saving\n", qPrintable(bodro::data_dir()),
                 qPrintable(reason));
    const QString body = QStringLiteral("Папку игры %1 нельзя занять: %2. Игра идёт без сохранения.")
                             .arg(bodro::data_dir(), reason);
    services.save.block_writes(reason, body);
    QTimer::singleShot(0, &window, [&window, body] {
        bodro::kit::confirm(&window, QStringLiteral("Игра не сохраняется"), body, QStringLiteral("Понятно"), {});
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Read before any application object exists: --help, --version and a refusal need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const bodro::CommandLine command = bodro::parse_command_line(args);
    if (command.action == bodro::CommandLine::Action::EXIT) {
        std::fputs(command.output.toLocal8Bit().constData(), command.exit_code == 0 ? stdout : stderr);
        return command.exit_code;
    }
    const bodro::GameOptions& options = command.options;
    // Beside the application's own start: its window system, the services, the window.
    bodro::FontConfigWarmup fonts;

    // The screenshot run needs no display: without one it draws offscreen.
    if (options.capture && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const std::unique_ptr<QApplication> application = bodro::open_application(argc, argv);
    // Qt's font database tears fontconfig down with the application: on every way out, the
    // warm-up is over before that.
    const auto fonts_read = qScopeGuard([&fonts] { fonts.wait(); });
    QApplication& app = *application;
    QApplication::setApplicationName(QStringLiteral("bodropolis"));
    QGuiApplication::setDesktopFileName(QStringLiteral("bodropolis"));

    // The screenshot run plays a prepared game and never saves, so it may run beside a game.
    bodro::SingleInstance instance(bodro::data_dir());
    const bodro::SingleInstance::Claim claim =
        options.capture ? bodro::SingleInstance::Claim::NO_LOCK : instance.claim();
    if (claim == bodro::SingleInstance::Claim::ALREADY_RUNNING) {
        std::fprintf(stderr, "bodropolis: already running for %s; %s\n", qPrintable(bodro::data_dir()),
                     instance.running_answered() ? "brought it to the front" : "it did not answer");
        return 0;
    }

    bodro::Platform platform;
    platform.voice = std::make_unique<bodro::QtAudioVoice>();
    platform.vibrator = std::make_unique<bodro::FeedbackVibrator>();
    platform.ad_sdk = nullptr;  // AdManager falls back to its desktop stand-in
    bodro::Services services(std::move(platform));

    bodro::AppWindow window(services, bodro::register_all_screens);
    bodro::QuitSaver quit_saver(services.save, window);
    if (options.capture) {
        // Every picture on the full portrait canvas, whatever the screen.
        window.resize(bodro::AppWindow::CANVAS_WIDTH, bodro::AppWindow::CANVAS_HEIGHT);
        fonts.wait();
        QApplication::setWindowIcon(bodro::app_icon());
        window.show();
        bodro::CaptureRun run(window);
        QObject::connect(&run, &bodro::CaptureRun::finished, &app, [](int code) { QCoreApplication::exit(code); });
        run.start();
        return app.exec();
    }

    QObject::connect(&instance, &bodro::SingleInstance::raise_requested, &window, [&window] { bring_to_front(window); });
    if (claim == bodro::SingleInstance::Claim::PLAY) {
        services.save.guard_with(&instance.lock());
    } else {
        play_without_saving(services, window, instance.lock_error());
    }
    QObject::connect(&instance, &bodro::SingleInstance::lock_lost, &window,
                     [&](const QString& reason) { play_without_saving(services, window, reason); });
    bodro::window_memory::restore(window);
    bodro::window_memory::keep(window);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { bodro::window_memory::remember(window); });

    QuitAfterFirstPaint quitter;
    if (options.quit_after_first_frame) app.installEventFilter(&quitter);
    // The icon is for the task bar, which can wait for the first frame.
    bodro::IdleSteps after_first_frame;
    after_first_frame.add([] { bodro::set_app_icon_in_background(); });
    after_first_frame.start_after_first_paint(&app);
    window.show();
    // The keyboard's from the start, also where no window manager hands it over.
    window.activateWindow();
    fonts.wait();
    window.start(options.first_screen);
    return app.exec();
}
