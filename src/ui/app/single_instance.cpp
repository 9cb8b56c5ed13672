#include "ui/app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <QCoreApplication>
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

std::optional<sockaddr_un> address_of(const QByteArray& path) {
    sockaddr_un address{};
    if (path.isEmpty() || path.size() >= static_cast<int>(sizeof(address.sun_path))) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return address;
}

// One connected second start: reads its line, answers and hangs up.
class Caller : public QObject {
public:
    Caller(int fd, std::function<void()> on_raise, QObject* parent)
        : QObject(parent), fd_(fd), on_raise_(std::move(on_raise)), readable_(fd, QSocketNotifier::Read) {
        connect(&readable_, &QSocketNotifier::activated, this, &Caller::read);
    }
    ~Caller() override {
        readable_.setEnabled(false);
        ::close(fd_);
    }

private:
    void read() {
        char chunk[MAX_LINE];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <= 0) return done();
        line_.append(chunk, static_cast<qsizetype>(got));
        const qsizetype end = line_.indexOf('\n');
        if (end < 0) {
            if (line_.size() > MAX_LINE) done();
            return;
        }
        if (line_.left(end + 1) == RAISE) on_raise_();
        [[maybe_unused]] const ssize_t sent = ::send(fd_, OK, sizeof OK - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        done();
    }
    void done() {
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
    : QObject(parent), dir_(data_dir) {}

SingleInstance::~SingleInstance() {
    if (server_fd_ >= 0) {
        delete incoming_;
        ::close(server_fd_);
        ::unlink(listening_path_.constData());
    }
    // Closing releases the lock. The file stays: removing it would let a start that opened it a
    // moment ago lock a file nobody else sees.
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

QString SingleInstance::server_name(const QString& data_dir) {
    const QString canonical = QFileInfo(data_dir).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("bodropolis-") + QString::fromLatin1(hash);
}

QByteArray SingleInstance::socket_path(const QString& data_dir) {
    return QFile::encodeName(QDir(QDir::tempPath()).filePath(server_name(data_dir)));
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
    const QByteArray path = socket_path(dir_);
    const std::optional<sockaddr_un> address = address_of(path);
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
    server_fd_ = fd;
    listening_path_ = path;
    incoming_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &SingleInstance::accept_callers);
}

void SingleInstance::accept_callers() {
    while (true) {
        const int peer = ::accept4(server_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) return;
        new Caller(peer, [this] { emit raise_requested(); }, this);
    }
}

bool SingleInstance::ask_running_to_raise() const {
    const std::optional<sockaddr_un> address = address_of(socket_path(dir_));
    if (!address) return false;
    QDeadlineTimer deadline(REPLY_WAIT_MS);
    int fd = -1;
    while (true) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) break;
        ::close(fd);
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    bool answered = false;
    if (::send(fd, RAISE, sizeof RAISE - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof RAISE - 1)) {
        pollfd reply{fd, POLLIN, 0};
        const int wait = static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
        char answer[8];
        answered = ::poll(&reply, 1, wait) > 0 && ::recv(fd, answer, sizeof answer, 0) > 0;
    }
    ::close(fd);
    return answered;
}

}  // namespace bodro
