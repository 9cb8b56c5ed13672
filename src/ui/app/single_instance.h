#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "services/data_lock.h"

class QSocketNotifier;

namespace bodro {

// One game per data directory (DataLock): the first start holds the directory's lock and listens
// on a local socket; a second start finds the lock taken, asks the first to come to the front and
// ends. The socket lives in $XDG_RUNTIME_DIR, which only its user may enter (else in the data
// directory), and each side checks that the other runs as the same user, so nobody else can take
// the call or make it. It is a plain Unix socket watched by the event loop, so the game needs no
// network module.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // How long a second start waits for the running game, which may still be starting up.
    static constexpr int REPLY_WAIT_MS = 1000;
    // How often the running game makes sure its lock is still the directory's (the directory may
    // be deleted while it runs).
    static constexpr int KEEP_INTERVAL_MS = 1000;

    enum class Claim {
        PLAY,             // this process holds the directory
        ALREADY_RUNNING,  // another game does; it was asked to come to the front
        NO_LOCK           // the lock cannot be taken (lock_error()): play without writing
    };

    explicit SingleInstance(const QString& data_dir, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // After ALREADY_RUNNING: whether the running game answered the call to the front.
    bool running_answered() const { return answered_; }
    QString lock_error() const { return lock_.error(); }
    DataLock& lock() { return lock_; }

    // Where the socket of a data directory lives.
    static QByteArray socket_path(const QString& data_dir);

signals:
    // A second start asked for the window.
    void raise_requested();
    // The directory was taken over by another game while this one ran (see DataLock::keep).
    void lock_lost(const QString& reason);

private:
    bool ask_running_to_raise() const;
    void listen();
    void stop_listening();
    void accept_callers();
    void keep_lock();

    QString dir_;
    DataLock lock_;
    QTimer keeper_;
    int server_fd_ = -1;
    QByteArray listening_path_;
    QSocketNotifier* incoming_ = nullptr;
    bool answered_ = false;
};

}  // namespace bodro
