#pragma once
#include <map>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace bodro {

// Frames on a precise timer, measured with a monotonic clock, as often as their users ask: about
// 60 a second while one asks for every frame, one at the due time of the most pressing request
// otherwise, and none at all (the process sleeps) while nobody asks.
class FrameLoop : public QObject {
    Q_OBJECT

public:
    static constexpr int FRAME_MS = 16;

    explicit FrameLoop(QObject* parent = nullptr);
    // Lets the loop run; it stays asleep until something asks for frames.
    void start();
    // No more frames, whatever is asked, until start().
    void stop();
    // `holder` needs a frame at least every `max_gap_seconds` (0: every frame) until it withdraws
    // or is destroyed. Asking again replaces its request.
    void request(const QObject* holder, double max_gap_seconds);
    void withdraw(const QObject* holder);
    // True while a frame is due (the timer runs).
    bool running() const { return timer_.isActive(); }
    // The shortest gap asked for, in seconds; negative while nobody asks.
    double shortest_gap() const;
    // The seconds the loop meant to leave between the previous frame and this one: a frame's
    // interval, or the longer gap it chose while no one asked for more. A frame whose elapsed time
    // exceeds it by much came late (the process was stopped, the machine suspended).
    double planned_gap() const { return planned_gap_; }
    // Milliseconds since the loop was created.
    qint64 ms_since_start() const { return since_start_.elapsed(); }
    // Frames per second, averaged over the last half second of frames every frame. A loop that
    // waits longer because nothing needs more misses no frame: it reports the rate it would keep.
    double fps() const { return fps_; }

signals:
    // Sent every frame with the real seconds since the previous frame.
    void frame(double elapsed_seconds);

private:
    void tick();
    // Sets the timer for the most pressing request, or stops it.
    void schedule();

    QTimer timer_;
    QElapsedTimer since_start_;
    QElapsedTimer since_frame_;
    std::map<const QObject*, double> requests_;
    bool enabled_ = false;
    // The gap planned for the frame being sent, and for the next one.
    double planned_gap_ = FRAME_MS / 1000.0;
    double next_gap_ = FRAME_MS / 1000.0;
    double fps_;
    int frames_in_window_ = 0;
    qint64 window_start_ms_ = 0;
};

}  // namespace bodro
