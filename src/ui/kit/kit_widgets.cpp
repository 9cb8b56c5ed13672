#include "ui/kit/kit_widgets.h"

#include <algorithm>
#include <cmath>

#include <QEnterEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui/kit/device_image.h"
#include "ui/kit/kit_private.h"
#include "ui/kit/motion.h"
#include "ui/kit/shaped_text.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

}  // namespace

// --- boxes ---

void paint_box(QPainter& p, const QRectF& rect, const BoxStyle& box) {
    const double shadow = box.shadow > 0 ? UiTheme::pxf(box.shadow) : 0.0;
    const QRectF r = rect.adjusted(0, 0, 0, -shadow);
    if (r.width() <= 0 || r.height() <= 0) return;
    const double radius = std::min(UiTheme::pxf(box.radius), std::min(r.width(), r.height()) / 2.0);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    if (shadow > 0) {
        // A soft drop shadow from a few offset copies of the box; the layers add up to black at
        // 35 % right under the box and thin out downwards. On the light palette that reads as a
        // hard grey underline, so there it is a faint one.
        const int layers = std::max(1, static_cast<int>(std::ceil(shadow)));
        const double peak = UiTheme::dark ? 0.35 : 0.12;
        const double layer_alpha = 1.0 - std::pow(1.0 - peak, 1.0 / layers);
        const QPainterPath body = rounded(r, radius);
        const bool see_through = box.bg.alpha() < 255;
        p.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(layer_alpha)));
        for (int i = 1; i <= layers; ++i) {
            QPainterPath layer = rounded(r.translated(0, shadow * i / layers), radius);
            if (see_through) layer = layer.subtracted(body);
            p.drawPath(layer);
        }
    }
    if (box.bg.alpha() > 0) {
        p.setBrush(box.bg);
        p.drawRoundedRect(r, radius, radius);
    }
    if (box.border_w > 0 && box.border_c.alpha() > 0) {
        const double bw = std::max(1.0, UiTheme::pxf(box.border_w));
        QPen pen(box.border_c, bw);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF inner = r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
        const double ir = std::max(0.0, radius - bw / 2);
        p.drawRoundedRect(inner, ir, ir);
    }
    p.restore();
}

namespace kit {

QMargins content_margins(const BoxStyle& box) {
    const QMargins& m = box.margins;
    const int shadow = box.shadow > 0 ? UiTheme::px(box.shadow) : 0;
    return QMargins(UiTheme::px(m.left()), UiTheme::px(m.top()), UiTheme::px(m.right()),
                    UiTheme::px(m.bottom()) + shadow);
}

int height_for(QWidget* w, int width) {
    int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
    if (h < 0) h = w->sizeHint().height();
    return std::max(h, w->minimumSizeHint().height());
}

namespace {

// Calls place() on the watched widget's resizes (and, when asked, its moves and showing); it
// belongs to w, so it goes with it.
class Follower : public QObject {
public:
    Follower(QWidget* w, QWidget* watched, bool moves, std::function<void()> place)
        : QObject(w), moves_(moves), place_(std::move(place)) {
        if (watched) watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::Resize || (moves_ && (t == QEvent::Move || t == QEvent::Show || t == QEvent::Hide))) place_();
        return false;
    }

private:
    bool moves_;
    std::function<void()> place_;
};

}  // namespace

void follow_parent(QWidget* w, std::function<void()> place) {
    place();
    new Follower(w, w->parentWidget(), false, std::move(place));
}

void follow_widget(QWidget* w, QWidget* watched, std::function<void()> place) {
    new Follower(w, watched, true, std::move(place));
}

void fade_and_remove(QWidget* w, double hold_s, double fade_s) {
    const int hold_ms = static_cast<int>(std::lround(hold_s * 1000));
    const int fade_ms = static_cast<int>(std::lround(fade_s * 1000));
    // A precise timer: the default coarse one may fire up to 5 % early, cutting the hold short.
    QTimer::singleShot(hold_ms, Qt::PreciseTimer, w, [w, fade_ms] {
        if (reduced_motion()) {
            w->hide();
            w->deleteLater();
            return;
        }
        // The effect lives only for the fade of this small widget and goes with it.
        auto* effect = new DeviceOpacityEffect(w);
        effect->setOpacity(1.0);
        w->setGraphicsEffect(effect);
        auto* anim = new QPropertyAnimation(effect, "opacity", w);
        anim->setDuration(fade_ms);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
        anim->setEasingCurve(QEasingCurve::Linear);
        QObject::connect(anim, &QAbstractAnimation::finished, w, [w] {
            w->hide();
            w->deleteLater();
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

}  // namespace kit

// --- KitButton ---

namespace {
constexpr int TEXT_FLAGS = Qt::AlignCenter | Qt::TextWordWrap;
}

KitButton::KitButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    // Tab reaches every button, a click gives none the focus: the ring shows only for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (press_animated_) animate_scale_to(0.96);
    });
    connect(this, &QAbstractButton::released, this, [this] {
        if (press_animated_) animate_scale_to(1.0);
    });
}

void KitButton::set_look(const ButtonLook& look) {
    look_ = look;
    setFont(UiTheme::font(look_.font_size));
    updateGeometry();
    update();
}

void KitButton::set_min_height_logical(int logical) {
    min_height_ = logical;
    updateGeometry();
}

void KitButton::set_press_animation(bool on) { press_animated_ = on; }

void KitButton::set_press_scale(double s) {
    scale_ = s;
    update();
}

void KitButton::animate_scale_to(double target) {
    if (kit::reduced_motion()) {
        set_press_scale(1.0);
        return;
    }
    if (!scale_anim_) {
        scale_anim_ = new QVariantAnimation(this);
        scale_anim_->setDuration(100);
        scale_anim_->setEasingCurve(QEasingCurve::Linear);
        connect(scale_anim_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { set_press_scale(v.toDouble()); });
    }
    // Each change starts from where the scale is now, so a quick tap shrinks only part way.
    scale_anim_->stop();
    scale_anim_->setStartValue(scale_);
    scale_anim_->setEndValue(target);
    scale_anim_->start();
}

const ShapedText& KitButton::shaped() const {
    if (shaped_source_ != text() || shaped_.font() != font()) {
        shaped_source_ = text();
        shaped_ = ShapedText(with_whole_numbers(shaped_source_), font());
    }
    return shaped_;
}

QSize KitButton::sizeHint() const {
    const QSize text_size = shaped().line_size();
    const QMargins m = kit::content_margins(look_.normal);
    QSize s(text_size.width() + m.left() + m.right(), std::max(UiTheme::px(min_height_), text_size.height() + m.top() + m.bottom()));
    // Under its fixed vertical policy a layout never makes the button taller than this hint,
    // whatever its height for its width; so once the button has a width that wraps its text, the
    // hint asks for the wrapped height.
    if (laid_width_ > 0 && hasHeightForWidth()) s.setHeight(std::max(s.height(), heightForWidth(laid_width_)));
    if (layout()) s = s.expandedTo(layout()->sizeHint());
    return s.expandedTo(minimumSize());
}

QSize KitButton::minimumSizeHint() const {
    const QMargins m = kit::content_margins(look_.normal);
    QSize s(shaped().longest_word() + m.left() + m.right(), UiTheme::px(min_height_));
    if (layout()) s = s.expandedTo(layout()->minimumSize());
    return s;
}

bool KitButton::hasHeightForWidth() const { return !layout() && !text().isEmpty(); }

int KitButton::heightForWidth(int w) const {
    const QMargins m = kit::content_margins(look_.normal);
    const int inner = std::max(1, w - m.left() - m.right());
    const ShapedText& t = shaped();
    // Wide enough for the whole text on one line: no need to lay it out again.
    const int text_h = inner >= t.line_size().width() ? t.line_size().height() : t.size(TEXT_FLAGS, inner).height();
    return std::max(UiTheme::px(min_height_), text_h + m.top() + m.bottom());
}

void KitButton::resizeEvent(QResizeEvent* e) {
    QAbstractButton::resizeEvent(e);
    if (e->size().width() == laid_width_) return;
    const int before = sizeHint().height();
    laid_width_ = e->size().width();
    // A new width may wrap the text onto more or fewer lines: the layout is asked again, and the
    // width it gives does not depend on the height, so the second pass settles it.
    if (sizeHint().height() != before) updateGeometry();
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const BoxStyle* box = &look_.normal;
    QColor text_color = look_.text_normal;
    if (!isEnabled()) {
        box = &look_.disabled;
        text_color = look_.text_disabled;
    } else if (isDown()) {
        box = &look_.pressed;
        text_color = look_.text_pressed;
    } else if (hovered_) {
        box = &look_.hover;
        text_color = look_.text_hover;
    }
    if (scale_ != 1.0) {
        // Shrink about the centre.
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(scale_, scale_);
        p.translate(-c);
    }
    paint_box_once(p, size(), devicePixelRatioF(), *box);
    if (!text().isEmpty()) {
        const QRect inner = rect().marginsRemoved(kit::content_margins(*box));
        // A word wider than the button (a whole number in a narrow column at a large scale) is
        // drawn smaller rather than cut off at both ends.
        const ShapedText& t = shaped();
        t.fitted(t.longest_word(), inner.width()).draw(p, inner, TEXT_FLAGS, text_color);
    }
    if (hasFocus()) paint_focus_ring(p, QRectF(rect()), *box);
}

void paint_focus_ring(QPainter& p, const QRectF& rect, const BoxStyle& box) {
    const double shadow = box.shadow > 0 ? UiTheme::pxf(box.shadow) : 0.0;
    const double w = std::max(2.0, UiTheme::pxf(4));
    const QRectF outer = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2 - shadow);
    const QRectF inner = outer.adjusted(w * 0.75, w * 0.75, -w * 0.75, -w * 0.75);
    if (inner.width() <= 0 || inner.height() <= 0) return;
    const double radius = std::max(0.0, std::min(UiTheme::pxf(box.radius), std::min(outer.width(), outer.height()) / 2.0));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A light ring with a dark line inside it, so that it shows on every fill of either palette.
    p.setPen(QPen(QColor(235, 250, 255), w));
    p.drawRoundedRect(outer, radius, radius);
    const double inner_radius = std::max(0.0, radius - w * 0.75);
    p.setPen(QPen(QColor(15, 20, 30), w / 2));
    p.drawRoundedRect(inner, inner_radius, inner_radius);
    p.restore();
}

void KitButton::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void KitButton::leaveEvent(QEvent* e) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// --- KitLabel ---

bool KitLabel::plain() const {
    return textFormat() == Qt::PlainText && !text().isEmpty() && frameWidth() == 0 && margin() == 0 && indent() <= 0 &&
           !buddy();
}

const ShapedText& KitLabel::shaped() const {
    if (!shaped_.is_for(text(), font())) shaped_ = ShapedText(text(), font());
    return shaped_;
}

int KitLabel::text_flags() const {
    return QStyle::visualAlignment(layoutDirection(), alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
}

QSize KitLabel::size_for_width(int w) const {
    if (minimumWidth() > 0) w = std::max(w, minimumWidth());
    const ShapedText& t = shaped();
    // Centring is left out of a measure, as the plain label leaves it: it only rounds.
    const int flags = text_flags() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    // Without a width, a wrapped text tries a line of eighty characters, then narrower ones for a
    // short text, so that it does not stretch into one long line.
    const bool try_width = w < 0 && wordWrap();
    if (try_width)
        w = std::min(t.average_char_width() * 80, maximumWidth());
    else if (w < 0)
        w = 2000;
    const QMargins m = contentsMargins();
    w -= m.left() + m.right();
    QSize size = t.size(flags, w);
    if (try_width && size.height() < 4 * t.line_spacing() && size.width() > w / 2) size = t.size(flags, w / 2);
    if (try_width && size.height() < 2 * t.line_spacing() && size.width() > w / 4) size = t.size(flags, w / 4);
    return (size + QSize(m.left() + m.right(), m.top() + m.bottom())).expandedTo(minimumSize());
}

QSize KitLabel::sizeHint() const {
    if (!plain()) return QLabel::sizeHint();
    return size_for_width(-1);
}

QSize KitLabel::minimumSizeHint() const {
    if (!plain()) return QLabel::minimumSizeHint();
    // One line's height and the narrowest width it wraps to, no taller than the preferred size.
    const QSize hint = size_for_width(-1);
    return {size_for_width(0).width(), std::min(hint.height(), size_for_width(QWIDGETSIZE_MAX).height())};
}

int KitLabel::heightForWidth(int w) const {
    if (!plain()) return QLabel::heightForWidth(w);
    return size_for_width(w).height();
}

void KitLabel::paintEvent(QPaintEvent* e) {
    if (!plain()) {
        QLabel::paintEvent(e);
        return;
    }
    const QRect inner = contentsRect();
    const ShapedText& t = shaped();
    QPainter p(this);
    // One line wider than the label (a long title at a large scale) is drawn smaller rather than
    // cut off.
    const ShapedText& shown = wordWrap() ? t : t.fitted(t.line_size().width(), inner.width());
    shown.draw(p, inner, text_flags(), palette().color(foregroundRole()));
}

// --- KitPanel ---

KitPanel::KitPanel(const BoxStyle& box, QWidget* parent) : QWidget(parent), box_(box), body_(new QVBoxLayout(this)) {
    body_->setContentsMargins(kit::content_margins(box_));
    body_->setSpacing(UiTheme::px(4));
}

void KitPanel::set_box(const BoxStyle& box) {
    box_ = box;
    body_->setContentsMargins(kit::content_margins(box_));
    update();
}

void KitPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_box_once(p, size(), devicePixelRatioF(), box_);
}

}  // namespace bodro
