#pragma once
// What the Escape key does to an overlay: each overlay names its way out (a "Cancel" or "Got it"
// button, or a close function) and the window's key handling asks for the topmost one.
#include <functional>

class QAbstractButton;
class QWidget;

namespace bodro::kit {

// How an overlay treats what lies beneath it.
enum class Beneath { BLOCKED, FREE };

// Escape over `overlay` runs `action`, for as long as the overlay lives. An overlay that blocks
// the taps beneath it (the default) blocks the keys meant for what is beneath too.
void on_escape(QWidget* overlay, std::function<void()> action, Beneath beneath = Beneath::BLOCKED);
// Escape over `overlay` presses `button` (when it is enabled).
void on_escape(QWidget* overlay, QAbstractButton* button, Beneath beneath = Beneath::BLOCKED);

// Finds the visible overlay nearest the top under root (later siblings lie above earlier ones,
// children above their parents) and runs its action; false when no overlay is open.
bool escape_top(QWidget* root);

// The topmost visible overlay under root that blocks what lies beneath it, or nullptr.
QWidget* blocking_overlay(QWidget* root);

}  // namespace bodro::kit
