#pragma once
#include <deque>

#include <QColor>
#include <QString>
#include <QWidget>

namespace bodro {

class FrameLoop;

// The developers' frame-rate graph: a sample of the frame loop's rate every 0.25 s, the last 30 s
// as bars and the current value as "FPS %d". Touches pass through it. Drawn in logical pixels.
class FpsGraph : public QWidget {
    Q_OBJECT

public:
    static constexpr int MAX_SAMPLES = 120;
    static constexpr double SAMPLE_INTERVAL = 0.25;

    // With a frame loop it samples loop.fps() on every frame; without one only sample() feeds it.
    explicit FpsGraph(FrameLoop* loop, QWidget* parent = nullptr);

    // One frame: elapsed real seconds and the current frames-per-second figure.
    void sample(double elapsed, double fps);

    const std::deque<double>& samples() const { return samples_; }
    QString label_text() const;
    static QColor color_for(double fps);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::deque<double> samples_;
    double timer_ = 0.0;
};

}  // namespace bodro
