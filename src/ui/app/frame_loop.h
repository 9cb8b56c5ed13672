#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace bodro {

// About 60 frames a second on a precise timer, measured with a monotonic clock.
class FrameLoop : public QObject {
    Q_OBJECT

public:
    explicit FrameLoop(QObject* parent = nullptr);
    void start();
    void stop();
    // Milliseconds since the loop was created.
    qint64 ms_since_start() const { return since_start_.elapsed(); }
    // Frames per second, averaged over the last half second.
    double fps() const { return fps_; }

signals:
    // Sent every frame with the real seconds since the previous frame.
    void frame(double elapsed_seconds);

private:
    void tick();

    QTimer timer_;
    QElapsedTimer since_start_;
    QElapsedTimer since_frame_;
    double fps_ = 0.0;
    int frames_in_window_ = 0;
    qint64 window_start_ms_ = 0;
};

}  // namespace bodro
