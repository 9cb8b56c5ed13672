#include "ui/app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace bodro {

namespace {
constexpr char RAISE[] = "raise\n";
}

SingleInstance::SingleInstance(const QString& data_dir, QObject* parent)
    : QObject(parent), dir_(data_dir) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    // Closing releases the lock. The file stays: removing it would let a start that opened it a
    // moment ago lock a file nobody else sees.
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

QString SingleInstance::server_name(const QString& data_dir) {
    const QString canonical = QFileInfo(data_dir).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("bodropolis-") + QString::fromLatin1(hash);
}

bool SingleInstance::claim() {
    QDir().mkpath(dir_);
    const QByteArray path = QFile::encodeName(QDir(dir_).filePath(QString::fromLatin1(LOCK_NAME)));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // The directory cannot hold a lock (read-only, full): play rather than refuse to start.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held) return true;
        answered_ = ask_running_to_raise();
        return false;
    }
    lock_fd_ = fd;
    // Who holds it, for a person looking; nothing reads it back, so it is not synced to disk.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), pid.size());
    }
    listen();
    return true;
}

void SingleInstance::listen() {
    server_ = std::make_unique<QLocalServer>();
    const QString name = server_name(dir_);
    // We hold the lock, so a socket of this name is a leftover of a killed game.
    QLocalServer::removeServer(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) return;
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) return;
                if (peer->readLine() == RAISE) emit raise_requested();
                peer->write("ok\n");
                peer->flush();
                peer->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::ask_running_to_raise() const {
    QDeadlineTimer deadline(REPLY_WAIT_MS);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(server_name(dir_));
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    socket.write(RAISE);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    return socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
}

}  // namespace bodro
