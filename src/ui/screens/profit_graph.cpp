/*
 * Feeds a list of daily profits to the kit's bar chart. The history field is public and may be
 * changed at any time, so painting and bars() both go through take_history() first, which hands
 * the list on only when it differs from the last one taken.
 */
#include "ui/screens/profit_graph.h"

#include "ui/kit/ui_theme.h"

namespace bodro {

const QColor ProfitGraph::GAIN = QColor(0x14, 0xB8, 0xA6);
const QColor ProfitGraph::LOSS = QColor(0xEF, 0x44, 0x44);
const QColor ProfitGraph::BACKDROP = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.12f);

ProfitGraph::ProfitGraph(std::vector<PnlEntry> p_history, QWidget* parent)
    : KitChart(Kind::BARS, parent), history(std::move(p_history)) {
    setObjectName(QStringLiteral("ProfitGraph"));
    setAccessibleName(QStringLiteral("Прибыль по дням"));
    setMinimumHeight(UiTheme::px(MIN_HEIGHT));
    set_slots(SLOTS);
    set_magnitudes(true);
    set_colours(GAIN, LOSS);
    set_backdrop(BACKDROP);
    take_history();
}

// Ten units a slot, 40 * 10 = 400 before px() scales it; the minimum below goes down to one unit a
// slot.
QSize ProfitGraph::sizeHint() const { return {UiTheme::px(SLOTS * 10), UiTheme::px(MIN_HEIGHT)}; }
QSize ProfitGraph::minimumSizeHint() const { return {UiTheme::px(SLOTS), UiTheme::px(MIN_HEIGHT)}; }

void ProfitGraph::take_history() {
    if (history == taken_) return;  // also the empty history of a new chart
    taken_ = history;
    std::vector<int> days;
    std::vector<double> profits;
    for (const PnlEntry& e : history) {
        days.push_back(e.day);
        profits.push_back(e.profit);
    }
    // The scale covers every stored day, also the older ones not drawn.
    set_scale_values(profits);
    // Must come after the scale is set: the moves give both vectors away.
    set_days(std::move(days), std::move(profits));
}

std::vector<KitChart::Bar> ProfitGraph::bars(const QSizeF& size) {
    take_history();
    return KitChart::bars(size);
}

void ProfitGraph::paintEvent(QPaintEvent* event) {
    take_history();
    KitChart::paintEvent(event);
}

}  // namespace bodro
