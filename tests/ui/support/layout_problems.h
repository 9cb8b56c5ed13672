/*
 * Walks all descendants of a root widget and returns a text for each problem, so an empty list
 * means none was found. Just labels and KitButtons are measured, and a button only by its width
 * and position. inside_scroll_area() is asked before a bounds problem is reported, because
 * scrolled content may lie outside the window. Sizes are read as they stand, so the layout must be
 * settled before the call.
 */
#pragma once
// What a player would see as broken in a laid-out window: texts cut off by their label or button,
// and widgets reaching out of the window (outside a scrolling area).
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include "ui/kit/kit_widgets.h"

namespace bodro::testing {

inline bool inside_scroll_area(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p)) return true;
    return false;
}

inline QStringList layout_problems(QWidget* root) {
    QStringList problems;
    const QRect bounds = root->rect();
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0) continue;
        const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
        const QString name = w->metaObject()->className() + QString(" ");
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty()) continue;
            const QString what = name + "\"" + label->text().left(40) + "\"";
            if (label->wordWrap()) {
                // One pixel of slack is allowed: a label 40 high passes when its text needs 41 and
                // is reported at 42.
                if (label->heightForWidth(label->width()) > label->height() + 1) problems << what + " is cut off below";
            } else if (label->sizeHint().width() > label->width() + 1) {
                problems << what + " is cut off at the side";
            }
            if (!inside_scroll_area(w, root) && !bounds.contains(r)) problems << what + " sticks out of the window";
        } else if (auto* button = qobject_cast<KitButton*>(w)) {
            const QString what = name + "\"" + button->text() + "\"";
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width() + 1)
                problems << what + " is narrower than its text";
            if (!inside_scroll_area(w, root) && !bounds.contains(r)) problems << what + " sticks out of the window";
        }
    }
    return problems;
}

}  // namespace bodro::testing
