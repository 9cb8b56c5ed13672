#pragma once
#include <memory>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace bodro {

// A text laid out in a font: its sizes on one line and wrapped, and, for a text that holds a
// colour emoji, its pictures. Qt shapes a text again at every measure and paint, and shaping a
// colour emoji decodes its bitmap again; screens that are built anew show the same texts in the
// same fonts every time. So every kit widget measures and draws its texts through this one store,
// keyed by text and font: a measure is taken once per flags and width, a picture once per box,
// flags, colour, pixel ratio and render hints. Copies share the same layout. For the GUI thread
// only.
class ShapedText {
public:
    ShapedText() = default;
    ShapedText(const QString& text, const QFont& font);

    const QString& text() const;
    const QFont& font() const;
    bool is_for(const QString& text, const QFont& font) const;

    // The size of QFontMetrics::boundingRect(QRect(0, 0, width, 2000), flags, text): without
    // Qt::TextWordWrap in the flags, the width does not matter.
    QSize size(int flags, int width) const;
    // On one line.
    QSize line_size() const;
    // The narrowest it wraps to: as wide as its widest word.
    int longest_word() const;
    // The font's average character width and line spacing, as a label's measure asks for them.
    int average_char_width() const;
    int line_spacing() const;

    // The same text in a font small enough that `needed` px fit into `room` px (itself when they
    // fit): a text is drawn smaller rather than cut off.
    ShapedText fitted(int needed, int room) const;

    // Draws as QPainter::drawText(rect, flags, text) does, in this font and the colour. A text that
    // holds a colour emoji is copied from its picture; other texts, and painters that scale or
    // rotate, draw directly.
    void draw(QPainter& p, const QRect& rect, int flags, const QColor& colour) const;

    struct Layout;

private:
    explicit ShapedText(std::shared_ptr<Layout> layout) : layout_(std::move(layout)) {}
    std::shared_ptr<Layout> layout_;
};

// The text as it is laid out: a space between two digits ("10 000") becomes a no-break space, so
// that a wrapped line never splits a number into what reads as two.
QString with_whole_numbers(const QString& text);

}  // namespace bodro
