#include "ui/screens/profit_graph.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "ui/kit/ui_theme.h"

namespace bodro {

const QColor ProfitGraph::GAIN = QColor(0x14, 0xB8, 0xA6);
const QColor ProfitGraph::LOSS = QColor(0xEF, 0x44, 0x44);
const QColor ProfitGraph::BACKDROP = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.12f);

ProfitGraph::ProfitGraph(std::vector<PnlEntry> p_history, QWidget* parent)
    : QWidget(parent), history(std::move(p_history)) {
    setObjectName(QStringLiteral("ProfitGraph"));
    setMinimumHeight(UiTheme::px(MIN_HEIGHT));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ProfitGraph::sizeHint() const { return {UiTheme::px(SLOTS * 10), UiTheme::px(MIN_HEIGHT)}; }
QSize ProfitGraph::minimumSizeHint() const { return {UiTheme::px(SLOTS), UiTheme::px(MIN_HEIGHT)}; }

std::vector<ProfitGraph::Bar> ProfitGraph::bars(const QSizeF& size) const {
    std::vector<Bar> out;
    if (history.empty()) return out;
    const int count = static_cast<int>(history.size());
    const int n = std::min(count, SLOTS);
    // The scale covers every stored day, also the older ones not drawn.
    double m = 1.0;
    for (const PnlEntry& e : history)
        if (std::isfinite(e.profit)) m = std::max(m, std::abs(e.profit));
    const double s = size.width() / SLOTS;
    const double usable = std::max(0.0, size.height() - HEADROOM);
    const double bottom = size.height() - BASELINE;
    for (int i = 0; i < n; ++i) {
        const double v = history[static_cast<std::size_t>(count - n + i)].profit;
        const double h = std::isfinite(v) ? std::abs(v) / m * usable : 0.0;
        out.push_back({QRectF(i * s + 1, bottom - h, std::max(s - 2, 1.0), h), v < 0 ? LOSS : GAIN});
    }
    return out;
}

void ProfitGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BACKDROP);
    // Drawn in logical units: the painter is scaled once.
    const double scale = UiTheme::content_scale();
    p.scale(scale, scale);
    for (const Bar& bar : bars(QSizeF(width() / scale, height() / scale))) p.fillRect(bar.rect, bar.color);
}

}  // namespace bodro
