#include "ui/kit/idle_steps.h"

#include <QEvent>

namespace bodro {

IdleSteps::IdleSteps(QObject* parent) : QObject(parent) {
    // A zero interval: one step per pass, after the events already waiting.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &IdleSteps::run_next);
}

void IdleSteps::add(std::function<void()> step) { steps_.push_back(std::move(step)); }

void IdleSteps::start() {
    if (!steps_.empty()) timer_.start();
}

void IdleSteps::start_after_first_paint(QObject* watched) {
    stop_watching();
    watched_ = watched;
    if (watched) watched->installEventFilter(this);
}

void IdleSteps::stop_watching() {
    if (watched_) watched_->removeEventFilter(this);
    watched_ = nullptr;
}

bool IdleSteps::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        stop_watching();
        // From the pass after the one that painted: the frame is flushed and whatever waits for
        // it (a start-up measurement's quit) comes before the first step.
        QTimer::singleShot(0, this, &IdleSteps::start);
    }
    return QObject::eventFilter(watched, event);
}

void IdleSteps::run_first() {
    // Taken off the queue before it runs: a step may add steps or call finish().
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
}

void IdleSteps::run_next() {
    if (!steps_.empty()) run_first();
    if (steps_.empty()) timer_.stop();
}

void IdleSteps::finish() {
    stop_watching();
    timer_.stop();
    while (!steps_.empty()) run_first();
}

}  // namespace bodro
