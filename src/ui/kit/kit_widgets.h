#pragma once
#include <array>

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QWidget>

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

// Paints a box (shadow, fill, border) into rect, in device pixels.
void paint_box(class QPainter& p, const QRectF& rect, const BoxStyle& box);

// Paints a box filling a widget of this size and pixel ratio from a shared picture of it, drawn
// once: its antialiased shadow layers cost far more to fill than to copy, and screens show many
// boxes of a few sizes. A box too large to keep is drawn directly.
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
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void animate_scale_to(double target);
    // The text's measures, kept while the text and font stay the same: a long list of buttons is
    // asked for them many times on every layout pass, and each fresh measure shapes the text.
    void check_measures() const;

    mutable QString measured_source_;  // text() when last measured
    mutable QString measured_text_;    // as laid out and painted
    mutable QSize text_size_{-1, -1};  // on one line
    mutable int longest_word_ = -1;
    mutable int wrap_width_ = -1;
    mutable int wrap_height_ = 0;
    int laid_width_ = -1;  // the width the button was last given, once it has been given one

    ButtonLook look_;
    bool hovered_ = false;
    bool press_animated_ = false;
    double scale_ = 1.0;
    int min_height_ = 48;
    QVariantAnimation* scale_anim_ = nullptr;
};

// A text label that keeps its size hints and the heights it was asked for, until its text, font,
// wrapping or margins change. A plain label measures its text anew for each question, and a layout
// pass asks many; a colour emoji in the text is decoded from its bitmap at every measure.
class KitLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int w) const override;

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Drops the kept measures when what they depend on is no longer what they were taken for.
    void check_measures() const;
    bool one_plain_line() const;
    // Names everything a measure of this label depends on, for measured_once.
    QString measure_key(char what, int width = 0) const;

    struct Height {
        int width;
        int height;
    };
    mutable QString measured_text_;
    mutable bool measured_wrap_ = false;
    mutable std::array<int, 4> measured_shape_{};  // alignment, margin, indent, frame
    mutable QMargins measured_margins_;
    mutable QString measured_font_key_;  // QFont::key() is slow to build and asked for at every measure
    mutable bool valid_ = false;
    mutable QSize hint_, min_hint_;
    mutable QList<Height> heights_;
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
