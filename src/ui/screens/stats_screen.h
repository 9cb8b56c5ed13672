#pragma once
#include <QLabel>
#include <QList>

#include "ui/app/screen.h"

namespace bodro {

class ProfitGraph;

// Six figures of the company and the daily profit chart, following the game while shown.
class StatsScreen : public Screen {
    Q_OBJECT

public:
    StatsScreen(AppContext& ctx, QWidget* parent = nullptr);

    // The value labels of the six figure cards, in their order.
    const QList<QLabel*>& figures() const { return figures_; }
    ProfitGraph* graph() const { return graph_; }

private:
    void show_figures();

    QList<QLabel*> figures_;
    ProfitGraph* graph_ = nullptr;
};

}  // namespace bodro
