// Test helper: the game's window with its quit saver, as the game builds them, on whatever screen
// Qt is given (the tests use offscreen). Opens the map (a new game when DATA_DIR holds none),
// pauses the game and sets the first machine's price to PRICE, then prints "ready" and waits for
// a signal or a command line on stdin:
//   close     closes the window, as its close button does
//   suspend   the system suspends the application (what a phone does before it kills it);
//             prints "suspended" once that is handled
//   inactive  the application stops being the active one (a Linux phone's shell sending it to the
//             background), prints "inactive"
//   minimise  the window is minimised, prints "minimised"
//   price P   sets the price again, prints "priced"
//   play      lets the game run, prints "playing"
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QSocketNotifier>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/quit_saver.h"
#include "ui/screen_registry.h"

using namespace bodro;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR PRICE\n", argv[0]);
        return 2;
    }
    set_data_dir(QString::fromLocal8Bit(argv[1]));
    Services services;
    AppWindow window(services, register_all_screens);
    QuitSaver quit_saver(services.save, window);
    window.resize(AppWindow::CANVAS_WIDTH, AppWindow::CANVAS_HEIGHT);
    window.show();
    window.start(QStringLiteral("city_map"));

    GameState& game = services.game;
    auto set_price = [&](double price) { services.economy.set_price(game.machines.front()->id, price); };
    game.pause_ticks(true);
    set_price(std::atof(argv[2]));
    std::printf("ready\n");
    std::fflush(stdout);

    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char line[128];
        if (!std::fgets(line, sizeof line, stdin)) {
            commands.setEnabled(false);
            return;
        }
        const QByteArray command = QByteArray(line).trimmed();
        if (command == "close") {
            window.close();
        } else if (command == "suspend") {
            emit app.applicationStateChanged(Qt::ApplicationSuspended);
            std::printf("suspended\n");
        } else if (command == "inactive") {
            emit app.applicationStateChanged(Qt::ApplicationInactive);
            std::printf("inactive\n");
        } else if (command == "minimise") {
            window.showMinimized();
            QCoreApplication::processEvents();
            std::printf("minimised\n");
        } else if (command == "play") {
            game.pause_ticks(false);
            std::printf("playing\n");
        } else if (command.startsWith("price ")) {
            set_price(command.mid(6).toDouble());
            std::printf("priced\n");
        }
        std::fflush(stdout);
    });
    return app.exec();
}
