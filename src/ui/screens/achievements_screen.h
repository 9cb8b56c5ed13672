#pragma once
#include "ui/app/screen.h"

class QVBoxLayout;

namespace bodro {

// Every achievement with whether it has been granted, and how many are, in the stored game when
// none is in memory yet. It listens to nothing.
class AchievementsScreen : public Screen {
    Q_OBJECT

public:
    AchievementsScreen(AppContext& ctx, QWidget* parent = nullptr);

    QVBoxLayout* list() const { return list_; }

private:
    QVBoxLayout* list_ = nullptr;
};

}  // namespace bodro
