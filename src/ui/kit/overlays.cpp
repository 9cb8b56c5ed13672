// The kit's overlays: each adds itself on top of the parent it is given, follows the parent's size,
// and is a child of it, so it goes when the parent goes.
#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "services/game_state.h"
#include "ui/kit/escape_action.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_private.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/overlay_focus.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

QColor toast_colour(const QString& kind) {
    if (kind == QLatin1String("success")) return UiTheme::COL_GOOD;
    if (kind == QLatin1String("warn")) return UiTheme::COL_WARN;
    if (kind == QLatin1String("error")) return UiTheme::COL_BAD;
    return UiTheme::COL_INFO;
}

// The toast's colour bar paints itself: a widget that fills its background from the palette
// stays solid while its toast fades, then vanishes at once.
class ToastBar : public QWidget {
public:
    explicit ToastBar(const QColor& colour) {
        setObjectName(QStringLiteral("ToastBar"));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, colour);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Window)); }
};

void close_overlay(QWidget* w) {
    w->hide();
    w->deleteLater();
}

// The dimmed layer of a confirmation: it takes every pointer event over the whole parent, so
// nothing beneath can be tapped, and a tap on it does nothing.
class DimLayer : public QWidget {
    Q_OBJECT  // named for assistive technology, which otherwise takes it for a plain widget

public:
    DimLayer() {
        kit::set_accessible_role(this, QAccessible::Dialog);
        setObjectName(QStringLiteral("KitConfirm"));
        setAttribute(Qt::WA_NoMousePropagation);
        setAttribute(Qt::WA_AcceptTouchEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.62f));
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
                e->accept();
                return true;
            default:
                return QWidget::event(e);
        }
    }
};

}  // namespace

void kit::toast(QWidget* parent, const QString& text, const QString& kind) {
    if (!parent) return;
    kit::replace_toasts(parent, QStringLiteral("KitToast"));
    KitPanel* panel = kit::panel(UiTheme::COL_PANEL, 12);
    panel->setObjectName(QStringLiteral("KitToast"));
    panel->setParent(parent);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout;
    row->setSpacing(UiTheme::px(10));
    auto* bar = new ToastBar(toast_colour(kind));
    bar->setFixedWidth(UiTheme::px(4));
    bar->setMinimumHeight(UiTheme::px(40));
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QLabel* label = kit::label(text, 15, UiTheme::COL_TEXT);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(bar);
    row->addWidget(label, 1);
    panel->body()->addLayout(row);

    // Across the bottom, 16 in from the sides, from 90 to 24 above the bottom edge, or above what
    // it must keep clear of there (a banner strip); a longer text makes it grow upwards rather
    // than be cut off.
    QPointer<QWidget> p(parent);
    kit::follow_parent(panel, [panel, p] {
        if (!p) return;
        const int w = std::max(1, p->width() - 2 * UiTheme::px(16));
        const int h = std::max(UiTheme::px(66), kit::height_for(panel, w));
        panel->setGeometry(kit::clear_of_marked(p, QRect(UiTheme::px(16), p->height() - UiTheme::px(24) - h, w, h), -1));
    });
    kit::announce(panel);
    panel->raise();
    kit::fade_and_remove(panel, 3.0, 0.4);
}

void kit::confirm(QWidget* parent, const QString& ctitle, const QString& body, const QString& confirm_label,
                      std::function<void()> callback) {
    if (!parent) return;
    auto* dim = new DimLayer;
    dim->setAccessibleName(ctitle);
    dim->setAccessibleDescription(body);
    dim->setParent(parent);
    auto* centre = new QVBoxLayout(dim);
    centre->setContentsMargins(UiTheme::px(16), UiTheme::px(16), UiTheme::px(16), UiTheme::px(16));

    KitPanel* panel = kit::panel(UiTheme::COL_PANEL, 16);
    panel->setObjectName(QStringLiteral("ConfirmPanel"));
    panel->setMinimumWidth(UiTheme::px(340));
    panel->body()->setSpacing(UiTheme::px(12));
    QLabel* t = kit::label(ctitle, 20, UiTheme::COL_ACCENT);
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    QLabel* b = kit::label(body, 15);
    b->setAlignment(Qt::AlignCenter);
    b->setWordWrap(true);
    panel->body()->addWidget(t);
    panel->body()->addWidget(b);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(UiTheme::px(8));
    KitButton* cancel = kit::button_secondary(QStringLiteral("Отмена"), 48);
    KitButton* ok = kit::button_danger(confirm_label, 48);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    panel->body()->addLayout(buttons);
    centre->addWidget(panel, 0, Qt::AlignCenter);

    QObject::connect(cancel, &QAbstractButton::clicked, dim, [dim] { close_overlay(dim); });
    kit::on_escape(dim, cancel);
    QObject::connect(ok, &QAbstractButton::clicked, dim, [dim, ok, cancel, callback] {
        // One answer per dialog, even if the callback takes its time.
        ok->setEnabled(false);
        cancel->setEnabled(false);
        QPointer<QWidget> guard(dim);
        if (callback) callback();
        if (guard) close_overlay(dim);
    });

    QPointer<QWidget> p(parent);
    kit::follow_parent(dim, [dim, panel, p] {
        if (!p) return;
        dim->setGeometry(p->rect());
        panel->setMaximumWidth(std::max(UiTheme::px(340), p->width() - 2 * UiTheme::px(16)));
    });
    dim->show();
    dim->raise();
    kit::hold_focus(dim, ok);
}

namespace {

// A hint laid over its parent must leave the screen's controls free: on the map it sits above the
// bottom bar, clear of the HUD's pause, speed and menu buttons; under any other header.
int hint_top(QWidget& parent, int height) {
    const int gap = UiTheme::px(8);
    if (auto* bar = parent.findChild<QWidget*>(QStringLiteral("MapBottomBar")); bar && bar->isVisibleTo(&parent))
        return std::max(gap, bar->mapTo(&parent, QPoint(0, 0)).y() - gap - height);
    if (auto* header = parent.findChild<QWidget*>(QStringLiteral("ScreenHeader")); header && header->isVisibleTo(&parent))
        return header->mapTo(&parent, QPoint(0, header->height())).y() + gap;
    return gap;
}

}  // namespace

void kit::hint(QWidget* parent, GameState& game, const QString& id, const QString& text) {
    if (!parent) return;
    const std::string key = id.toStdString();
    if (game.hint_seen(key)) return;

    KitPanel* panel = kit::panel(UiTheme::COL_PANEL_LIGHT, 12);
    panel->setObjectName(QStringLiteral("KitHint"));
    panel->setParent(parent);
    // It takes the taps over its own area; they must not reach the screen beneath (the map).
    panel->setAttribute(Qt::WA_NoMousePropagation);
    panel->body()->setSpacing(UiTheme::px(4));
    QLabel* label = kit::label(QStringLiteral("💡 ") + text, 14, UiTheme::COL_INFO);
    label->setWordWrap(true);
    KitButton* ok = kit::button(QStringLiteral("Понятно"), 40, 13);
    panel->body()->addWidget(label);
    panel->body()->addWidget(ok);

    QPointer<GameState> g(&game);
    // A hint takes only its own taps; the screen beneath stays in use.
    kit::on_escape(panel, ok, kit::Beneath::FREE);

    // A screen with a header and a column gets the hint in that column, between the header and
    // the content: it pushes the content down instead of covering it.
    QWidget* header = parent->findChild<QWidget*>(QStringLiteral("ScreenHeader"), Qt::FindDirectChildrenOnly);
    auto* column = qobject_cast<QBoxLayout*>(parent->layout());
    const int header_at = header && column ? column->indexOf(header) : -1;
    if (header_at >= 0) {
        auto* room = new QWidget;
        room->setObjectName(QStringLiteral("KitHintRoom"));
        auto* inset = new QVBoxLayout(room);
        inset->setContentsMargins(UiTheme::px(8), 0, UiTheme::px(8), 0);
        inset->addWidget(panel);
        column->insertWidget(header_at + 1, room);
        // The room outlives the hint for this visit: the content stays where the finger found it.
        QObject::connect(ok, &QAbstractButton::clicked, panel, [panel, room, g, key] {
            if (g) g->mark_hint(key);
            room->setFixedHeight(room->height());
            close_overlay(panel);
        });
        return;
    }

    QObject::connect(ok, &QAbstractButton::clicked, panel, [panel, g, key] {
        if (g) g->mark_hint(key);
        close_overlay(panel);
    });
    QPointer<QWidget> p(parent);
    kit::follow_parent(panel, [panel, p] {
        if (!p) return;
        const int w = std::max(1, p->width() - 2 * UiTheme::px(8));
        const int h = kit::height_for(panel, w);
        panel->setGeometry(UiTheme::px(8), hint_top(*p, h), w, h);
    });
    panel->show();
    panel->raise();
    // The map's bottom bar may be laid out after the hint was built; it follows it.
    if (auto* bar = parent->findChild<QWidget*>(QStringLiteral("MapBottomBar"))) {
        kit::follow_widget(panel, bar, [panel, p] {
            if (!p) return;
            panel->move(UiTheme::px(8), hint_top(*p, panel->height()));
        });
    }
}

void kit::empty_state(QWidget* parent, const QString& icon, const QString& title_text, const QString& body,
                          const QString& action_label, std::function<void()> action) {
    if (!parent) return;
    // Only the block itself is placed over the parent (centred), so whatever lies around it, such
    // as a header with its back button, stays tappable.
    auto* stack = new QWidget(parent);
    stack->setObjectName(QStringLiteral("KitEmptyState"));
    auto* col = new QVBoxLayout(stack);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(UiTheme::px(8));
    QLabel* i = kit::label(icon, 52, UiTheme::COL_TEXT_DIM);
    QLabel* t = kit::label(title_text, 18);
    QLabel* b = kit::muted(body, 14);
    t->setWordWrap(true);
    b->setWordWrap(true);
    for (QLabel* l : {i, t, b}) {
        l->setAlignment(Qt::AlignCenter);
        col->addWidget(l);
    }
    if (!action_label.isEmpty() && action) {
        KitButton* btn = kit::button(action_label, 48);
        QObject::connect(btn, &QAbstractButton::clicked, stack, [action] { action(); });
        col->addWidget(btn);
    }

    QPointer<QWidget> p(parent);
    kit::follow_parent(stack, [stack, p] {
        if (!p) return;
        // At least 300 wide, at most the parent less a small margin (or all of a narrower parent).
        const int cap = std::max({1, std::min(UiTheme::px(300), p->width()), p->width() - 2 * UiTheme::px(16)});
        const int w = std::min(std::max(UiTheme::px(300), stack->sizeHint().width()), cap);
        const int h = kit::height_for(stack, w);
        stack->setGeometry((p->width() - w) / 2, std::max(0, (p->height() - h) / 2), w, h);
    });
    stack->show();
    stack->raise();
}

}  // namespace bodro

#include "overlays.moc"
