#include "ui/app/window_memory.h"

#include <QSettings>
#include <QWidget>

namespace bodro::window_memory {

namespace {
const QString GEOMETRY_KEY = QStringLiteral("window/geometry");
}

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
    s.setValue(GEOMETRY_KEY, window.saveGeometry());
    s.sync();
}

}  // namespace bodro::window_memory
