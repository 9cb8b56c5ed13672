#pragma once
// Explanations on demand: hovering with a mouse shows a widget's tip as a tooltip, and so does a
// long press with a finger (or a held mouse button); a press that showed its tip does not also
// count as a tap.
#include <functional>

#include <QString>

class QPoint;
class QWidget;

namespace bodro::kit {

inline constexpr int LONG_PRESS_MS = 550;
// Logical pixels a finger may wander before the press is a drag rather than a long press.
inline constexpr double LONG_PRESS_SLOP = 12.0;

// One tip for the whole widget.
void set_tip(QWidget* w, const QString& text);
// A tip that depends on where the pointer is (a canvas of several items); "" where there is none.
void set_tip(QWidget* w, std::function<QString(const QPoint&)> tip_at);

// The tip's text as the tooltip shows it: wrapped, line breaks kept.
QString tip_markup(const QString& text);

}  // namespace bodro::kit
