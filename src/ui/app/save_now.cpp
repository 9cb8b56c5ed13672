#include "ui/app/save_now.h"

#include "services/services.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

void save_now(Services& services, QWidget* screen) {
    SaveManager& saver = services.save;
    // Only a save that reached the disk is reported as done.
    bool saved = false;
    const auto link = QObject::connect(&saver, &SaveManager::saved_successfully, screen, [&saved] { saved = true; });
    saver.save_game();
    QObject::disconnect(link);
    screen_toast(screen, ScreenToastStyle::MAP,
                 saved ? QStringLiteral("Сохранено") : QStringLiteral("Не удалось сохранить"));
}

}  // namespace bodro
