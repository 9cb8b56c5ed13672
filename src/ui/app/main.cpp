#include <cstring>
#include <memory>

#include <QApplication>

#include "capture/capture_run.h"
#include "services/platform.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/qt_audio_voice.h"

int main(int argc, char** argv) {
    bool capture = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--capture") == 0) capture = true;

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

    window.show();
    window.start("main_menu");
    return app.exec();
}
