#include <cstring>
#include <iostream>
#include <memory>

#include <QApplication>

#include "services/platform.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/qt_audio_voice.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--capture") == 0) {
            std::cout << "The screenshot capture run is not built yet; nothing to do." << std::endl;
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bodropolis"));

    bodro::Platform platform;
    platform.voice = std::make_unique<bodro::QtAudioVoice>();
    platform.vibrator = std::make_unique<bodro::NullVibrator>();
    platform.ad_sdk = nullptr;  // AdManager falls back to its desktop stand-in
    bodro::Services services(std::move(platform));

    bodro::AppWindow window(services);
    window.show();
    window.start("main_menu");
    return app.exec();
}
