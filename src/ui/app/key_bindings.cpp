#include "ui/app/key_bindings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/router.h"
#include "ui/app/save_now.h"
#include "ui/app/screen.h"
#include "ui/kit/escape_action.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/overlay_focus.h"

namespace bodro {

namespace {

// A field that takes typed text keeps its keys (a space, digits, arrows, Enter).
bool takes_text(const QWidget* w) { return w && w->testAttribute(Qt::WA_InputMethodEnabled); }

// The keys that still work while a dialog covers the widget that has the focus.
bool reaches_past_dialogs(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Escape:
        case Qt::Key_F11:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return key.key() == Qt::Key_S && key.modifiers() & Qt::ControlModifier;
    }
}

}  // namespace

KeyBindings::KeyBindings(QWidget& window, AppContext& ctx) : QObject(&window), window_(window), ctx_(ctx) {
    qApp->installEventFilter(this);
}

KeyBindings::~KeyBindings() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyBindings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != &window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab may leave the focus on a button under a dialog, where no tap could reach it: Space and
    // Enter must not press it either.
    QWidget* dialog = kit::blocking_overlay(&window_);
    // Tab goes round a dialog's own controls (from beneath it, into it): the keyboard never
    // reaches what a finger cannot.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (dialog && tab && !(key->modifiers() & Qt::ControlModifier) &&
        kit::focus_next_within(dialog, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))) {
        event->accept();
        return true;
    }
    if (dialog && w != dialog && !dialog->isAncestorOf(w)) {
        if (!reaches_past_dialogs(*key)) {
            event->accept();
            return true;
        }
    }
    if (takes_text(w) && key->key() != Qt::Key_Escape && key->key() != Qt::Key_F11) return false;
    if (!handle(*key)) return false;
    event->accept();
    return true;
}

bool KeyBindings::handle(const QKeyEvent& key) {
    const bool repeat = key.isAutoRepeat();
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_S && mods == Qt::ControlModifier) {
        if (!repeat) save();
        return true;
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key.key()) {
        case Qt::Key_Escape:
            return repeat || escape();
        case Qt::Key_F11:
            if (!repeat) window_.setWindowState(window_.windowState() ^ Qt::WindowFullScreen);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (!button || button->window() != &window_ || !button->isVisible() || !button->isEnabled()) return false;
            if (!repeat) button->click();
            return true;
        }
        default: {
            Screen* screen = ctx_.router.current();
            return screen && screen->key_pressed(key);
        }
    }
}

bool KeyBindings::escape() {
    if (kit::escape_top(&window_)) return true;
    Screen* screen = ctx_.router.current();
    if (!screen) return false;
    auto* back = screen->findChild<KitButton*>(QStringLiteral("BackButton"));
    if (!back || !back->isVisible() || !back->isEnabled()) return false;
    back->click();
    return true;
}

void KeyBindings::save() {
    // Before a game is loaded or begun there is nothing of the player's to save, and saving the
    // blank state would overwrite the save on disk.
    if (!ctx_.services.game.has_game()) return;
    if (Screen* screen = ctx_.router.current()) save_now(ctx_.services, screen);
}

}  // namespace bodro
