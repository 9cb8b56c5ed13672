#pragma once
#include <QVariantMap>
#include <QWidget>

class QKeyEvent;

#include "ui/app/app_context.h"

namespace bodro {

// A full screen. Built afresh on every switch, in the order: theme, background, content,
// subscriptions (with this as the context object), hint, entrance animation.
class Screen : public QWidget {
    Q_OBJECT

public:
    explicit Screen(AppContext& ctx, QWidget* parent = nullptr) : QWidget(parent), ctx_(ctx) {}
    // Per-frame work while the screen is shown, after the game clock has run.
    virtual void frame(double /*elapsed_seconds*/) {}
    // What the player chose or saw here that a rebuild (a new scale, width or palette) must keep;
    // the new screen finds it in Router::kept_state().
    virtual void keep_state(QVariantMap& /*state*/) const {}
    // A key press of the screen's own, offered after the window's keys (Esc, Enter, Ctrl+S, F11)
    // have passed it by; true when the screen used it.
    virtual bool key_pressed(const QKeyEvent& /*key*/) { return false; }

protected:
    AppContext& ctx_;
};

}  // namespace bodro
