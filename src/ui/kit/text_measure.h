#pragma once
#include <functional>

#include <QRect>
#include <QSize>
#include <QString>

class QFont;

namespace bodro {

// QFontMetrics::boundingRect, measured once per run for each font, box, flags and text. Qt never
// caches a colour emoji's width, so measuring a text that holds one decodes the emoji's bitmap
// again; screens that are built anew show the same texts in the same fonts every time. For the
// GUI thread only.
QRect measured_text_rect(const QFont& font, const QRect& box, int flags, const QString& text);

// The text as it is laid out: a space between two digits ("10 000") becomes a no-break space, so
// that a wrapped line never splits a number into what reads as two.
QString with_whole_numbers(const QString& text);

// The font a text `needed` px wide is drawn in to fit `room` px: smaller in proportion where it
// would be cut off, the same otherwise (and for a font not sized in pixels).
QFont fitted_font(const QFont& font, int needed, int room);

// The same for any measure: measure() once per key (which must name everything the size depends
// on), its result after that.
QSize measured_once(const QString& key, const std::function<QSize()>& measure);

}  // namespace bodro
