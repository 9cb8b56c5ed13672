#pragma once
#include <QString>

#include "ui/app/screen.h"

namespace bodro {

// Stands in for a screen that is not built yet: its title and a way back to the main menu.
class PlaceholderScreen : public Screen {
    Q_OBJECT

public:
    PlaceholderScreen(AppContext& ctx, const QString& id, QWidget* parent = nullptr);
    // The title shown for a screen id.
    static QString title_for(const QString& id);
};

}  // namespace bodro
