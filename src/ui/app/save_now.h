#pragma once

class QWidget;

namespace bodro {

class Services;

// Saves the game now and says on `screen` whether the save reached the disk ("Сохранено" or
// "Не удалось сохранить"): Ctrl+S and the map's "💾 Сохранить".
void save_now(Services& services, QWidget* screen);

}  // namespace bodro
