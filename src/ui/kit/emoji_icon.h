#pragma once

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QPixmap;

namespace bodro {

// Qt never caches a colour emoji's width, so every measure of a text that holds one decodes the
// emoji's bitmap again, and a layout pass measures a label many times. An icon drawn once into a
// shared pixmap and shown in its own label keeps the text beside it plain.

// The emoji drawn in the font and pen colour, one line of the font high; shared by every caller.
const QPixmap& emoji_pixmap(const QString& emoji, const QFont& font, const QColor& pen);

// A fixed-size label showing emoji_pixmap; its "icon" property holds the emoji.
QLabel* emoji_icon_label(const QString& emoji, const QFont& font, const QColor& pen);

}  // namespace bodro
