#pragma once
#include <vector>

#include <QColor>

#include "core/game_records.h"
#include "ui/kit/kit_chart.h"

namespace bodro {

// The statistics' bar chart of the daily profit: the last 40 finished days, oldest at the left,
// every bar standing on the zero line (a loss is a red bar as tall as a gain of the same size),
// scaled by every stored day, with the value axis and the day numbers.
class ProfitGraph : public KitChart {
    Q_OBJECT

public:
    static constexpr int SLOTS = 40;
    static constexpr double MIN_HEIGHT = 220.0;
    static const QColor GAIN, LOSS, BACKDROP;

    explicit ProfitGraph(std::vector<PnlEntry> history, QWidget* parent = nullptr);

    // Read whenever the chart is drawn or asked for its bars.
    std::vector<PnlEntry> history;

    std::vector<Bar> bars(const QSizeF& size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Hands the history to the chart when it changed since the last time.
    void take_history();
    std::vector<PnlEntry> taken_;
};

}  // namespace bodro
