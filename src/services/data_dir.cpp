/*
 * Resolves where the game's files live: a directory set at run time wins, otherwise bodropolis
 * under the platform's generic data location. Setting an empty path brings that default back.
 */
#include "services/data_dir.h"

#include <QDir>
#include <QStandardPaths>

namespace bodro {

namespace {
QString& override_dir() {
    static QString dir;
    return dir;
}
}  // namespace

QString data_dir() {
    if (!override_dir().isEmpty()) return override_dir();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/bodropolis";
}

void set_data_dir(const QString& path) { override_dir() = path; }

QString data_path(const QString& file_name) { return QDir(data_dir()).filePath(file_name); }

bool ensure_data_dir() { return QDir().mkpath(data_dir()); }

}  // namespace bodro
