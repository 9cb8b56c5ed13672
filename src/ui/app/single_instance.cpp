#include "ui/app/single_instance.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace bodro {

namespace {
constexpr char RAISE[] = "raise\n";
}

SingleInstance::SingleInstance(const QString& data_dir, QObject* parent)
    : QObject(parent), dir_(data_dir), lock_(QDir(data_dir).filePath(QString::fromLatin1(LOCK_NAME))) {
    // A lock is stale only when its process is gone, never because a long game has held it for a
    // long time.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    lock_.unlock();
}

QString SingleInstance::server_name(const QString& data_dir) {
    const QString canonical = QFileInfo(data_dir).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("bodropolis-") + QString::fromLatin1(hash);
}

bool SingleInstance::claim() {
    QDir().mkpath(dir_);
    // tryLock removes a lock whose process no longer runs and takes it.
    if (lock_.tryLock(0)) {
        listen();
        return true;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        // The directory cannot hold a lock (read-only, full): play rather than refuse to start.
        return true;
    }
    answered_ = ask_running_to_raise();
    return false;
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
