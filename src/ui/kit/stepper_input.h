#pragma once
// Quicker ways to step a value than one tap per step: holding a button repeats it, and the mouse
// wheel over a widget steps it. The steps themselves stay whatever the caller does per call.
#include <functional>

class QAbstractButton;
class QWidget;

namespace bodro::kit {

inline constexpr int REPEAT_DELAY_MS = 400;
inline constexpr int REPEAT_FIRST_MS = 150;
inline constexpr int REPEAT_FASTEST_MS = 20;
// Each repeat waits this much of the one before, down to the fastest.
inline constexpr double REPEAT_SPEED_UP = 0.85;

// Holding the button clicks it again and again, faster the longer it is held.
void accelerate_repeat(QAbstractButton* button);

// The wheel over w calls step(+n) for n notches up and step(-n) for n down; the finer steps of a
// touchpad add up to whole notches.
void on_wheel_steps(QWidget* w, std::function<void(int)> step);

}  // namespace bodro::kit
