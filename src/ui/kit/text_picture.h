#pragma once
#include <QRect>
#include <QString>

class QPainter;

namespace bodro {

// Whether the text holds a colour emoji (or a symbol the emoji face draws).
bool holds_colour_emoji(const QString& text);

// Draws the text as QPainter::drawText(rect, flags, text) does, in the painter's font and pen. Qt
// shapes a text again at every paint, and shaping a colour emoji decodes its bitmap again (it keeps
// no colour glyph's width), so a text that holds one is drawn once into a shared picture that later
// paints of the same text, font, box, flags and colour copy. Other texts, and painters that scale or
// rotate, draw directly. For the GUI thread only.
void draw_text_once(QPainter& p, const QRect& rect, int flags, const QString& text);

}  // namespace bodro
