#pragma once
// What assistive technology (a screen reader over AT-SPI, say) learns of the kit's widgets, through
// Qt's accessibility interfaces:
//  - a button or tile is named by its text without its emoji (or by its accessible name, which
//    icon-only buttons are given), says whether it is checked when it can be, and is pressed by
//    its action; the buttons of a segmented switch are radio buttons, the checked one the choice;
//  - a list row (KitRow, make_row) is one item named by its title, its subtitle and figure its
//    description, its button its action;
//  - a widget given a role here (a dialog, an alert) reports it; a label is read without emoji;
//  - announce() tells that a toast or a notice has appeared.
#include <QAccessible>

class QString;
class QWidget;

namespace bodro::kit {

// Once per program, before the first window shows; the window does it.
void install_accessibility();

// The role `w` reports instead of its class's (Dialog for a confirmation, AlertMessage for a toast).
void set_accessible_role(QWidget* w, QAccessible::Role role);

// Shows `w` as news to be read out at once: an alert with its text, as a toast is.
void announce(QWidget* w);

// Reads out `text` for a screen just shown (its title), through an unseen alert of its own.
void announce_text(QWidget* screen, const QString& text);

}  // namespace bodro::kit
