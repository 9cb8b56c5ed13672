#pragma once
#include <QString>
#include <QStringList>

namespace bodro {

// What the game was asked to do on its command line.
struct GameOptions {
    bool capture = false;
    bool quit_after_first_frame = false;
    QString first_screen = QStringLiteral("main_menu");
};

// The outcome of reading the command line. It needs no application object and no display, so
// --help, --version and a refusal happen before any window system is touched.
struct CommandLine {
    enum class Action { RUN, EXIT };
    Action action = Action::RUN;
    int exit_code = 0;  // 0 after --help or --version, 2 when refused
    QString output;     // for stdout when the code is 0, for stderr otherwise
    GameOptions options;
};

// args: the arguments after the program's name. Qt's own options (-platform offscreen, ...) are
// let through for QApplication.
CommandLine parse_command_line(const QStringList& args);

QString usage_text();

}  // namespace bodro
