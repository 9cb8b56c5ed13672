#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QWidget>

#include "ui/kit/shaped_text.h"

class QVBoxLayout;
class QVariantAnimation;

namespace bodro {

// A flat box: fill, one corner radius, content margins, optional border and shadow (logical px).
struct BoxStyle {
    QColor bg = Qt::transparent;
    double radius = 0;
    double border_w = 0;
    QColor border_c = Qt::transparent;
    double shadow = 0;
    QMargins margins{14, 14, 14, 14};
};

// Paints a box (shadow, fill, border) into rect, in the painter's pixels: logical px already scaled.
void paint_box(class QPainter& p, const QRectF& rect, const BoxStyle& box);

// Paints a box filling a widget of this size and pixel ratio from nine slices of a small shared
// picture of its style: its antialiased shadow layers cost far more to fill than to copy, and at a
// phone's pixel ratio a box is seven times the pixels. The corners are copied, the sides repeated
// along the middle and the middle filled, so a box of any size needs no picture of its own; each
// lands on the device's pixels where direct painting puts it. Under more than a translation (a
// pressed button's shrink) the box is drawn directly.
void paint_box_once(class QPainter& p, const QSize& size, double dpr, const BoxStyle& box);

// The keyboard focus ring drawn around a focused box.
void paint_focus_ring(class QPainter& p, const QRectF& rect, const BoxStyle& box);

// The look of a button in its four states.
struct ButtonLook {
    BoxStyle normal, hover, pressed, disabled;
    QColor text_normal, text_hover, text_pressed, text_disabled;
    double font_size = 18;
};

// A custom-painted push button: a box per state, centred text, and an optional press scale.
class KitButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(double pressScale READ press_scale WRITE set_press_scale)

public:
    explicit KitButton(const QString& text = {}, QWidget* parent = nullptr);
    void set_look(const ButtonLook& look);
    const ButtonLook& look() const { return look_; }
    void set_min_height_logical(int logical);
    void set_press_animation(bool on);
    bool has_press_animation() const { return press_animated_; }
    double press_scale() const { return scale_; }
    void set_press_scale(double s);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A long text wraps at word boundaries rather than being cut off.
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void animate_scale_to(double target);
    // The text as laid out, shaped in the button's font.
    const ShapedText& shaped() const;

    mutable ShapedText shaped_;
    mutable QString shaped_source_;  // text() when last shaped
    int laid_width_ = -1;  // the width the button was last given, once it has been given one

    ButtonLook look_;
    bool hovered_ = false;
    bool press_animated_ = false;
    double scale_ = 1.0;
    int min_height_ = 48;
    QVariantAnimation* scale_anim_ = nullptr;
};

// A text label whose plain text is measured and drawn as a shaped text: a plain label measures its
// text anew for each question, and a layout pass asks many.
class KitLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Plain text with no frame, margin, indent or buddy: what this label measures and paints itself.
    bool plain() const;
    const ShapedText& shaped() const;
    int text_flags() const;
    // The plain label's size at width w (-1: its preferred width), measured as the plain label does.
    QSize size_for_width(int w) const;

    mutable ShapedText shaped_;
};

// A padded panel that paints its box behind its content.
class KitPanel : public QWidget {
    Q_OBJECT

public:
    explicit KitPanel(const BoxStyle& box, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return body_; }
    const BoxStyle& box() const { return box_; }
    void set_box(const BoxStyle& box);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BoxStyle box_;
    QVBoxLayout* body_;
};

}  // namespace bodro
