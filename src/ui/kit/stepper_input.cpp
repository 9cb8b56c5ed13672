#include "ui/kit/stepper_input.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QWheelEvent>
#include <QWidget>

namespace bodro::kit {

namespace {

constexpr int NOTCH = 120;  // QWheelEvent's units of one wheel notch

class WheelSteps : public QObject {
public:
    WheelSteps(QWidget* w, std::function<void(int)> step) : QObject(w), step_(std::move(step)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(e);
        const QPoint d = wheel->angleDelta();
        // A sideways swipe on a touchpad steps too; whichever way moved more counts.
        pending_ += std::abs(d.y()) >= std::abs(d.x()) ? d.y() : -d.x();
        const int notches = pending_ / NOTCH;
        pending_ -= notches * NOTCH;
        if (notches != 0) step_(notches);
        e->accept();
        return true;
    }

private:
    std::function<void(int)> step_;
    int pending_ = 0;
};

}  // namespace

void accelerate_repeat(QAbstractButton* button) {
    if (!button) return;
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(REPEAT_DELAY_MS);
    button->setAutoRepeatInterval(REPEAT_FIRST_MS);
    // The button is still down for each repeat's click, and up for the click of the final release.
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        const int next = button->isDown()
                             ? std::max(REPEAT_FASTEST_MS,
                                        static_cast<int>(std::lround(button->autoRepeatInterval() * REPEAT_SPEED_UP)))
                             : REPEAT_FIRST_MS;
        button->setAutoRepeatInterval(next);
    });
    QObject::connect(button, &QAbstractButton::released, button, [button] {
        if (!button->isDown()) button->setAutoRepeatInterval(REPEAT_FIRST_MS);
    });
}

void on_wheel_steps(QWidget* w, std::function<void(int)> step) {
    if (!w) return;
    new WheelSteps(w, std::move(step));
}

}  // namespace bodro::kit
