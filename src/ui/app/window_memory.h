#pragma once
#include <QSettings>

class QWidget;

namespace bodro {

// The window's size, place, maximised and fullscreen state between runs. They live in the user's
// settings (QSettings: $XDG_CONFIG_HOME/bodropolis/bodropolis.conf), not with the saved game:
// they belong to this desktop, not to the game.
namespace window_memory {

// The game's settings, read afresh (the config directory is looked up each time).
QSettings settings();
QString settings_file();

// Puts the window back as it was left; false when nothing is remembered (the window keeps the
// size it has). Call it before the window is shown.
bool restore(QWidget& window);
void remember(const QWidget& window);

// Remembers the window a moment after each move, resize or change of state, so that a game that
// is killed or crashes still comes back where it was.
inline constexpr int SETTLE_MS = 500;
void keep(QWidget& window);

}  // namespace window_memory

}  // namespace bodro
