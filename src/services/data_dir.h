#pragma once
#include <QString>

namespace bodro {

// The per-user data directory (~/.local/share/bodropolis on Linux, moved by XDG_DATA_HOME).
// Tests and the simulator point it elsewhere with set_data_dir.
QString data_dir();
void set_data_dir(const QString& path);
// Full path of a file in the data directory.
QString data_path(const QString& file_name);
// Creates the data directory if needed; false when that fails.
bool ensure_data_dir();

}  // namespace bodro
