#pragma once
#include <QByteArray>
#include <QString>

namespace bodro {

// Replaces the file at `path` with `bytes`, all or nothing: the bytes go to a new file next to it,
// which is flushed to the disk and only then renamed over the old one. Every step is checked, so a
// full disk or an I/O error leaves the previous file byte for byte. Returns the reason of a failure
// (the system's text, e.g. "No space left on device"), or an empty string when the file is written.
QString write_file_atomically(const QString& path, const QByteArray& bytes);

// A file read only when it is a regular file of at most `max_bytes`: a FIFO, a device, a directory
// or a file larger than any we write counts as unreadable. Opening never blocks.
struct FileRead {
    enum Status { OK, MISSING, UNREADABLE };
    Status status = MISSING;
    QByteArray bytes;
    QString error;  // why it is unreadable
};
FileRead read_regular_file(const QString& path, qint64 max_bytes);

// Our files hold at most a few megabytes; anything larger is not one of them.
constexpr qint64 MAX_DATA_FILE_BYTES = 16LL * 1024 * 1024;

}  // namespace bodro
