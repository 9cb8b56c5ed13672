#pragma once
#include <QByteArray>
#include <QString>

class QWidget;

namespace bodro {

// The window's size, place, maximised and fullscreen state between runs. They live in the user's
// configuration ($XDG_CONFIG_HOME/bodropolis/bodropolis.conf), not with the saved game: they belong
// to this desktop, not to the game. The file is read and written like the game's own files: only a
// small regular file is read, never blocking, and it is replaced as a whole, a link at its name
// included, so no other file can be changed through it.
namespace window_memory {

QString settings_file();
// The geometry stored in the file (QWidget::saveGeometry's bytes), empty when there is none.
QByteArray stored_geometry();

// Puts the window back as it was left; false when nothing is remembered (the window keeps the
// size it has). Call it before the window is shown.
bool restore(QWidget& window);
// False when the file could not be written (then said on the error output).
bool remember(const QWidget& window);

// Remembers the window a moment after each move, resize or change of state, so that a game that
// is killed or crashes still comes back where it was.
inline constexpr int SETTLE_MS = 500;
void keep(QWidget& window);

}  // namespace window_memory

}  // namespace bodro
