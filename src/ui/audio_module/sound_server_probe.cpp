/*
 * Tests for a local sound server by connecting to each candidate socket and closing the connection
 * at once, with nothing sent. The environment decides the candidates; the first that accepts
 * settles the answer, and platforms other than Unix get true without a test.
 */
#include "sound_server_probe.h"

#include <cstring>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace bodro {

namespace {

#ifdef Q_OS_UNIX
bool answers(const QByteArray& path) {
    sockaddr_un address{};
    if (path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A socket file left behind without a listener refuses the connection, so the file's existence
    // alone is not enough.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}
#endif

}  // namespace

bool sound_server_answers() {
#ifdef Q_OS_UNIX
    // Where libpulse looks: the servers PULSE_SERVER lists, else the user's runtime directory, else
    // the system-wide server's.
    QList<QByteArray> sockets;
    if (const QByteArray servers = qgetenv("PULSE_SERVER"); !servers.isEmpty()) {
        for (const QByteArray& server : servers.split(' ')) {
            if (server.isEmpty()) continue;
            // One such entry settles the whole list, even when unix: entries stand before it.
            if (!server.startsWith("unix:")) return true;  // a network server: Qt tries it
            sockets << server.mid(5);
        }
    } else {
        // PULSE_RUNTIME_PATH wins over XDG_RUNTIME_DIR; /run/user/1000 in the latter gives
        // /run/user/1000/pulse/native. With neither set the user's socket cannot be named, hence
        // true.
        if (const QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH"); !runtime.isEmpty()) sockets << runtime + "/native";
        else if (const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR"); !xdg.isEmpty()) sockets << xdg + "/pulse/native";
        else return true;
        sockets << "/run/pulse/native";
    }
    for (const QByteArray& socket : sockets)
        if (answers(socket)) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace bodro
