#include "ui/app/frame_loop.h"

#include <algorithm>
#include <cmath>

namespace bodro {

namespace {
constexpr double FRAME_SECONDS = FrameLoop::FRAME_MS / 1000.0;
constexpr qint64 FPS_WINDOW_MS = 500;
}  // namespace

FrameLoop::FrameLoop(QObject* parent) : QObject(parent), fps_(1.0 / FRAME_SECONDS) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::tick);
    since_start_.start();
}

void FrameLoop::start() {
    enabled_ = true;
    schedule();
}

void FrameLoop::stop() {
    enabled_ = false;
    timer_.stop();
}

void FrameLoop::request(const QObject* holder, double max_gap_seconds) {
    if (!holder) return;
    const auto [it, added] = requests_.insert_or_assign(holder, std::max(max_gap_seconds, 0.0));
    (void)it;
    if (added) connect(holder, &QObject::destroyed, this, [this, holder] { withdraw(holder); });
    schedule();
}

void FrameLoop::withdraw(const QObject* holder) {
    if (requests_.erase(holder) == 0) return;
    disconnect(holder, &QObject::destroyed, this, nullptr);
    schedule();
}

double FrameLoop::shortest_gap() const {
    double shortest = -1.0;
    for (const auto& [holder, gap] : requests_) {
        (void)holder;
        if (shortest < 0.0 || gap < shortest) shortest = gap;
    }
    return shortest;
}

void FrameLoop::schedule() {
    const double gap = shortest_gap();
    if (!enabled_ || gap < 0.0) {
        timer_.stop();
        return;
    }
    const bool was_running = timer_.isActive();
    // Asleep, the loop had no previous frame worth measuring from: the next one is a gap from now.
    if (!was_running) since_frame_.start();
    if (gap <= FRAME_SECONDS) {
        if (was_running && !timer_.isSingleShot()) return;
        timer_.setSingleShot(false);
        timer_.start(FRAME_MS);
        next_gap_ = static_cast<double>(since_frame_.nsecsElapsed()) / 1e9 + FRAME_SECONDS;
        window_start_ms_ = since_start_.elapsed();
        frames_in_window_ = 0;
        return;
    }
    // A single shot from the previous frame, never early: a user that asked for a frame every
    // quarter second finds a quarter second gone when it comes.
    const double waited = static_cast<double>(since_frame_.nsecsElapsed()) / 1e9;
    const double left = std::max(gap - waited, 0.0);
    timer_.setSingleShot(true);
    timer_.start(static_cast<int>(std::ceil(left * 1000.0)));
    next_gap_ = waited + std::ceil(left * 1000.0) / 1000.0;
}

void FrameLoop::tick() {
    const double elapsed = static_cast<double>(since_frame_.nsecsElapsed()) / 1e9;
    since_frame_.restart();
    planned_gap_ = next_gap_;

    const qint64 now = since_start_.elapsed();
    if (timer_.isSingleShot()) {
        // What a loop running every frame would have seen: its repeating timer absorbs a wake-up
        // later by less than a frame; a later one is a frame as long as the delay.
        const double late = elapsed - planned_gap_;
        fps_ = 1.0 / (late < FRAME_SECONDS ? FRAME_SECONDS : FRAME_SECONDS + late);
    } else {
        next_gap_ = FRAME_SECONDS;
        ++frames_in_window_;
        if (now - window_start_ms_ >= FPS_WINDOW_MS) {
            fps_ = frames_in_window_ * 1000.0 / static_cast<double>(now - window_start_ms_);
            frames_in_window_ = 0;
            window_start_ms_ = now;
        }
    }
    emit frame(elapsed);
    if (!timer_.isActive()) schedule();
}

}  // namespace bodro
