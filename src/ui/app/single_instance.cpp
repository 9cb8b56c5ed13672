/*
 * Makes one process the owner of a data directory and lets later starts reach it. claim() takes
 * the lock; the holder then opens a Unix socket and starts a timer that rechecks the lock, while a
 * later start connects to the same path, sends one line and waits for a reply. Both sides get the
 * path from socket_path(), so it must come out the same in both processes. The holder works from
 * event loop callbacks and gives each accepted connection a Caller that deletes itself; the later
 * start simply blocks for its answer.
 */
#include "ui/app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

namespace bodro {

namespace {
constexpr char RAISE[] = "raise\n";
constexpr char OK[] = "ok\n";
// A caller sends one short line; more than this is not one of ours.
constexpr int MAX_LINE = 64;

// Empty when the path does not fit. The >= keeps one byte of sun_path free, and since the struct
// starts zeroed, that byte ends the string.
std::optional<sockaddr_un> address_of(const QByteArray& path) {
    sockaddr_un address{};
    if (path.isEmpty() || path.size() >= static_cast<int>(sizeof(address.sun_path))) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return address;
}

// The other end of a connected socket runs as this user.
bool peer_is_this_user(int fd) {
    // The kernel supplies these credentials, not the peer's own message; a failed query counts as
    // a stranger.
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// $XDG_RUNTIME_DIR when it is this user's own directory that nobody else may enter.
QString private_runtime_dir() {
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (dir.isEmpty() || ::stat(dir.constData(), &info) != 0) return {};
    // The mask tests the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050 and
    // is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) return {};
    return QFile::decodeName(dir);
}

// One connected second start: reads its line, answers and hangs up.
class Caller : public QObject {
public:
    // Takes ownership of fd, which the destructor closes.
    Caller(int fd, std::function<void()> on_raise, QObject* parent)
        : QObject(parent), fd_(fd), on_raise_(std::move(on_raise)), readable_(fd, QSocketNotifier::Read) {
        connect(&readable_, &QSocketNotifier::activated, this, &Caller::read);
    }
    ~Caller() override {
        // The notifier must let go of the descriptor before it is closed, or the event loop would
        // watch a number that may soon belong to something else.
        readable_.setEnabled(false);
        ::close(fd_);
    }

private:
    void read() {
        char chunk[MAX_LINE];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        // Nothing to read yet: the notifier will call again. A result of 0 below means the caller
        // hung up.
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <= 0) return done();
        line_.append(chunk, static_cast<qsizetype>(got));
        const qsizetype end = line_.indexOf('\n');
        if (end < 0) {
            // An unfinished line of exactly 64 bytes may still grow; at 65 the connection is
            // dropped, so a caller cannot make line_ grow without end.
            if (line_.size() > MAX_LINE) done();
            return;
        }
        if (line_.left(end + 1) == RAISE) on_raise_();
        // The length leaves out the terminating zero. Without MSG_NOSIGNAL, a caller that has
        // already hung up would end the game with SIGPIPE.
        [[maybe_unused]] const ssize_t sent = ::send(fd_, OK, sizeof OK - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        done();
    }
    void done() {
        // This runs inside the notifier's own signal, so the object may only be deleted later;
        // disabling the notifier prevents another read before then.
        readable_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    std::function<void()> on_raise_;
    QSocketNotifier readable_;
    QByteArray line_;
};

}  // namespace

SingleInstance::SingleInstance(const QString& data_dir, QObject* parent)
    : QObject(parent), dir_(data_dir), lock_(data_dir) {
    keeper_.setInterval(KEEP_INTERVAL_MS);
    connect(&keeper_, &QTimer::timeout, this, &SingleInstance::keep_lock);
}

// The body runs before the members are destroyed, so the socket goes while lock_ still exists.
SingleInstance::~SingleInstance() { stop_listening(); }

QByteArray SingleInstance::socket_path(const QString& data_dir) {
    const QString canonical = QFileInfo(data_dir).absoluteFilePath();
    // Sixteen hex digits keep the name at 27 characters however long the data directory's path is,
    // which matters because sun_path is small. In /run/user/1000 the whole path takes 42 bytes.
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString runtime = private_runtime_dir();
    const QString dir = runtime.isEmpty() ? data_dir : runtime;
    return QFile::encodeName(QDir(dir).filePath(QStringLiteral("bodropolis-") + QString::fromLatin1(hash)));
}

SingleInstance::Claim SingleInstance::claim() {
    // Only HELD opens the socket and starts the timer; after FAILED there is neither, so later
    // starts cannot reach this process.
    switch (lock_.take()) {
        case DataLock::State::HELD:
            listen();
            keeper_.start();
            return Claim::PLAY;
        case DataLock::State::BUSY:
            answered_ = ask_running_to_raise();
            return Claim::ALREADY_RUNNING;
        case DataLock::State::FAILED:
            break;
    }
    return Claim::NO_LOCK;
}

void SingleInstance::keep_lock() {
    if (lock_.keep()) {
        // The directory was deleted and the lock made anew: so may the socket have been.
        if (lock_.taken_afresh()) listen();
        return;
    }
    // Stopped before the signal goes out, so the loss is reported once and not at every tick.
    keeper_.stop();
    stop_listening();
    emit lock_lost(lock_.error());
}

void SingleInstance::stop_listening() {
    // A no-op when nothing is open, so listen() and the destructor can call it freely.
    if (server_fd_ < 0) return;
    delete incoming_;
    incoming_ = nullptr;
    ::close(server_fd_);
    server_fd_ = -1;
    ::unlink(listening_path_.constData());
}

void SingleInstance::listen() {
    stop_listening();
    const QByteArray path = socket_path(dir_);
    const std::optional<sockaddr_un> address = address_of(path);
    // A failure here or below is silent: the game plays on without a socket, and a later start
    // gets no answer.
    if (!address) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    // We hold the lock, so a socket of this name is a leftover of a killed game.
    ::unlink(path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    // Only this user may call it to the front.
    ::chmod(path.constData(), S_IRUSR | S_IWUSR);
    // Set only once bind and listen have succeeded, so a server_fd_ of 0 or more means that the
    // path and the notifier belong to a working socket.
    server_fd_ = fd;
    listening_path_ = path;
    incoming_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &SingleInstance::accept_callers);
}

void SingleInstance::accept_callers() {
    while (true) {
        // One activation may stand for several waiting callers. The listening socket is
        // non-blocking, so the loop ends with an error once the queue is empty.
        const int peer = ::accept4(server_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) return;
        if (!peer_is_this_user(peer)) {
            ::close(peer);
            continue;
        }
        new Caller(peer, [this] { emit raise_requested(); }, this);
    }
}

bool SingleInstance::ask_running_to_raise() const {
    const std::optional<sockaddr_un> address = address_of(socket_path(dir_));
    if (!address) return false;
    // One deadline covers both connecting and waiting for the reply.
    QDeadlineTimer deadline(REPLY_WAIT_MS);
    int fd = -1;
    while (true) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        // The running game may hold the lock but not listen yet, so a failed connect is tried
        // again every 50 ms, each time on a new socket, until the deadline passes.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) break;
        ::close(fd);
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    bool answered = false;
    // A listener of another user gets nothing from us.
    if (peer_is_this_user(fd) &&
        ::send(fd, RAISE, sizeof RAISE - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof RAISE - 1)) {
        pollfd reply{fd, POLLIN, 0};
        // At least 1 ms, so a connection made just at the deadline still gets a short wait.
        const int wait = static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
        char answer[8];
        // Any byte counts as an answer; a hang-up without one makes recv return 0 and so counts as
        // none.
        answered = ::poll(&reply, 1, wait) > 0 && ::recv(fd, answer, sizeof answer, 0) > 0;
    }
    ::close(fd);
    return answered;
}

}  // namespace bodro
