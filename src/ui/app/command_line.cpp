/*
 * Turns the program's arguments into either options to run with or a text and exit code to end on.
 * parse_command_line() walks the list once: the game's own options fill GameOptions, Qt's are
 * stepped over, and the first bad argument returns a refusal at once. A request for help or the
 * version is kept until the walk ends, so a mistake later in the line still wins over it.
 */
#include "ui/app/command_line.h"

#include <optional>

#include "version.h"
#include "ui/app/router.h"

namespace bodro {

namespace {

// Qt's own options that QApplication reads (with one dash or two), and whether each takes a value.
struct QtOption {
    const char* name;
    bool takes_value;
};
// takes_value steers the parser: with false for an option that has a value, the value given apart
// would be refused as an unknown option; with true for a plain switch, the next argument would be
// skipped unchecked.
constexpr QtOption QT_OPTIONS[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},  {"qwindowtitle", true},  {"style", true},
    {"stylesheet", true}, {"display", true},            {"geometry", true},      {"name", true},
    {"title", true},      {"reverse", false},           {"nograb", false},       {"dograb", false},
    {"sync", false},      {"widgetcount", false},
};

// Reduces the argument to its bare name: "--style=fusion" loses one dash, then the other, then
// everything from the equals sign, and "style" is looked up. Returns nullptr for text without a
// leading dash or a name not in the table.
const QtOption* qt_option(const QString& arg) {
    QString name = arg;
    if (name.startsWith(QLatin1String("--"))) name.remove(0, 1);
    if (!name.startsWith(QLatin1Char('-'))) return nullptr;
    name.remove(0, 1);
    name = name.section(QLatin1Char('='), 0, 0);
    for (const QtOption& o : QT_OPTIONS)
        if (name == QLatin1String(o.name)) return &o;
    return nullptr;
}

CommandLine refuse(const QString& why) {
    CommandLine c;
    c.action = CommandLine::Action::EXIT;
    c.exit_code = 2;
    c.output = QStringLiteral("bodropolis: %1\nTry 'bodropolis --help'.\n").arg(why);
    return c;
}

CommandLine finish(const QString& text) {
    CommandLine c;
    c.action = CommandLine::Action::EXIT;
    c.output = text;
    return c;
}

}  // namespace

QString usage_text() {
    return QStringLiteral(
               "usage: bodropolis [--first-screen=ID] [--capture] [--quit-after-first-frame]\n"
               "       bodropolis --help | --version\n"
               "\n"
               "Бодрополис, a coffee-machine tycoon.\n"
               "\n"
               "  --first-screen=ID         open the screen ID first (default main_menu); one of:\n"
               "                            %1\n"
               "  --capture                 draw the game's screenshots into the data directory's\n"
               "                            shots/ folder and exit (needs no display)\n"
               "  --quit-after-first-frame  exit once the first frame is drawn (start-up measures)\n"
               "  --help                    print this text and exit\n"
               "  --version                 print the version and exit\n"
               "\n"
               "Qt's own options (-platform NAME, ...) are passed on to Qt.\n")
        .arg(Router::SCREEN_IDS.join(QStringLiteral(", ")));
}

CommandLine parse_command_line(const QStringList& args) {
    CommandLine result;
    GameOptions& o = result.options;
    static const QString FIRST_SCREEN = QStringLiteral("--first-screen");
    // Answered once the whole line is known to be good: "--version extra" is refused.
    std::optional<CommandLine> answer;
    // The index also moves inside the body, past a value given as its own argument: "-platform
    // offscreen" uses up two arguments, "-platform=offscreen" one.
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // The first of the two requests wins: "--help --version" prints the help.
            if (!answer) answer = finish(usage_text());
        } else if (arg == QLatin1String("--version")) {
            if (!answer) answer = finish(QStringLiteral("bodropolis " BODRO_VERSION "\n"));
        } else if (arg == QLatin1String("--capture")) {
            o.capture = true;
        } else if (arg == QLatin1String("--quit-after-first-frame")) {
            o.quit_after_first_frame = true;
        } else if (arg == FIRST_SCREEN || arg.startsWith(FIRST_SCREEN + QLatin1Char('='))) {
            QString id;
            if (arg == FIRST_SCREEN) {
                if (i + 1 >= args.size()) return refuse(QStringLiteral("--first-screen needs a screen id"));
                // Takes the next argument whatever it looks like, so "--first-screen --help" is
                // checked as a screen called "--help".
                id = args[++i];
            } else {
                id = arg.mid(FIRST_SCREEN.size() + 1);
            }
            if (!Router::SCREEN_IDS.contains(id))
                return refuse(QStringLiteral("no screen is called \"%1\"; the screens are: %2")
                                  .arg(id, Router::SCREEN_IDS.join(QStringLiteral(", "))));
            // When the option is repeated, the last screen counts.
            o.first_screen = id;
        } else if (const QtOption* qt = qt_option(arg)) {
            // Its value, when given apart, belongs to it.
            if (qt->takes_value && !arg.contains(QLatin1Char('='))) ++i;
        } else {
            return refuse(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    // An answer discards the options gathered so far; result still carries the default action,
    // RUN.
    return answer ? *answer : result;
}

}  // namespace bodro
