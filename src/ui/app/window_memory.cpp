#include "ui/app/window_memory.h"

#include <QEvent>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace bodro::window_memory {

namespace {

const QString GEOMETRY_KEY = QStringLiteral("window/geometry");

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

QString settings_file() { return settings().fileName(); }

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("bodropolis"),
                     QStringLiteral("bodropolis"));
}

bool restore(QWidget& window) {
    const QByteArray saved = settings().value(GEOMETRY_KEY).toByteArray();
    // restoreGeometry brings back the maximised and fullscreen states too, and moves a window
    // left on a screen that is gone onto one that is there.
    return !saved.isEmpty() && window.restoreGeometry(saved);
}

void remember(const QWidget& window) {
    QSettings s = settings();
    const QByteArray geometry = window.saveGeometry();
    // Writing syncs the file to disk, which a busy disk makes slow; a window left as it was
    // brought back costs nothing at quit.
    if (s.value(GEOMETRY_KEY).toByteArray() == geometry) return;
    s.setValue(GEOMETRY_KEY, geometry);
    s.sync();
}

void keep(QWidget& window) { new Keeper(window); }

}  // namespace bodro::window_memory
