#pragma once
#include <QString>

#include "core/game_records.h"
#include "ui/app/screen.h"

class QLabel;
class QVBoxLayout;

namespace bodro {

// Today's three daily tasks with their progress and money reward, following the game while shown.
// It changes nothing; the game state advances the tasks while the game runs.
class TasksScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;

    TasksScreen(AppContext& ctx, QWidget* parent = nullptr);

    QVBoxLayout* list() const { return list_; }

private:
    void fill();
    void add_row(const DailyTask& task);

    QLabel* day_ = nullptr;
    QVBoxLayout* list_ = nullptr;
};

}  // namespace bodro
