#include "services/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <QDir>
#include <QFile>

#include "services/file_io.h"

namespace bodro {

namespace {

// The files a killed writer may have left half written.
const QStringList WRITTEN_FILES = {QStringLiteral("save.json"), QStringLiteral("meta.json")};

}  // namespace

DataLock::DataLock(QString dir) : dir_(std::move(dir)) {}

DataLock::~DataLock() { release(); }

QString DataLock::path() const { return QDir(dir_).filePath(QString::fromLatin1(FILE_NAME)); }

// Closing releases the lock. The file stays: removing it would let a start that opened it a moment
// ago lock a file nobody else sees.
void DataLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DataLock::State DataLock::open_and_lock() {
    if (!QDir().mkpath(dir_)) {
        error_ = QStringLiteral("cannot create %1").arg(dir_);
        return State::FAILED;
    }
    const QByteArray name = QFile::encodeName(path());
    // O_NOFOLLOW: a link at the name is refused, never followed to whatever it points at;
    // O_NONBLOCK: a FIFO there does not hang the start.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        error_ = QStringLiteral("%1: %2").arg(path(), error == ELOOP ? QStringLiteral("is a symbolic link")
                                                                      : system_error(error));
        return State::FAILED;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error_ = QStringLiteral("%1: not a regular file").arg(path());
        return State::FAILED;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            error_ = QStringLiteral("another game holds %1").arg(path());
            return State::BUSY;
        }
        error_ = QStringLiteral("%1: %2").arg(path(), system_error(error));
        return State::FAILED;
    }
    fd_ = fd;
    error_.clear();
    // Who holds it, for a person looking; nothing reads it back, so it is not synced to disk.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
    }
    // Nobody else writes here now, so any temporary is a leftover of an interrupted write.
    remove_stale_temporaries(dir_, WRITTEN_FILES);
    return State::HELD;
}

DataLock::State DataLock::take() {
    release();
    return open_and_lock();
}

bool DataLock::keep() {
    taken_afresh_ = false;
    if (fd_ < 0) return false;
    struct stat ours {};
    struct stat at_name {};
    const bool same = ::fstat(fd_, &ours) == 0 && ::lstat(QFile::encodeName(path()).constData(), &at_name) == 0 &&
                      ours.st_dev == at_name.st_dev && ours.st_ino == at_name.st_ino;
    if (same) return true;
    // Ours is no longer the file others would lock: hold the one at the name instead.
    release();
    if (open_and_lock() != State::HELD) {
        error_ = QStringLiteral("the data directory was replaced and %1").arg(error_);
        return false;
    }
    taken_afresh_ = true;
    return true;
}

}  // namespace bodro
