#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace bodro {

// One game per data directory: two copies would play over one save.json and each day end would
// overwrite the other's game. The first start holds a lock file in the data directory and listens
// on a local socket named after that directory; a second start finds the lock, asks the first to
// come to the front and ends. The lock is the kernel's (flock), so it goes with the process that
// held it: a game that was killed leaves a file that the next start simply locks again.
// The socket is a plain Unix one watched by the event loop, so the game needs no network module.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr const char* LOCK_NAME = "bodropolis.lock";
    // How long a second start waits for the running game, which may still be starting up (it takes
    // the lock a moment before it listens, and answers only once its event loop runs).
    static constexpr int REPLY_WAIT_MS = 8000;

    explicit SingleInstance(const QString& data_dir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the directory; false when another game does, after
    // asking it to come to the front.
    bool claim();
    // After a refused claim: whether the running game answered the call to the front.
    bool running_answered() const { return answered_; }

    // The local socket's name for a data directory.
    static QString server_name(const QString& data_dir);
    // Where that socket lives: the temporary directory.
    static QByteArray socket_path(const QString& data_dir);

signals:
    // A second start asked for the window.
    void raise_requested();

private:
    bool ask_running_to_raise() const;
    void listen();
    void accept_callers();

    QString dir_;
    int lock_fd_ = -1;
    int server_fd_ = -1;
    QByteArray listening_path_;
    QSocketNotifier* incoming_ = nullptr;
    bool answered_ = false;
};

}  // namespace bodro
