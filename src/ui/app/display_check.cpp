/*
 * Watches Qt's messages while QApplication is being made. open_application() installs
 * hold_or_refuse() for just that step and then puts the previous handler back. Ordinary messages
 * collect in held_messages(); a fatal one prints the line from what_is_missing() and ends the
 * process.
 */
#include "ui/app/display_check.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QStringList>

namespace bodro {

namespace {

QStringList& held_messages() {
    static QStringList messages;
    return messages;
}

// The order matters: a platform set in QT_QPA_PLATFORM is named before the displays are looked at,
// and WAYLAND_DISPLAY is named over DISPLAY when both are set.
QString what_is_missing() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) return QStringLiteral("the window system \"%1\" cannot be used").arg(QString::fromLocal8Bit(platform));
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty()) return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return QStringLiteral("the display %1 cannot be opened")
        .arg(QString::fromLocal8Bit(wayland.isEmpty() ? x11 : wayland));
}

void hold_or_refuse(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "bodropolis: cannot open a window: %s\n", qPrintable(what_is_missing()));
        // Must not return: Qt aborts once the handler of a fatal message does. _Exit also skips
        // static destructors and atexit handlers.
        std::_Exit(1);
    }
    held_messages() << qFormatLogMessage(type, context, message);
}

}  // namespace

std::unique_ptr<QApplication> open_application(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(hold_or_refuse);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString& line : std::exchange(held_messages(), {})) std::fprintf(stderr, "%s\n", qPrintable(line));
    return app;
}

}  // namespace bodro
