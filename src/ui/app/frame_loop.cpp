#include "ui/app/frame_loop.h"

namespace bodro {

namespace {
constexpr int FRAME_MS = 16;
constexpr qint64 FPS_WINDOW_MS = 500;
}  // namespace

FrameLoop::FrameLoop(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(FRAME_MS);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::tick);
    since_start_.start();
}

void FrameLoop::start() {
    if (timer_.isActive()) return;
    since_frame_.start();
    window_start_ms_ = since_start_.elapsed();
    frames_in_window_ = 0;
    timer_.start();
}

void FrameLoop::stop() { timer_.stop(); }

void FrameLoop::tick() {
    const double elapsed = static_cast<double>(since_frame_.nsecsElapsed()) / 1e9;
    since_frame_.restart();

    ++frames_in_window_;
    const qint64 now = since_start_.elapsed();
    if (now - window_start_ms_ >= FPS_WINDOW_MS) {
        fps_ = frames_in_window_ * 1000.0 / static_cast<double>(now - window_start_ms_);
        frames_in_window_ = 0;
        window_start_ms_ = now;
    }
    emit frame(elapsed);
}

}  // namespace bodro
