#pragma once
#include <QString>

#include "ui/app/screen.h"

class QVBoxLayout;

namespace bodro {

// Today's three daily tasks with their progress and money reward. A snapshot: it listens to
// nothing and changes nothing; the game state advances the tasks while the game runs.
class TasksScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;

    TasksScreen(AppContext& ctx, QWidget* parent = nullptr);

    QVBoxLayout* list() const { return list_; }

private:
    QVBoxLayout* list_ = nullptr;
};

}  // namespace bodro
