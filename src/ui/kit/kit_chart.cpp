/*
 * Paints one value per day as bars or a line and turns the pointer and the arrow keys into a
 * picked day. Geometry starts in frame(), which derives the value range, tick step and plot
 * rectangle from the stored values and a logical size; ticks, day numbers, bars, line points and
 * hit tests are placed from its result. Pointer positions come in device pixels and are divided by
 * the content scale, the factor the painter is scaled by. Picks end in select(), which stores an
 * index into values_, refreshes the accessible description and emits picked().
 */
#include "ui/kit/kit_chart.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/money_text.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

constexpr double RIGHT_GAP = 4.0;
constexpr double MIN_HEIGHT = 180.0;
// A target, not a count: the range divided by it is rounded up to a nice step, so fewer intervals
// may result, or five when both ends are rounded outwards.
constexpr int TICKS_WANTED = 4;

// The label font in logical pixels: the painter's scale enlarges it with everything else.
QFont label_font() {
    QFont f = UiTheme::font(KitChart::LABEL_FONT);
    // Set outright, whatever size UiTheme::font() chose, so that the text measured in frame() and
    // the text drawn by the scaled painter share one logical size.
    f.setPixelSize(static_cast<int>(KitChart::LABEL_FONT));
    return f;
}

// 1, 2 or 5 times a power of ten, at least raw.
double nice_step(double raw) {
    // raw must be above zero for the logarithm; frame() ensures it by widening the range to at
    // least 1. For raw 37.5 the magnitude is 10 and norm 3.75, so the factor is 5 and the step 50.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double factor = norm <= 1.0 ? 1.0 : norm <= 2.0 ? 2.0 : norm <= 5.0 ? 5.0 : 10.0;
    return factor * magnitude;
}

}  // namespace

KitChart::KitChart(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), backdrop_(UiTheme::with_alpha(UiTheme::COL_PANEL_LIGHT, 0.6)) {
    setObjectName(QStringLiteral("KitChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(UiTheme::px(MIN_HEIGHT));
    // Tracking delivers moves with no button held, so hovering picks a day; strong focus lets a
    // click or Tab bring the arrow keys here.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize KitChart::sizeHint() const { return {UiTheme::px(400), UiTheme::px(MIN_HEIGHT)}; }
QSize KitChart::minimumSizeHint() const { return {UiTheme::px(120), UiTheme::px(MIN_HEIGHT)}; }

void KitChart::set_days(std::vector<int> days, std::vector<double> values) {
    // Both lists must be equally long, since days_ is indexed by positions in values_. Missing
    // days become 0 and surplus ones are dropped.
    days.resize(values.size());
    days_ = std::move(days);
    values_ = std::move(values);
    // A NaN or infinity would spoil the comparisons in summary() and the coordinates, so it counts
    // as zero.
    for (double& v : values_)
        if (!std::isfinite(v)) v = 0.0;
    // The pick is kept by position, not by day number, and is dropped without picked() when the
    // new list is too short for it.
    if (selected_ >= static_cast<int>(values_.size())) selected_ = -1;
    setAccessibleDescription(summary());
    update();
}

void KitChart::set_colours(std::optional<QColor> gain, std::optional<QColor> loss) {
    gain_ = gain;
    loss_ = loss;
}

QColor KitChart::gain_colour() const {
    if (gain_) return *gain_;
    return kind_ == Kind::LINE ? UiTheme::COL_ACCENT : UiTheme::COL_GOOD;
}
QColor KitChart::loss_colour() const { return loss_ ? *loss_ : UiTheme::COL_BAD; }

QString KitChart::value_text(double value) const { return value_text_ ? value_text_(value) : money_text(value); }

QSizeF KitChart::logical_size() const {
    const double scale = UiTheme::content_scale();
    return {width() / scale, height() / scale};
}

KitChart::Frame KitChart::frame(const QSizeF& size) const {
    Frame f;
    const int count = static_cast<int>(values_.size());
    // At least one slot, so that slot_width() never divides by zero. With 7 slots and 10 values
    // the last 7 are drawn and first is 3; with 4 values first is 0 and three slots on the right
    // stay empty.
    f.slot_count = slots_ > 0 ? slots_ : std::max(count, 1);
    const int drawn = std::min(count, f.slot_count);
    f.first = count - drawn;

    // The range covers zero, every drawn value and the values the scale is asked to cover.
    double lo = 0.0, hi = 0.0;
    auto cover = [&](double v) {
        if (!std::isfinite(v)) return;
        if (magnitudes_) v = std::abs(v);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (int i = f.first; i < count; ++i) cover(values_[static_cast<std::size_t>(i)]);
    for (double v : scale_values_) cover(v);
    if (hi - lo < 1.0) hi = lo + 1.0;  // a chart of small days is not blown up beyond a rouble
    // Never finer than a rouble: the labels are whole roubles.
    f.step = std::max(1.0, nice_step((hi - lo) / TICKS_WANTED));
    // Both ends move outwards to whole steps: values from -30 to 120 give a step of 50 and an axis
    // from -50 to 150.
    f.lo = std::floor(lo / f.step) * f.step;
    f.hi = std::ceil(hi / f.step) * f.step;

    const QFontMetricsF metrics(label_font());
    double gutter = 0.0;
    // The gutter is as wide as the widest tick label. The extra half step keeps rounding in the
    // repeated addition from losing the top tick.
    for (double v = f.lo; v <= f.hi + f.step / 2; v += f.step) gutter = std::max(gutter, metrics.horizontalAdvance(value_text(v)));
    const double left = gutter + GUTTER_GAP;
    f.plot = QRectF(left, TOP, std::max(1.0, size.width() - left - RIGHT_GAP),
                    std::max(1.0, size.height() - TOP - DAY_BAND));
    return f;
}

std::vector<KitChart::Tick> KitChart::ticks(const Frame& f) const {
    std::vector<Tick> out;
    // Both ends are multiples of the step, so rounding only removes floating-point error: -50 to
    // 150 by 50 is 4 steps, hence 5 ticks.
    const int steps = static_cast<int>(std::lround((f.hi - f.lo) / f.step));
    for (int i = 0; i <= steps; ++i) {
        // Whole multiples of the step, so that 0 is exactly 0 and never -0.
        const double v = (std::round(f.lo / f.step) + i) * f.step + 0.0;
        out.push_back({v, value_text(v), f.y(v)});
    }
    return out;
}

std::vector<KitChart::DayLabel> KitChart::day_labels(const Frame& f) const {
    std::vector<DayLabel> out;
    const int count = static_cast<int>(values_.size());
    if (count == 0) return out;
    const QFontMetricsF metrics(label_font());
    double widest = 0.0;
    for (int i = f.first; i < count; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(days_[static_cast<std::size_t>(i)])));
    // Every k-th day, k the least of 1, 2, 5, 10, ... that leaves room between the numbers; the
    // newest day always has its number.
    const double room = widest + 6.0;
    // Needing 20 pixels with slots 8 wide, 1 and 2 give 8 and 16, and 5 gives 40, so each fifth
    // day is numbered. If even 100 is too tight, 100 is used.
    int every = 1;
    for (int k : {1, 2, 5, 10, 20, 50, 100}) {
        every = k;
        if (k * f.slot_width() >= room) break;
    }
    // Counting back from the newest day is what guarantees its number; 12 values by fives give
    // indices 11, 6 and 1, then put back in rising order.
    for (int i = count - 1; i >= f.first; i -= every) {
        const double x = f.plot.left() + (i - f.first + 0.5) * f.slot_width();
        out.push_back({i, QString::number(days_[static_cast<std::size_t>(i)]), x});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<KitChart::Bar> KitChart::bars(const Frame& f) const {
    std::vector<Bar> out;
    if (kind_ != Kind::BARS) return out;
    const double s = f.slot_width();
    const double zero = f.y(0.0);
    for (int i = f.first; i < static_cast<int>(values_.size()); ++i) {
        const double v = values_[static_cast<std::size_t>(i)];
        const double top = f.y(magnitudes_ ? std::abs(v) : v);
        const double x = f.plot.left() + (i - f.first) * s + 1.0;
        // The rectangle starts at the higher of the two edges, so a loss hanging below zero still
        // has a positive height. The colour follows the value's own sign, even when magnitudes are
        // drawn.
        out.push_back({QRectF(QPointF(x, std::min(top, zero)), QSizeF(std::max(s - 2.0, 1.0), std::abs(zero - top))),
                       v < 0.0 ? loss_colour() : gain_colour()});
    }
    return out;
}

std::vector<QPointF> KitChart::line(const Frame& f) const {
    std::vector<QPointF> out;
    if (kind_ != Kind::LINE) return out;
    for (int i = f.first; i < static_cast<int>(values_.size()); ++i)
        out.emplace_back(f.plot.left() + (i - f.first + 0.5) * f.slot_width(), f.y(values_[static_cast<std::size_t>(i)]));
    return out;
}

int KitChart::index_at(const QPointF& point, const QSizeF& size) const {
    const Frame f = frame(size);
    // The reach takes in the day numbers below and the room above, but not the label gutter.
    const QRectF reach = f.plot.adjusted(0, -TOP, 0, DAY_BAND);
    if (!reach.contains(point)) return -1;
    // With the plot starting at 40 and slots 20 wide, x = 95 falls in slot 2. An empty slot or the
    // exact right edge gives an index past the last value, hence -1.
    const int i = f.first + static_cast<int>(std::floor((point.x() - f.plot.left()) / f.slot_width()));
    return i < static_cast<int>(values_.size()) ? i : -1;
}

void KitChart::select(int index) {
    if (index < -1 || index >= static_cast<int>(values_.size())) index = -1;
    // Pointer moves within one day stop here, so they neither repaint nor repeat the signal. The
    // new state is stored before the signal, so listeners read it from selected().
    if (index == selected_) return;
    selected_ = index;
    setAccessibleDescription(summary());
    update();
    emit picked(index);
}

QString KitChart::summary() const {
    if (values_.empty()) return QStringLiteral("Нет данных");
    const auto [lo, hi] = std::minmax_element(values_.begin(), values_.end());
    // The three value texts go in with one arg() call, so a percent sign followed by a digit in
    // one is not taken for a place marker.
    QString text = QStringLiteral("Дни %1–%2: от %3 до %4, последний день %5")
                       .arg(days_.front())
                       .arg(days_.back())
                       .arg(value_text(*lo), value_text(*hi), value_text(values_.back()));
    if (selected_ >= 0) {
        text += QStringLiteral("; выбран день %1: %2")
                    .arg(days_[static_cast<std::size_t>(selected_)])
                    .arg(value_text(values_[static_cast<std::size_t>(selected_)]));
    }
    return text;
}

void KitChart::pick_at(const QPointF& device_point) {
    const double scale = UiTheme::content_scale();
    const int index = index_at(device_point / scale, logical_size());
    // A miss leaves the current pick in place instead of clearing it.
    if (index >= 0) select(index);
}

void KitChart::mousePressEvent(QMouseEvent* event) {
    pick_at(event->position());
    event->accept();
}

void KitChart::mouseMoveEvent(QMouseEvent* event) {
    pick_at(event->position());
    QWidget::mouseMoveEvent(event);
}

void KitChart::keyPressEvent(QKeyEvent* event) {
    const int last = static_cast<int>(values_.size()) - 1;
    if (event->key() == Qt::Key_Left && last >= 0) {
        // With nothing picked, either arrow starts at the newest day; after that the steps stop at
        // the ends without wrapping.
        select(selected_ < 0 ? last : std::max(0, selected_ - 1));
    } else if (event->key() == Qt::Key_Right && last >= 0) {
        select(selected_ < 0 ? last : std::min(last, selected_ + 1));
    } else {
        QWidget::keyPressEvent(event);
    }
}

void KitChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled before scaling, because rect() is in device pixels while what follows is in logical
    // ones.
    p.fillRect(rect(), backdrop_);
    const double scale = UiTheme::content_scale();
    p.scale(scale, scale);
    const QSizeF size = logical_size();
    const Frame f = frame(size);
    p.setFont(label_font());

    const QColor dim = UiTheme::COL_TEXT_DIM;
    const std::vector<Tick> value_ticks = ticks(f);
    p.setPen(QPen(UiTheme::with_alpha(dim, 0.3), 1.0));
    for (const Tick& t : value_ticks) p.drawLine(QPointF(f.plot.left(), t.y), QPointF(f.plot.right(), t.y));
    p.setPen(dim);
    for (const Tick& t : value_ticks)
        p.drawText(QRectF(0, t.y - LABEL_FONT, f.plot.left() - GUTTER_GAP, 2 * LABEL_FONT),
                   Qt::AlignRight | Qt::AlignVCenter, t.text);

    // Leaves out both no pick (-1) and a picked day older than the first one drawn, which has no
    // slot to highlight.
    if (selected_ >= f.first) {
        const double x = f.plot.left() + (selected_ - f.first) * f.slot_width();
        p.fillRect(QRectF(x, f.plot.top(), f.slot_width(), f.plot.height()), UiTheme::with_alpha(UiTheme::COL_TEXT, 0.12));
    }

    for (const Bar& bar : bars(f)) p.fillRect(bar.rect, bar.color);
    const std::vector<QPointF> points = line(f);
    if (!points.empty()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(gain_colour(), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
        if (selected_ >= f.first) {
            p.setBrush(gain_colour());
            p.drawEllipse(points[static_cast<std::size_t>(selected_ - f.first)], 4.0, 4.0);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    // The zero line over the bars' feet, stronger than the grid.
    p.setPen(QPen(UiTheme::COL_TEXT, 1.5));
    // frame() keeps zero within the range, so this line falls inside the plot.
    const double zero = f.y(0.0);
    p.drawLine(QPointF(f.plot.left(), zero), QPointF(f.plot.right(), zero));

    p.setPen(dim);
    for (const DayLabel& d : day_labels(f))
        p.drawText(QRectF(d.x - 30, f.plot.bottom() + 2, 60, DAY_BAND - 2), Qt::AlignHCenter | Qt::AlignTop, d.text);
}

}  // namespace bodro
