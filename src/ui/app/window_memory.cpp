#include "ui/app/window_memory.h"

#include <cstdio>

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "services/file_io.h"

namespace bodro::window_memory {

namespace {

// A line of the file: "geometry=" and the bytes in base64. A few hundred bytes in all; anything
// far larger is not ours.
const QByteArray GEOMETRY_KEY = "geometry=";
constexpr qint64 MAX_FILE_BYTES = 64 * 1024;

class Keeper : public QObject {
public:
    explicit Keeper(QWidget& window) : QObject(&window), window_(window) {
        settle_.setSingleShot(true);
        settle_.setInterval(SETTLE_MS);
        connect(&settle_, &QTimer::timeout, this, [this] { remember(window_); });
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                // A drag moves the window many times; it is written once it rests.
                if (window_.isVisible()) settle_.start();
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget& window_;
    QTimer settle_;
};

}  // namespace

QString settings_file() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("bodropolis/bodropolis.conf"));
}

QByteArray stored_geometry() {
    const FileRead file = read_regular_file(settings_file(), MAX_FILE_BYTES);
    if (file.status != FileRead::OK) return {};
    for (const QByteArray& line : file.bytes.split('\n'))
        if (line.startsWith(GEOMETRY_KEY)) return QByteArray::fromBase64(line.mid(GEOMETRY_KEY.size()).trimmed());
    return {};
}

bool restore(QWidget& window) {
    const QByteArray saved = stored_geometry();
    // restoreGeometry brings back the maximised and fullscreen states too, and moves a window
    // left on a screen that is gone onto one that is there.
    return !saved.isEmpty() && window.restoreGeometry(saved);
}

bool remember(const QWidget& window) {
    const QByteArray geometry = window.saveGeometry();
    // Writing syncs the file to disk, which a busy disk makes slow; a window left as it was
    // brought back costs nothing at quit.
    if (stored_geometry() == geometry) return true;
    const QString path = settings_file();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString error = write_file_atomically(path, "[window]\n" + GEOMETRY_KEY + geometry.toBase64() + '\n');
    if (error.isEmpty()) return true;
    std::fprintf(stderr, "bodropolis: cannot remember the window in %s: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

void keep(QWidget& window) { new Keeper(window); }

}  // namespace bodro::window_memory
