/*
 * Moves keyboard focus into an overlay and back out. An event filter on the overlay takes the
 * focus on Show and returns it on Hide, while focus_next_within steps round the controls,
 * collected afresh on each call. The filter returns false throughout, so the overlay still handles
 * its own events.
 */
#include "ui/kit/overlay_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace bodro::kit {

namespace {

bool takes_tab(const QWidget* w) { return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); }

// The overlay's controls in the window's Tab order.
QList<QWidget*> controls_of(QWidget* overlay) {
    QList<QWidget*> out;
    // The focus chain is a ring, so coming back to the overlay ends the walk.
    for (QWidget* w = overlay->nextInFocusChain(); w && w != overlay; w = w->nextInFocusChain())
        if (overlay->isAncestorOf(w) && takes_tab(w)) out << w;
    return out;
}

class FocusHolder : public QObject {
public:
    // Being the overlay's child, the holder is deleted with it. An overlay already visible may
    // send no further Show, so the focus is taken at once.
    FocusHolder(QWidget* overlay, QWidget* first) : QObject(overlay), overlay_(overlay), first_(first) {
        overlay->installEventFilter(this);
        if (overlay->isVisible()) take();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != overlay_) return false;
        if (event->type() == QEvent::Show) take();
        if (event->type() == QEvent::Hide) give_back();
        return false;
    }

private:
    void take() {
        QWidget* now = QApplication::focusWidget();
        // Focus already inside the overlay is not recorded, or hiding would try to return it to a
        // control being hidden.
        if (!overlay_->isAncestorOf(now)) previous_ = now;
        if (first_ && takes_tab(first_)) first_->setFocus(Qt::OtherFocusReason);
        else if (!overlay_->isAncestorOf(QApplication::focusWidget())) focus_next_within(overlay_, true);
    }
    void give_back() {
        if (previous_ && previous_->isVisible() && previous_->isEnabled()) previous_->setFocus(Qt::OtherFocusReason);
        previous_ = nullptr;
    }

    QWidget* overlay_;
    QPointer<QWidget> first_;
    QPointer<QWidget> previous_;
};

}  // namespace

void hold_focus(QWidget* overlay, QWidget* first) {
    if (overlay) new FocusHolder(overlay, first);
}

bool focus_next_within(QWidget* overlay, bool forward) {
    if (!overlay) return false;
    const QList<QWidget*> controls = controls_of(overlay);
    if (controls.isEmpty()) return false;
    const int at = static_cast<int>(controls.indexOf(QApplication::focusWidget()));
    const int n = static_cast<int>(controls.size());
    // Adding n - 1 steps back without a negative remainder: with three controls, back from 0 gives
    // 2 % 3 = 2. With focus elsewhere, it starts at the first or last control.
    const int next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    controls[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace bodro::kit
