#pragma once
// The keyboard inside a modal overlay (a dialog, a card, the walkthrough): it takes the focus when
// it opens, Tab goes round its own controls, and the focus goes back where it was when it closes.
class QWidget;

namespace bodro::kit {

// From when `overlay` is shown, `first` (or, when none is given, the overlay's first control) has
// the focus; when the overlay is hidden, the widget that had the focus before gets it back, if it
// is still there and shown.
void hold_focus(QWidget* overlay, QWidget* first = nullptr);

// The next (forward) or previous control within `overlay` after the one with the focus, round and
// round, takes the focus; false when the overlay has no control that takes it.
bool focus_next_within(QWidget* overlay, bool forward);

}  // namespace bodro::kit
