// Every toast of the kit follows one rule: it stands on a backing of its own, it moves clear of
// the widgets marked with keep_clear_of_toasts(), and the newest replaces the one shown on the
// same parent, so quick messages never pile up.
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_private.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

QColor accent() { return UiTheme::COL_ACCENT; }
QColor good() { return UiTheme::COL_GOOD; }

constexpr const char* KEEP_CLEAR = "bodroKeepClearOfToasts";

// A line of text on a rounded panel-coloured backing, so it reads over the map, over a button or
// over a coloured strip alike.
class ToastLabel : public KitLabel {
public:
    ToastLabel(const QString& text, QWidget* parent, QColor backing) : KitLabel(text, parent), backing_(backing) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(UiTheme::COL_BORDER, 1));
            p.setBrush(backing_);
            const qreal r = UiTheme::px(12);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        }
        KitLabel::paintEvent(e);
    }

private:
    QColor backing_;
};

}  // namespace

const ScreenToastStyle ScreenToastStyle::MAP{18, &accent, 140, 1.4, 0.5};
const ScreenToastStyle ScreenToastStyle::MACHINE_CARD{16, &accent, 120, 1.5, 0.5, true};
const ScreenToastStyle ScreenToastStyle::RESEARCH{16, &accent, 140, 1.4, 0.5};
const ScreenToastStyle ScreenToastStyle::SERVICES{18, &accent, 140, 1.4, 0.5};
const ScreenToastStyle ScreenToastStyle::SETTINGS{18, &good, 120, 1.2, 0.4};

void keep_clear_of_toasts(QWidget* w) {
    if (w) w->setProperty(KEEP_CLEAR, true);
}

namespace kit {

QRect clear_of_marked(const QWidget* parent, QRect wanted, int direction) {
    QList<QRect> marked;
    for (const QWidget* w : parent->findChildren<QWidget*>()) {
        if (w->property(KEEP_CLEAR).toBool() && w->isVisibleTo(parent))
            marked << QRect(w->mapTo(parent, QPoint(0, 0)), w->size());
    }
    const int gap = UiTheme::px(6);
    const QRect room = parent->rect();
    // Stepped past whatever it would cover, for as long as it stays inside the parent; marked
    // widgets are few, so this ends after a few steps.
    QRect r = wanted;
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& m : marked) {
            if (!r.intersects(m)) continue;
            QRect next = r;
            if (direction > 0) next.moveTop(m.bottom() + 1 + gap);
            else next.moveBottom(m.top() - 1 - gap);
            if (!room.contains(next)) return r;
            r = next;
            moved = true;
        }
    }
    return r;
}

void replace_toasts(QWidget* parent, const QString& name) {
    for (QWidget* old : parent->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly)) delete old;
}

}  // namespace kit

void screen_toast(QWidget* root, const ScreenToastStyle& style, const QString& text) {
    if (!root) return;
    kit::replace_toasts(root, QStringLiteral("ScreenToast"));
    const QColor backing = style.inverse ? UiTheme::COL_TEXT : UiTheme::COL_PANEL;
    auto* label = new ToastLabel(text, root, backing);
    label->setFont(UiTheme::font(style.font_size));
    QPalette pal = label->palette();
    const QColor ink = style.color ? style.color() : UiTheme::COL_ACCENT;
    pal.setColor(QPalette::WindowText, style.inverse ? UiTheme::readable_on(ink, backing) : ink);
    label->setPalette(pal);
    label->setObjectName(QStringLiteral("ScreenToast"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(UiTheme::px(14), UiTheme::px(8), UiTheme::px(14), UiTheme::px(8));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);

    QPointer<QWidget> p(root);
    const int top = style.top_offset;
    kit::follow_parent(label, [label, p, top] {
        if (!p) return;
        // As wide as its text, within the parent less a margin on each side, centred.
        const int most = std::max(1, p->width() - 2 * UiTheme::px(16));
        const QMargins m = label->contentsMargins();
        const int one_line = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right() + 2;
        const int w = std::min(most, one_line);
        const QRect wanted((p->width() - w) / 2, UiTheme::px(top), w, kit::height_for(label, w));
        label->setGeometry(kit::clear_of_marked(p, wanted, +1));
    });
    kit::announce(label);
    label->raise();
    kit::fade_and_remove(label, style.hold_seconds, style.fade_seconds);
}

}  // namespace bodro
