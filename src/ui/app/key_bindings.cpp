#include "ui/app/key_bindings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/kit/escape_action.h"
#include "ui/kit/kit_widgets.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/map_view.h"
#include "ui/map/side_menu.h"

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
    if (dialog && w != dialog && !dialog->isAncestorOf(w)) {
        // Tab from beneath a dialog goes into it, to its first button.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            for (auto* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() && b->focusPolicy() & Qt::TabFocus) {
                    b->setFocus(Qt::TabFocusReason);
                    event->accept();
                    return true;
                }
        }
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
        default:
            return map_key(key);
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

bool KeyBindings::map_key(const QKeyEvent& key) {
    auto* map = qobject_cast<CityMapScreen*>(ctx_.router.current());
    if (!map) return false;
    // Under a card, a menu or a dialog the map is out of reach, as it is for a finger.
    if (kit::blocking_overlay(map)) return false;
    MapCamera& camera = map->map_view()->camera();
    const QSize view = map->map_view()->size();
    const QPointF pan_x(view.width() * PAN_SHARE, 0);
    const QPointF pan_y(0, view.height() * PAN_SHARE);
    switch (key.key()) {
        case Qt::Key_Space:
            if (!key.isAutoRepeat()) map->pause_button()->click();
            return true;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3: {
            static constexpr double SPEEDS[] = {1.0, 2.0, 4.0};
            if (!key.isAutoRepeat()) map->set_speed(SPEEDS[key.key() - Qt::Key_1]);
            return true;
        }
        case Qt::Key_Plus:
        case Qt::Key_Equal:  // "+" without Shift on most layouts
            camera.zoom_in();
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            camera.zoom_out();
            return true;
        case Qt::Key_0:
        case Qt::Key_Home:
            camera.fit();
            return true;
        // An arrow shows more of the city on its side: the map moves the other way.
        case Qt::Key_Left:
            camera.pan_by(pan_x);
            return true;
        case Qt::Key_Right:
            camera.pan_by(-pan_x);
            return true;
        case Qt::Key_Up:
            camera.pan_by(pan_y);
            return true;
        case Qt::Key_Down:
            camera.pan_by(-pan_y);
            return true;
        default:
            return false;
    }
}

void KeyBindings::save() {
    // Before a game is loaded or begun there is nothing of the player's to save, and saving the
    // blank state would overwrite the save on disk.
    if (!ctx_.services.game.has_game()) return;
    if (Screen* screen = ctx_.router.current()) SideMenu::save_game(ctx_.services, screen);
}

}  // namespace bodro
