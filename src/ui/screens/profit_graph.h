#pragma once
#include <vector>

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "core/game_records.h"

namespace bodro {

// The statistics' bar chart of the daily profit: the last 40 finished days, oldest at the left,
// every bar standing on one baseline (a loss is a red bar as tall as a gain of the same size).
class ProfitGraph : public QWidget {
    Q_OBJECT

public:
    static constexpr int SLOTS = 40;
    static constexpr double MIN_HEIGHT = 220.0;
    static constexpr double BASELINE = 20.0;    // space under the bars
    static constexpr double HEADROOM = 30.0;    // height not used by the tallest bar
    static const QColor GAIN, LOSS, BACKDROP;

    explicit ProfitGraph(std::vector<PnlEntry> history, QWidget* parent = nullptr);

    std::vector<PnlEntry> history;

    struct Bar {
        QRectF rect;  // logical pixels
        QColor color;
    };
    // The bars for a chart of the given logical size.
    std::vector<Bar> bars(const QSizeF& size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace bodro
