#pragma once
// What the Escape key does to an overlay: each overlay names its way out (a "Cancel" or "Got it"
// button, or a close function) and the window's key handling asks for the topmost one.
#include <functional>

class QAbstractButton;
class QWidget;

namespace bodro::kit {

// Escape over `overlay` runs `action`, for as long as the overlay lives.
void on_escape(QWidget* overlay, std::function<void()> action);
// Escape over `overlay` presses `button` (when it is enabled).
void on_escape(QWidget* overlay, QAbstractButton* button);

// The visible overlay nearest the top under root (later siblings lie above earlier ones, children
// above their parents) and runs its action; false when no overlay is open.
bool escape_top(QWidget* root);

}  // namespace bodro::kit
