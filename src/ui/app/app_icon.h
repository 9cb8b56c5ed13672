#pragma once
#include <QIcon>
#include <QImage>

namespace bodro {

// The game's application icon: a coffee cup with steam over a map pin's warm disc, drawn from
// fixed shapes only, so the same Qt draws the same pixels every time.
QImage paint_icon(int size = 256);

// The window's icon: the drawing at the sizes a task bar asks for.
QIcon app_icon();

// Sets app_icon() as the application's window icon once a worker has painted it. Painted on the
// interface thread, its larger sizes' fills would be handed to the thread pool and waited for
// while the first frames of the game are due.
void set_app_icon_in_background();

}  // namespace bodro
