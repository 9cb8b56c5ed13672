#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bodro {

// Replaces the file at `path` with `bytes`, all or nothing: the bytes go to a new file next to it,
// which is flushed to the disk and only then renamed over the old one. Every step is checked, so a
// full disk or an I/O error leaves the previous file byte for byte. The rename replaces whatever is at
// `path`, a symbolic link included, and never writes through it. Returns the failed step and the
// system's reason ("write: No space left on device"), or an empty string when the file is written.
QString write_file_atomically(const QString& path, const QByteArray& bytes);

// A file read only when it is a regular file of at most `max_bytes`. Opening never blocks.
struct FileRead {
    enum Status {
        OK,
        MISSING,
        // Not one of our files: a FIFO, a device, a directory, a socket, or larger than any we write.
        NOT_OURS,
        // The system refused it for now (no permission, an I/O error): the file may be fine.
        FAILED,
    };
    Status status = MISSING;
    QByteArray bytes;
    QString error;  // why it was not read
};
FileRead read_regular_file(const QString& path, qint64 max_bytes);

// The system's text for an error number ("No space left on device").
QString system_error(int error);

// Our files hold at most a few megabytes; anything larger is not one of them.
constexpr qint64 MAX_DATA_FILE_BYTES = 16LL * 1024 * 1024;

// Removes what an interrupted write_file_atomically of one of `names` left in `dir` (regular files
// named "<name>.tmp-XXXXXX"). Only for a directory no other writer uses at the same time.
void remove_stale_temporaries(const QString& dir, const QStringList& names);

}  // namespace bodro
