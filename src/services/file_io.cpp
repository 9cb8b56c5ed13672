#include "services/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bodro {

QString system_error(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

namespace {

QString step_error(const char* step, int error) {
    return QString::fromLatin1(step) + QStringLiteral(": ") + system_error(error);
}

// The six characters mkostemp puts in place of XXXXXX.
bool is_temporary_suffix(const QString& suffix) {
    if (suffix.size() != 6) return false;
    for (const QChar c : suffix)
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) return false;
    return true;
}

// Writes every byte, going on after a partial write; false with errno set on a failure.
bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

int sync_fd(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

// The rename is made lasting by syncing the directory; where that is not allowed (some file
// systems refuse fsync on a directory) the new file is in place all the same.
void sync_directory(const QByteArray& dir) {
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    sync_fd(fd);
    ::close(fd);
}

}  // namespace

QString write_file_atomically(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return step_error("create", errno);

    auto fail = [&temp](const char* step, int error, int open_fd) {
        if (open_fd >= 0) ::close(open_fd);
        ::unlink(temp.constData());
        return step_error(step, error);
    };
    // mkostemp makes the file private; ours are ordinary user files.
    ::fchmod(fd, 0644);
    if (!write_all(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()))) return fail("write", errno, fd);
    if (sync_fd(fd) != 0) return fail("fsync", errno, fd);
    if (::close(fd) != 0) return fail("close", errno, -1);
    if (::rename(temp.constData(), target.constData()) != 0) return fail("rename", errno, -1);
    sync_directory(QFile::encodeName(QFileInfo(path).absolutePath()));
    return {};
}

FileRead read_regular_file(const QString& path, qint64 max_bytes) {
    FileRead out;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        out.error = system_error(error);
        // A directory or a socket at the name is no file of ours; anything else may pass.
        out.status = error == ENOENT ? FileRead::MISSING
                     : error == EISDIR || error == ENXIO || error == ENODEV ? FileRead::NOT_OURS
                                                                             : FileRead::FAILED;
        return out;
    }
    out.status = FileRead::FAILED;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        out.error = system_error(errno);
    } else if (!S_ISREG(info.st_mode)) {
        out.status = FileRead::NOT_OURS;
        out.error = QStringLiteral("not a regular file");
    } else if (info.st_size > max_bytes) {
        out.status = FileRead::NOT_OURS;
        out.error = QStringLiteral("larger than %1 bytes").arg(max_bytes);
    } else {
        // Read to the end, but never past the limit, even if the file grows meanwhile.
        out.bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
        qint64 got = 0;
        while (got < out.bytes.size()) {
            const ssize_t n = ::read(fd, out.bytes.data() + got, static_cast<std::size_t>(out.bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.error = system_error(errno);
                break;
            }
            if (n == 0) break;
            got += n;
            if (got == out.bytes.size() && got <= max_bytes) out.bytes.resize(std::min<qint64>(got * 2, max_bytes + 1));
        }
        if (out.error.isEmpty() && got > max_bytes) {
            out.status = FileRead::NOT_OURS;
            out.error = QStringLiteral("larger than %1 bytes").arg(max_bytes);
        }
        if (out.error.isEmpty()) {
            out.bytes.resize(static_cast<qsizetype>(got));
            out.status = FileRead::OK;
        } else {
            out.bytes.clear();
        }
    }
    ::close(fd);
    return out;
}

void remove_stale_temporaries(const QString& dir, const QStringList& names) {
    const QDir folder(dir);
    for (const QString& name : names) {
        const QString prefix = name + QStringLiteral(".tmp-");
        const QStringList entries = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& entry : entries) {
            if (!is_temporary_suffix(entry.mid(prefix.size()))) continue;
            const QByteArray path = QFile::encodeName(folder.filePath(entry));
            struct stat info {};
            // A link or anything else of that name is not one of our temporaries.
            if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.constData());
        }
    }
}

}  // namespace bodro
