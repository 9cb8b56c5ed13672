/*
 * Builds the kit's widgets and gives them their look from the UiTheme palette. Boxes from box()
 * are gathered into a ButtonLook, which starts as theme_button_look() and is then altered for each
 * sort of button. Colours are read when a look is put together, and the segmented row puts its
 * looks together again at each click. The bar and the gradient are private classes returned as
 * plain widgets, so set_bar() finds its way back through the child named Fill. The builders pass
 * no parent, so the caller has to place what it gets in a layout or under a parent.
 */
#include "ui/kit/kit_factory.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "ui/kit/device_image.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_private.h"
#include "ui/kit/motion.h"
#include "ui/kit/ui_theme.h"

namespace bodro::kit {

namespace {

// A border or shadow of zero leaves the BoxStyle defaults untouched, so border_c counts only
// together with a positive border_w.
BoxStyle box(const QColor& bg, double radius, double border_w = 0, const QColor& border_c = Qt::transparent,
             double shadow = 0) {
    BoxStyle b;
    b.bg = bg;
    b.radius = radius;
    if (border_w > 0) {
        b.border_w = border_w;
        b.border_c = border_c;
    }
    if (shadow > 0) b.shadow = shadow;
    return b;
}

BoxStyle panel_box(const QColor& color, double radius) { return box(color, radius, 1, UiTheme::COL_BORDER, 4); }
// A track with a "Fill" child that keeps its ratio when a layout stretches the bar.
class KitBar : public QWidget {
public:
    // The ratio starts at 1, so a new bar is full until set() is called. The fill is a bare child
    // widget that shows its colour only because auto-fill paints its palette's Window role.
    KitBar(int width, int height, const QColor& fill_color) : track_(UiTheme::COL_PANEL_LIGHT) {
        setMinimumSize(UiTheme::px(width), UiTheme::px(height));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        fill_ = new QWidget(this);
        fill_->setObjectName(QStringLiteral("Fill"));
        fill_->setAutoFillBackground(true);
        set_fill_color(fill_color);
        place_fill();
    }
    // Without a layout of its own the bar would have no valid hint; with the fixed vertical
    // policy, this is what gives it its height in a layout.
    QSize sizeHint() const override { return minimumSize(); }

    // The ratio is stored as given and clamped only when placed. It must not be NaN, which
    // std::clamp would pass through; set_bar() turns that into 0 beforehand.
    void set(double ratio, const QColor& color) {
        ratio_ = ratio;
        set_fill_color(color);
        place_fill();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), track_);
    }
    // The fill is not in a layout, so its width has to be worked out again from the stored ratio
    // whenever the track changes size.
    void resizeEvent(QResizeEvent*) override { place_fill(); }

private:
    void set_fill_color(const QColor& color) {
        QPalette pal = fill_->palette();
        pal.setColor(QPalette::Window, color);
        fill_->setPalette(pal);
    }
    // Before the first layout pass a widget's width is a placeholder, so the given minimum counts.
    int bar_width() const { return testAttribute(Qt::WA_Resized) ? std::max(width(), minimumWidth()) : minimumWidth(); }
    int bar_height() const { return testAttribute(Qt::WA_Resized) ? height() : minimumHeight(); }

    void place_fill() {
        const int inset = UiTheme::px(1);
        const double inner = bar_width() - 2 * inset;
        const double r = std::clamp(ratio_, 0.0, 1.0);
        // A bar 200 wide with an inset of 1 has 198 inside, so a ratio of 0.5 fills 99. At zero a
        // sliver as wide as the inset remains.
        const int w = std::max(inset, static_cast<int>(std::lround(inner * r)));
        fill_->setGeometry(inset, inset, w, std::max(0, bar_height() - 2 * inset));
    }

    QColor track_;
    QWidget* fill_;
    double ratio_ = 1.0;
};
// The screen background: a vertical gradient that covers its parent and lets every input through.
class GradientBg : public QWidget {
public:
    GradientBg() : top_(UiTheme::COL_BG), bottom_(UiTheme::darken(UiTheme::COL_BG, 0.12)) {
        setObjectName(QStringLiteral("GradientBg"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    bool event(QEvent* e) override {
        // Reacting to the new parent lets a caller just reparent the widget, with no layout and no
        // further call to size it.
        if (e->type() == QEvent::ParentChange) attach();
        return QWidget::event(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // The resize is only watched: returning false lets the parent go on to handle it.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, top_);
        g.setColorAt(1, bottom_);
        p.fillRect(rect(), g);
    }

private:
    void attach() {
        // The old parent must stop reporting its resizes here. The QPointer turns null if that
        // parent has been destroyed, so no dead object is touched.
        if (watched_) watched_->removeEventFilter(this);
        watched_ = parentWidget();
        if (!watched_) return;
        watched_->installEventFilter(this);
        setGeometry(watched_->rect());
        // Placed beneath the siblings present now; widgets added later are stacked above it by
        // default.
        lower();
        // Qt does not show a child by itself when it joins a parent already on screen.
        if (watched_->isVisible()) show();
    }

    QColor top_, bottom_;
    QPointer<QWidget> watched_;
};
void press_scale(KitButton* button) {
    if (button) button->set_press_animation(true);
}

// Gives each button its look afresh, since the fill and ink are what mark the active one. An index
// outside the list leaves them all in the inactive look and checks none.
void style_segment(const QList<KitButton*>& btns, int active) {
    const QMargins m(10, 10, 10, 10);
    BoxStyle on = box(UiTheme::COL_ACCENT, 12);
    on.margins = m;
    BoxStyle off = box(Qt::transparent, 12, 1, UiTheme::COL_BORDER);
    off.margins = m;
    for (int i = 0; i < btns.size(); ++i) {
        ButtonLook look = kit::theme_button_look();
        look.font_size = 15;
        // The same margins as in the other states, so the text keeps its place when a segment is
        // disabled.
        look.disabled.margins = m;
        if (i == active) {
            look.normal = look.hover = look.pressed = on;
            look.text_normal = look.text_hover = look.text_pressed = UiTheme::ink_on(UiTheme::COL_ACCENT);
        } else {
            look.normal = look.hover = look.pressed = off;
            look.text_normal = look.text_hover = look.text_pressed = UiTheme::COL_TEXT;
        }
        btns[i]->set_look(look);
        // Only the active button is set; the buttons are auto-exclusive siblings, so Qt unchecks
        // the previous one.
        if (i == active) btns[i]->setChecked(true);
    }
}
}  // namespace

ButtonLook theme_button_look() {
    ButtonLook look;
    // The states share one shape, a radius of 12 with no border set, and differ only in fill.
    // Callers get the look by value and may alter their copy freely.
    auto b = [](const QColor& c) {
        BoxStyle s;
        s.bg = c;
        s.radius = 12;
        return s;
    };
    look.normal = b(UiTheme::COL_ACCENT);
    look.hover = b(UiTheme::lighten(UiTheme::COL_ACCENT, 0.08));
    look.pressed = b(UiTheme::COL_ACCENT_DARK);
    look.disabled = b(UiTheme::dark ? QColor::fromRgbF(0.16f, 0.16f, 0.18f) : QColor::fromRgbF(0.84f, 0.84f, 0.86f));
    // White reads poorly on the bright dark-palette orange, so each state takes the ink of its own fill.
    look.text_normal = UiTheme::ink_on(look.normal.bg);
    look.text_hover = UiTheme::ink_on(look.hover.bg);
    look.text_pressed = UiTheme::ink_on(look.pressed.bg);
    look.text_disabled = UiTheme::COL_TEXT_DIM;
    look.font_size = 18;
    return look;
}

void install_theme(QWidget* root) {
    if (!root) return;
    root->setFont(UiTheme::font(20));
    // Starting from the present palette keeps the roles not named here. Child widgets inherit the
    // font and these colours unless they set their own.
    QPalette pal = root->palette();
    pal.setColor(QPalette::WindowText, UiTheme::COL_TEXT);
    pal.setColor(QPalette::Text, UiTheme::COL_TEXT);
    pal.setColor(QPalette::ButtonText, UiTheme::COL_TEXT);
    pal.setColor(QPalette::Window, UiTheme::COL_BG);
    pal.setColor(QPalette::Base, UiTheme::COL_PANEL);
    root->setPalette(pal);
}

// --- buttons ---

KitButton* button(const QString& text, int min_height, int font_size) {
    auto* b = new KitButton(text);
    ButtonLook look = kit::theme_button_look();
    look.font_size = font_size;
    b->set_look(look);
    b->set_min_height_logical(min_height);
    // The variants below are built on this function, so they get the press animation too.
    press_scale(b);
    return b;
}

KitButton* button_secondary(const QString& text, int min_height) {
    KitButton* b = kit::button(text, min_height);
    // Built as an ordinary button and then partly overridden: the font size and the disabled look
    // remain those of button().
    ButtonLook look = b->look();
    look.normal = box(Qt::transparent, 12, 1, UiTheme::COL_BORDER);
    // A thin veil of black over whatever lies behind, since the button has no fill of its own; the
    // dark palette takes a slightly stronger one.
    look.hover = box(UiTheme::with_alpha(Qt::black, UiTheme::dark ? 0.06 : 0.04), 12, 1, UiTheme::COL_BORDER);
    look.pressed = box(UiTheme::with_alpha(Qt::black, UiTheme::dark ? 0.12 : 0.08), 12, 1, UiTheme::COL_BORDER);
    look.text_normal = look.text_hover = look.text_pressed = UiTheme::COL_TEXT;
    b->set_look(look);
    return b;
}

KitButton* button_danger(const QString& text, int min_height) {
    KitButton* b = kit::button(text, min_height);
    ButtonLook look = b->look();
    // Outline and text take the bad colour at rest and under the pointer; the states not set here
    // keep the look from button().
    look.normal = box(Qt::transparent, 12, 1, UiTheme::COL_BAD);
    look.hover = box(UiTheme::with_alpha(Qt::black, 0.06), 12, 1, UiTheme::COL_BAD);
    look.text_normal = look.text_hover = UiTheme::COL_BAD;
    b->set_look(look);
    return b;
}

KitButton* tile(const QString& icon, const QString& label, std::function<void()> on_press, int min_height) {
    // The button's own text stays empty because the icon and caption are child labels. Its
    // accessible name is then put together from those labels, unless one is set.
    auto* b = new KitButton(QString());
    ButtonLook look = kit::theme_button_look();
    look.normal = box(UiTheme::COL_PANEL, 14, 1, UiTheme::COL_BORDER, 2);
    look.hover = look.pressed = box(UiTheme::COL_PANEL_LIGHT, 14, 1, UiTheme::COL_BORDER, 2);
    // Unavailable reads as sunk into the screen: the background's tone, not a brighter one.
    look.disabled = box(UiTheme::COL_BG, 14, 1, UiTheme::COL_BORDER, 2);
    b->set_look(look);
    b->set_min_height_logical(min_height);
    b->setMinimumSize(UiTheme::px(150), UiTheme::px(min_height));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* outer = new QVBoxLayout(b);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QWidget(b);
    stack->setObjectName(QStringLiteral("TileStack"));
    // The stack covers the whole button, so without this it would take the clicks meant for the
    // button beneath.
    stack->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(stack);
    auto* col = new QVBoxLayout(stack);
    col->setContentsMargins(UiTheme::px(8), UiTheme::px(8), UiTheme::px(8), UiTheme::px(8) + UiTheme::px(2));
    col->setSpacing(UiTheme::px(4));
    col->setAlignment(Qt::AlignCenter);
    QLabel* icon_label = kit::label(icon, 44, UiTheme::COL_ACCENT);
    QLabel* text_label = kit::label(label, 14);
    for (QLabel* l : {icon_label, text_label}) {
        // A disabled tile dims its texts like a disabled button's text.
        QPalette pal = l->palette();
        // label() gives its colour to the disabled state as well, so that group has to be
        // overridden for the texts to dim.
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, UiTheme::COL_TEXT_DIM);
        l->setPalette(pal);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(l, 0, Qt::AlignHCenter);
    }
    text_label->setWordWrap(true);

    // An empty function is not connected, since calling it would throw. The handler holds its own
    // copy of on_press and goes away with the button.
    if (on_press) QObject::connect(b, &QAbstractButton::clicked, b, [on_press] { on_press(); });
    press_scale(b);
    return b;
}

// --- labels ---

QLabel* label(const QString& text, int font_size, std::optional<QColor> color) {
    // A KitLabel rather than a plain QLabel, because the accessibility factory recognises that
    // class and has it read without emoji.
    auto* l = new KitLabel;
    // Game texts (addresses, names from a save) are never markup. The format and the font come
    // before the text, so that the label takes the text in once.
    l->setTextFormat(Qt::PlainText);
    l->setFont(UiTheme::font(font_size));
    l->setText(text);
    // Inside a button (a tile) a label paints with the button's text role, so every text role
    // gets the colour and the label keeps to WindowText.
    const QColor c = color.value_or(UiTheme::COL_TEXT);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::Text, c);
    l->setPalette(pal);
    l->setForegroundRole(QPalette::WindowText);
    return l;
}

QLabel* muted(const QString& text, int font_size) { return kit::label(text, font_size, UiTheme::COL_TEXT_DIM); }

QLabel* title(const QString& text, int font_size) { return kit::label(text, font_size, UiTheme::COL_TEXT); }

// --- panels ---

KitPanel* panel(std::optional<QColor> color, int radius) { return new KitPanel(panel_style(color, radius)); }

// The look panel() gives its widget, available on its own; with no colour it falls back to
// COL_PANEL.
BoxStyle panel_style(std::optional<QColor> color, int radius) {
    return panel_box(color.value_or(UiTheme::COL_PANEL), radius);
}

// --- choice row ---

QWidget* segmented(const QStringList& options, int initial, std::function<void(int)> on_change) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("Segmented"));
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(UiTheme::px(4));
    // Shared by the click handlers, which outlive this call; the list is freed once the row and
    // its connections are gone.
    auto btns = std::make_shared<QList<KitButton*>>();
    for (const QString& option : options) {
        auto* b = new KitButton(option);
        b->set_look(kit::theme_button_look());
        b->set_min_height_logical(48);
        // One choice of several: heard as radio buttons, the chosen one checked.
        b->setCheckable(true);
        // Exclusive among the children of one parent, so two segmented rows do not uncheck each
        // other's buttons.
        b->setAutoExclusive(true);
        kit::set_accessible_role(b, QAccessible::RadioButton);
        lay->addWidget(b, 1);
        btns->append(b);
    }
    // Marks the first choice without calling on_change, so the caller must apply the initial
    // option itself.
    style_segment(*btns, initial);
    for (int i = 0; i < btns->size(); ++i) {
        // Bound to clicked, which setChecked() does not emit, so restyling cannot set off another
        // change. The row is restyled before on_change runs, and clicking the option already
        // chosen calls it again.
        QObject::connect((*btns)[i], &QAbstractButton::clicked, row, [btns, i, on_change] {
            style_segment(*btns, i);
            if (on_change) on_change(i);
        });
    }
    return row;
}

// --- bars ---

QWidget* bar(int width, int height, std::optional<QColor> fill_color) {
    return new KitBar(width, height, fill_color.value_or(UiTheme::COL_ACCENT));
}

void set_bar(QWidget* bar, double ratio, std::optional<QColor> color) {
    if (!bar) return;
    // Only a direct child counts, so a bar nested deeper in another widget is not picked up. A
    // widget without such a child is left alone.
    auto* fill = bar->findChild<QWidget*>(QStringLiteral("Fill"), Qt::FindDirectChildrenOnly);
    if (!fill) return;
    if (std::isnan(ratio)) ratio = 0.0;
    // With no colour given the fill goes back to the accent, not to the colour it had before.
    const QColor c = color.value_or(UiTheme::COL_ACCENT);
    // A KitBar remembers the ratio and keeps it through later resizes. It declares no Q_OBJECT,
    // hence dynamic_cast and not qobject_cast.
    if (auto* kb = dynamic_cast<KitBar*>(bar)) {
        kb->set(ratio, c);
        return;
    }
    const int inset = UiTheme::px(1);
    // Another widget with a Fill child is sized once, from its present width: 102 wide with an
    // inset of 1 and a ratio of 0.25 gives 25, and a ratio of 1.7 counts as 1.
    const int w = std::max(inset, static_cast<int>(std::lround((bar->width() - 2 * inset) * std::clamp(ratio, 0.0, 1.0))));
    fill->resize(w, fill->height());
    QPalette pal = fill->palette();
    pal.setColor(QPalette::Window, c);
    fill->setPalette(pal);
}

// --- background and entrance ---

QWidget* gradient_bg() { return new GradientBg; }

void animate_in(QWidget* root) {
    // With reduced motion no effect is put on, so the widget simply stands at full opacity.
    if (!root || kit::reduced_motion()) return;
    // A short-lived effect: it is taken off again when the fade ends.
    auto* effect = new DeviceOpacityEffect(root);
    // Made transparent before it is attached, so that the widget is not painted once at full
    // opacity before the fade begins.
    effect->setOpacity(0.0);
    // The widget takes ownership of the effect and deletes the one it had, such as that of a fade
    // still running.
    root->setGraphicsEffect(effect);
    auto* anim = new QPropertyAnimation(effect, "opacity", root);
    anim->setDuration(180);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::Linear);
    QPointer<QGraphicsOpacityEffect> guard(effect);
    QObject::connect(anim, &QAbstractAnimation::finished, root, [root, guard] {
        // Removes the effect only if it is still the one from this call. After a second
        // animate_in() the guard is null, so the newer fade is left to finish.
        if (guard && root->graphicsEffect() == guard) root->setGraphicsEffect(nullptr);
    });
    // The animation deletes itself when it stops; as a child of root it also goes if root is
    // destroyed midway.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace bodro::kit
