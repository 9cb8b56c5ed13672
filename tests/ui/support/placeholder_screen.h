#pragma once
#include <QString>

#include "ui/app/screen.h"

namespace bodro {

// A plain stand-in screen (its title and a way back to the main menu), so that a test can
// build one real screen and let every switch away from it land somewhere cheap.
class PlaceholderScreen : public Screen {
    Q_OBJECT

public:
    PlaceholderScreen(AppContext& ctx, const QString& id, QWidget* parent = nullptr);
    // The title shown for a screen id.
    static QString title_for(const QString& id);
};

}  // namespace bodro
