#include "ui/app/router.h"

#include <iostream>

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/app/screen.h"
#include "ui/kit/escape_action.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/overlay_focus.h"
#include "ui/kit/spoken_text.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

const QStringList Router::SCREEN_IDS = {
    "main_menu", "city_map", "bank",         "competitors", "employees", "points_market", "research",
    "services",  "settings", "achievements", "tasks",       "stats",     "tutorial",
    "finances",  "notices",
};

const QString Router::FOCUS_MACHINE = QStringLiteral("focus_machine");

Router::Router(QWidget* host, QObject* parent) : QObject(parent), host_(host) {
    // The shown screen always fills the host. The host's size is the player's (or the screen's):
    // a screen's minimum size must never widen the window, since a wider window raises the
    // content scale and with it that minimum again, without end.
    if (host_ && !host_->layout()) {
        auto* layout = new QVBoxLayout(host_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    }
}

void Router::register_screen(const QString& id, Factory factory) { factories_[id] = std::move(factory); }

void Router::prepare_before_first_visit(const QString& id, Preparation prepare) {
    preparations_.emplace_back(id, std::move(prepare));
}

void Router::start_preparations(const QString& first_screen) {
    for (const auto& [id, prepare] : preparations_)
        if (id != first_screen) prepare(*ctx_, *host_);
}

Screen* Router::current() const { return current_.data(); }

void Router::go(const QString& id) {
    const auto it = factories_.find(id);
    if (it == factories_.end() || !ctx_) {
        std::cerr << "[Router] no screen registered for id \"" << id.toStdString() << "\"" << std::endl;
        return;
    }
    // Build first, so a factory that returns nothing leaves the old screen in place.
    Screen* next = it->second(*ctx_, host_);
    if (!next) {
        std::cerr << "[Router] the screen \"" << id.toStdString() << "\" could not be built" << std::endl;
        return;
    }

    // What shows beneath a screen while it fades in: the palette's own background (the screen was
    // just built in it), not the system's light grey, which flashed at every change in the dark.
    // Set only when it changes: a new palette reaches every widget below.
    if (host_ && host_->palette().color(QPalette::Window) != UiTheme::COL_BG) {
        QPalette pal = host_->palette();
        pal.setColor(QPalette::Window, UiTheme::COL_BG);
        host_->setPalette(pal);
    }

    Screen* old = current_.data();
    if (old) {
        if (host_ && host_->layout()) host_->layout()->removeWidget(old);
        old->hide();
        // The old screen may be the one whose button handler called us.
        old->deleteLater();
    }
    if (host_ && host_->layout()) host_->layout()->addWidget(next);
    current_ = next;
    current_id_ = id;
    next->show();
    settle_focus(next);
    emit screen_changed(id);
}

void Router::go(const QString& id, const QVariantMap& handed) {
    kept_ = handed;
    go(id);
    kept_.clear();
}

void Router::settle_focus(Screen* screen) {
    // A dialog, a card or the walkthrough over the new screen holds the keyboard itself.
    if (kit::blocking_overlay(screen)) return;
    if (!kit::focus_next_within(screen, true)) screen->setFocus();
    // A rebuild (a new scale or palette) is the same screen: nothing new to say.
    if (rebuilding_) return;
    const auto* title = screen->findChild<QLabel*>(QStringLiteral("ScreenTitle"));
    kit::announce_text(screen, title ? kit::spoken(title->text()) : screen->accessibleName());
}

void Router::rebuild() {
    if (current_id_.isEmpty()) return;
    kept_.clear();
    if (current_) current_->keep_state(kept_);
    rebuilding_ = true;
    go(current_id_);
    rebuilding_ = false;
    kept_.clear();
}

}  // namespace bodro
