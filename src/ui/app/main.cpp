#include <cstring>
#include <memory>

#include <QApplication>
#include <QTimer>

#include "capture/capture_run.h"
#include "services/platform.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/qt_audio_voice.h"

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

}  // namespace

int main(int argc, char** argv) {
    bool capture = false;
    bool quit_after_first_frame = false;
    const char* first_screen = "main_menu";
    constexpr const char FIRST_SCREEN[] = "--first-screen=";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--capture") == 0) capture = true;
        else if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) quit_after_first_frame = true;
        else if (std::strncmp(argv[i], FIRST_SCREEN, sizeof FIRST_SCREEN - 1) == 0)
            first_screen = argv[i] + sizeof FIRST_SCREEN - 1;
    }

    // The screenshot run needs no display: without one it draws offscreen.
    if (capture && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bodropolis"));

    bodro::Platform platform;
    platform.voice = std::make_unique<bodro::QtAudioVoice>();
    platform.vibrator = std::make_unique<bodro::NullVibrator>();
    platform.ad_sdk = nullptr;  // AdManager falls back to its desktop stand-in
    bodro::Services services(std::move(platform));

    bodro::AppWindow window(services);
    if (capture) {
        // Every picture on the full portrait canvas, whatever the screen.
        window.resize(bodro::AppWindow::CANVAS_WIDTH, bodro::AppWindow::CANVAS_HEIGHT);
        window.show();
        bodro::CaptureRun run(window);
        QObject::connect(&run, &bodro::CaptureRun::finished, &app, [](int code) { QCoreApplication::exit(code); });
        run.start();
        return app.exec();
    }

    QuitAfterFirstPaint quitter;
    if (quit_after_first_frame) app.installEventFilter(&quitter);
    window.show();
    window.start(QString::fromUtf8(first_screen));
    return app.exec();
}
