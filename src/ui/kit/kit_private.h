#pragma once
// Helpers shared by the kit's own files; screens use ui_theme.h, kit_widgets.h and screen_parts.h.
#include <functional>

#include <QMargins>
#include <QRect>
#include <QString>

#include "ui/kit/kit_widgets.h"

class QWidget;

namespace bodro::kit {

// A box's content margins scaled to the content scale; the shadow takes the lowest rows of the box's rect,
// so it is added to the bottom margin.
QMargins content_margins(const BoxStyle& box);

// The screen theme's button: accent fill, lighter on hover, darker when pressed, grey when disabled.
ButtonLook theme_button_look();

// The height a widget needs at the given width (wrapped text included).
int height_for(QWidget* w, int width);

// Calls place() now and whenever w's parent is resized, for as long as w lives.
void follow_parent(QWidget* w, std::function<void()> place);
// Calls place() whenever `watched` is resized, moved, shown or hidden, for as long as w lives.
void follow_widget(QWidget* w, QWidget* watched, std::function<void()> place);

// Keeps w fully visible for hold_s, fades it out over fade_s (linear), then deletes it.
// Both waits belong to w, so they are dropped when w goes first (with its parent).
void fade_and_remove(QWidget* w, double hold_s, double fade_s);

// `wanted` (in parent's coordinates) moved down (direction > 0) or up past every widget marked
// with keep_clear_of_toasts() that it would cover, as far as the parent allows.
QRect clear_of_marked(const QWidget* parent, QRect wanted, int direction);

// Removes the toasts of that object name shown on parent: the newest replaces them.
void replace_toasts(QWidget* parent, const QString& name);

}  // namespace bodro::kit
