#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace bodro {

// A small chart of one value per day, painted with the kit: bars or a line over a value axis with
// labelled ticks, the day numbers under it and the zero line. A tap or the pointer over a day picks
// it. Geometry is in logical pixels (the painter is scaled by the content scale once), so the
// queries below answer for any scale.
class KitChart : public QWidget {
    Q_OBJECT

public:
    enum class Kind { BARS, LINE };
    static constexpr double LABEL_FONT = 12.0;
    static constexpr double TOP = 8.0;          // room above the highest tick
    static constexpr double DAY_BAND = 20.0;    // the day numbers under the plot
    static constexpr double GUTTER_GAP = 6.0;   // between the tick labels and the plot

    struct Bar {
        QRectF rect;
        QColor color;
    };
    struct Tick {
        double value;
        QString text;
        double y;
    };
    struct DayLabel {
        int index;
        QString text;
        double x;  // the slot's centre
    };
    // The plot area and its value range for a chart of a given logical size.
    struct Frame {
        QRectF plot;
        double lo = 0.0, hi = 1.0, step = 1.0;
        int slot_count = 1;
        int first = 0;  // the index of the first value drawn
        double y(double value) const { return plot.bottom() - (value - lo) / (hi - lo) * plot.height(); }
        double slot_width() const { return plot.width() / slot_count; }
    };

    explicit KitChart(Kind kind, QWidget* parent = nullptr);

    // The values, oldest first, with the day each belongs to.
    void set_days(std::vector<int> days, std::vector<double> values);
    const std::vector<double>& values() const { return values_; }
    const std::vector<int>& days() const { return days_; }
    // A fixed number of slots, the newest values filling them from the left; 0: one slot per value.
    void set_slots(int count) { slots_ = count; }
    // Bars of the magnitude standing on the zero line (a loss as tall as a gain, in its colour).
    void set_magnitudes(bool on) { magnitudes_ = on; }
    // Values the scale must also cover, though not drawn (older days).
    void set_scale_values(std::vector<double> values) { scale_values_ = std::move(values); }
    // Fixed colours; by default the palette's good and bad colours, the accent for the line.
    void set_colours(std::optional<QColor> gain, std::optional<QColor> loss);
    void set_backdrop(const QColor& colour) { backdrop_ = colour; }
    void set_value_text(std::function<QString(double)> text) { value_text_ = std::move(text); }

    Frame frame(const QSizeF& size) const;
    std::vector<Tick> ticks(const QSizeF& size) const { return ticks(frame(size)); }
    std::vector<DayLabel> day_labels(const QSizeF& size) const { return day_labels(frame(size)); }
    std::vector<Bar> bars(const QSizeF& size) const { return bars(frame(size)); }
    std::vector<QPointF> line(const QSizeF& size) const { return line(frame(size)); }
    // The same in a frame already worked out (it measures every tick's text): a paint takes it once.
    std::vector<Tick> ticks(const Frame& f) const;
    std::vector<DayLabel> day_labels(const Frame& f) const;
    std::vector<Bar> bars(const Frame& f) const;
    std::vector<QPointF> line(const Frame& f) const;
    // The value index under a logical point, or -1.
    int index_at(const QPointF& point, const QSizeF& size) const;
    QSizeF logical_size() const;

    int selected() const { return selected_; }
    void select(int index);
    // What a screen reader says: the span of the values and the picked day.
    QString summary() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Left and right step through the days.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick_at(const QPointF& device_point);
    QColor gain_colour() const;
    QColor loss_colour() const;
    QString value_text(double value) const;

    Kind kind_;
    std::vector<int> days_;
    std::vector<double> values_;
    std::vector<double> scale_values_;
    int slots_ = 0;
    bool magnitudes_ = false;
    std::optional<QColor> gain_, loss_;
    QColor backdrop_;
    std::function<QString(double)> value_text_;
    int selected_ = -1;
};

}  // namespace bodro
