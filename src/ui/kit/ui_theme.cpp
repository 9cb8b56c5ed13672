#include "ui/kit/ui_theme.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

#include "services/game_state.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_private.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/motion.h"

namespace bodro {

namespace {

struct Palette {
    QColor bg, panel, panel_light, border, text, text_dim, accent, accent_dark, good, bad, info, warn, teal, gold;
};

const Palette& dark_palette() {
    static const Palette p{
        QColor(0x0A, 0x0A, 0x0C), QColor(0x14, 0x14, 0x17), QColor(0x1C, 0x1C, 0x21), QColor(0x2B, 0x2B, 0x31),
        QColor(0xF4, 0xF4, 0xF5), QColor(0x9A, 0x9A, 0xA3), QColor(0xFF, 0x6B, 0x00), QColor(0xCC, 0x55, 0x00),
        QColor(0x34, 0xD3, 0x99), QColor(0xF8, 0x71, 0x71), QColor(0x2D, 0xD4, 0xBF), QColor(0xFB, 0xBF, 0x24),
        QColor(0x2D, 0xD4, 0xBF), QColor(0xFF, 0x6B, 0x00),
    };
    return p;
}

const Palette& light_palette() {
    static const Palette p{
        QColor(0xF6, 0xF6, 0xF8), QColor(0xFF, 0xFF, 0xFF), QColor(0xF0, 0xF0, 0xF4), QColor(0xD6, 0xD6, 0xDE),
        QColor(0x12, 0x12, 0x16), QColor(0x56, 0x56, 0x60), QColor(0xC2, 0x41, 0x0C), QColor(0x9A, 0x34, 0x0A),
        // Good, bad and warn are a shade darker than the first picks, which fell short of 4.5:1 on
        // the light strips; bad is the darker of the two so that gains and losses differ in lightness too.
        QColor(0x04, 0x7D, 0x58), QColor(0xA5, 0x1F, 0x1F), QColor(0x0D, 0x6A, 0x63), QColor(0xB2, 0x52, 0x09),
        QColor(0x0D, 0x6A, 0x63), QColor(0xC2, 0x41, 0x0C),
    };
    return p;
}

double g_content_scale = 1.0;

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
    KitBar(int width, int height, const QColor& fill_color) : track_(UiTheme::COL_PANEL_LIGHT) {
        setMinimumSize(UiTheme::px(width), UiTheme::px(height));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        fill_ = new QWidget(this);
        fill_->setObjectName(QStringLiteral("Fill"));
        fill_->setAutoFillBackground(true);
        set_fill_color(fill_color);
        place_fill();
    }
    QSize sizeHint() const override { return minimumSize(); }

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
        if (e->type() == QEvent::ParentChange) attach();
        return QWidget::event(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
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
        if (watched_) watched_->removeEventFilter(this);
        watched_ = parentWidget();
        if (!watched_) return;
        watched_->installEventFilter(this);
        setGeometry(watched_->rect());
        lower();
        if (watched_->isVisible()) show();
    }

    QColor top_, bottom_;
    QPointer<QWidget> watched_;
};

QColor mix_channel(const QColor& c, std::function<int(int)> f) {
    return QColor(f(c.red()), f(c.green()), f(c.blue()), c.alpha());
}

}  // namespace

// --- palette ---

bool UiTheme::dark = true;
QColor UiTheme::COL_BG = QColor(0x0A, 0x0A, 0x0C);
QColor UiTheme::COL_PANEL = QColor(0x14, 0x14, 0x17);
QColor UiTheme::COL_PANEL_LIGHT = QColor(0x1C, 0x1C, 0x21);
QColor UiTheme::COL_BORDER = QColor(0x2B, 0x2B, 0x31);
QColor UiTheme::COL_TEXT = QColor(0xF4, 0xF4, 0xF5);
QColor UiTheme::COL_TEXT_DIM = QColor(0x9A, 0x9A, 0xA3);
QColor UiTheme::COL_ACCENT = QColor(0xFF, 0x6B, 0x00);
QColor UiTheme::COL_ACCENT_DARK = QColor(0xCC, 0x55, 0x00);
QColor UiTheme::COL_GOOD = QColor(0x34, 0xD3, 0x99);
QColor UiTheme::COL_BAD = QColor(0xF8, 0x71, 0x71);
QColor UiTheme::COL_INFO = QColor(0x2D, 0xD4, 0xBF);
QColor UiTheme::COL_WARN = QColor(0xFB, 0xBF, 0x24);
QColor UiTheme::COL_TEAL = QColor(0x2D, 0xD4, 0xBF);
QColor UiTheme::COL_GOLD = QColor(0xFF, 0x6B, 0x00);

void UiTheme::set_mode(bool p_dark) {
    dark = p_dark;
    const Palette& p = p_dark ? dark_palette() : light_palette();
    COL_BG = p.bg;
    COL_PANEL = p.panel;
    COL_PANEL_LIGHT = p.panel_light;
    COL_BORDER = p.border;
    COL_TEXT = p.text;
    COL_TEXT_DIM = p.text_dim;
    COL_ACCENT = p.accent;
    COL_ACCENT_DARK = p.accent_dark;
    COL_GOOD = p.good;
    COL_BAD = p.bad;
    COL_INFO = p.info;
    COL_WARN = p.warn;
    COL_TEAL = p.teal;
    COL_GOLD = p.gold;
}

void UiTheme::make(const GameState& game) {
    set_mode(game.dark_theme);
    kit::set_reduced_motion(game.reduce_motion);
}

void UiTheme::install(QWidget* root) {
    if (!root) return;
    root->setFont(font(20));
    QPalette pal = root->palette();
    pal.setColor(QPalette::WindowText, COL_TEXT);
    pal.setColor(QPalette::Text, COL_TEXT);
    pal.setColor(QPalette::ButtonText, COL_TEXT);
    pal.setColor(QPalette::Window, COL_BG);
    pal.setColor(QPalette::Base, COL_PANEL);
    root->setPalette(pal);
}

// --- logical pixels ---

void UiTheme::set_content_scale(double scale) {
    g_content_scale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

double UiTheme::content_scale() { return g_content_scale; }

double UiTheme::pxf(double logical) { return logical * g_content_scale; }

int UiTheme::px(double logical) {
    const long v = std::lround(logical * g_content_scale);
    // A hairline must not vanish on a small window.
    if (logical > 0 && v < 1) return 1;
    return static_cast<int>(v);
}

namespace {

// The full-width plus and minus of the texts, which the system's text faces lack, cut from Noto Sans
// CJK into a font of two signs built into the game (scripts/subset_sign_font.py).
QString add_sign_font() {
    QString family;
    for (const char* style : {"regular", "bold"}) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/bodropolis-signs-%1.otf").arg(style));
        if (id >= 0 && family.isEmpty()) family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family;
}

// The system's text face, the colour emoji, then the two signs. Naming the emoji face makes it the
// first fallback; otherwise each font size walks the system's whole fallback list, one fontconfig
// match per face, before it reaches the emoji (about a hundred matches at start-up).
const QStringList& font_families() {
    static const QStringList families = {
#ifdef Q_OS_ANDROID
        QStringLiteral("sans-serif"),
#else
        QFontInfo(QFont()).family(),
#endif
        QStringLiteral("Noto Color Emoji"),
        add_sign_font(),
    };
    return families;
}

// The screen's font DPI, which the painter turns points into pixels with (pictures drawn off
// screen take the same).
double font_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

}  // namespace

QFont UiTheme::font(double logical_size, bool bold) {
    QFont f;
    f.setFamilies(font_families());
    // A pixel size is whole: rounding it made the steps of the scale uneven and shrank small
    // texts. Points at the screen's font DPI give the scaled size in pixels exactly.
    f.setPointSizeF(std::max(1.0, pxf(logical_size)) * 72.0 / font_dpi());
    f.setBold(bold);
    return f;
}

double UiTheme::font_pixels(const QFont& f) {
    if (f.pixelSize() > 0) return f.pixelSize();
    return f.pointSizeF() * font_dpi() / 72.0;
}

// --- buttons ---

KitButton* UiTheme::mk_button(const QString& text, int min_height, int font_size) {
    auto* b = new KitButton(text);
    ButtonLook look = kit::theme_button_look();
    look.font_size = font_size;
    b->set_look(look);
    b->set_min_height_logical(min_height);
    _press_scale(b);
    return b;
}

KitButton* UiTheme::button_secondary(const QString& text, int min_height) {
    KitButton* b = mk_button(text, min_height);
    ButtonLook look = b->look();
    look.normal = box(Qt::transparent, 12, 1, COL_BORDER);
    look.hover = box(with_alpha(Qt::black, dark ? 0.06 : 0.04), 12, 1, COL_BORDER);
    look.pressed = box(with_alpha(Qt::black, dark ? 0.12 : 0.08), 12, 1, COL_BORDER);
    look.text_normal = look.text_hover = look.text_pressed = COL_TEXT;
    b->set_look(look);
    return b;
}

KitButton* UiTheme::button_danger(const QString& text, int min_height) {
    KitButton* b = mk_button(text, min_height);
    ButtonLook look = b->look();
    look.normal = box(Qt::transparent, 12, 1, COL_BAD);
    look.hover = box(with_alpha(Qt::black, 0.06), 12, 1, COL_BAD);
    look.text_normal = look.text_hover = COL_BAD;
    b->set_look(look);
    return b;
}

KitButton* UiTheme::tile(const QString& icon, const QString& label, std::function<void()> on_press, int min_height) {
    auto* b = new KitButton(QString());
    ButtonLook look = kit::theme_button_look();
    look.normal = box(COL_PANEL, 14, 1, COL_BORDER, 2);
    look.hover = look.pressed = box(COL_PANEL_LIGHT, 14, 1, COL_BORDER, 2);
    // Unavailable reads as sunk into the screen: the background's tone, not a brighter one.
    look.disabled = box(COL_BG, 14, 1, COL_BORDER, 2);
    b->set_look(look);
    b->set_min_height_logical(min_height);
    b->setMinimumSize(px(150), px(min_height));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* outer = new QVBoxLayout(b);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QWidget(b);
    stack->setObjectName(QStringLiteral("TileStack"));
    stack->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(stack);
    auto* col = new QVBoxLayout(stack);
    col->setContentsMargins(px(8), px(8), px(8), px(8) + px(2));
    col->setSpacing(px(4));
    col->setAlignment(Qt::AlignCenter);
    QLabel* icon_label = mk_label(icon, 44, COL_ACCENT);
    QLabel* text_label = mk_label(label, 14);
    for (QLabel* l : {icon_label, text_label}) {
        // A disabled tile dims its texts like a disabled button's text.
        QPalette pal = l->palette();
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, COL_TEXT_DIM);
        l->setPalette(pal);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(l, 0, Qt::AlignHCenter);
    }
    text_label->setWordWrap(true);

    if (on_press) QObject::connect(b, &QAbstractButton::clicked, b, [on_press] { on_press(); });
    _press_scale(b);
    return b;
}

void UiTheme::_press_scale(KitButton* button) {
    if (button) button->set_press_animation(true);
}

// --- labels ---

QLabel* UiTheme::mk_label(const QString& text, int font_size, std::optional<QColor> color) {
    auto* l = new KitLabel(text);
    // Game texts (addresses, names from a save) are never markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font(font_size));
    // Inside a button (a tile) a label paints with the button's text role, so every text role
    // gets the colour and the label keeps to WindowText.
    const QColor c = color.value_or(COL_TEXT);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::Text, c);
    l->setPalette(pal);
    l->setForegroundRole(QPalette::WindowText);
    return l;
}

QLabel* UiTheme::muted(const QString& text, int font_size) { return mk_label(text, font_size, COL_TEXT_DIM); }

QLabel* UiTheme::title(const QString& text, int font_size) { return mk_label(text, font_size, COL_TEXT); }

// --- panels ---

KitPanel* UiTheme::mk_panel(std::optional<QColor> color, int radius) { return new KitPanel(panel_style(color, radius)); }

BoxStyle UiTheme::panel_style(std::optional<QColor> color, int radius) {
    return panel_box(color.value_or(COL_PANEL), radius);
}

KitPanel* UiTheme::card(const QString& title_text, const QString& subtitle_text, std::optional<QColor> title_color) {
    KitPanel* p = mk_panel(COL_PANEL, 14);
    p->body()->setSpacing(px(4));
    QLabel* t = mk_label(title_text, 17, title_color.value_or(COL_ACCENT));
    t->setObjectName(QStringLiteral("CardTitle"));
    t->setWordWrap(true);
    p->body()->addWidget(t);
    if (!subtitle_text.isEmpty()) {
        QLabel* s = muted(subtitle_text, 13);
        s->setObjectName(QStringLiteral("CardSubtitle"));
        s->setWordWrap(true);
        p->body()->addWidget(s);
    }
    return p;
}

KitPanel* UiTheme::pill(const QString& text, const QColor& color) {
    BoxStyle b = box(with_alpha(color, 0.16), 999);
    b.margins = QMargins(10, 6, 10, 6);
    auto* p = new KitPanel(b);
    p->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // On its own light tint a light-palette tone falls short of 4.5:1, so the text takes a deeper one.
    const double a = b.bg.alphaF();
    const QColor tint = QColor::fromRgbF(static_cast<float>(color.redF() * a + COL_PANEL.redF() * (1 - a)),
                                         static_cast<float>(color.greenF() * a + COL_PANEL.greenF() * (1 - a)),
                                         static_cast<float>(color.blueF() * a + COL_PANEL.blueF() * (1 - a)));
    QLabel* label = mk_label(text, 12, readable_on(color, tint));
    label->setObjectName(QStringLiteral("PillText"));
    p->body()->addWidget(label, 0, Qt::AlignCenter);
    return p;
}

// --- choice row ---

QWidget* UiTheme::segmented(const QStringList& options, int initial, std::function<void(int)> on_change) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("Segmented"));
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(px(4));
    auto btns = std::make_shared<QList<KitButton*>>();
    for (const QString& option : options) {
        auto* b = new KitButton(option);
        b->set_look(kit::theme_button_look());
        b->set_min_height_logical(48);
        // One choice of several: heard as radio buttons, the chosen one checked.
        b->setCheckable(true);
        b->setAutoExclusive(true);
        kit::set_accessible_role(b, QAccessible::RadioButton);
        lay->addWidget(b, 1);
        btns->append(b);
    }
    _style_segment(*btns, initial);
    for (int i = 0; i < btns->size(); ++i) {
        QObject::connect((*btns)[i], &QAbstractButton::clicked, row, [btns, i, on_change] {
            _style_segment(*btns, i);
            if (on_change) on_change(i);
        });
    }
    return row;
}

void UiTheme::_style_segment(const QList<KitButton*>& btns, int active) {
    const QMargins m(10, 10, 10, 10);
    BoxStyle on = box(COL_ACCENT, 12);
    on.margins = m;
    BoxStyle off = box(Qt::transparent, 12, 1, COL_BORDER);
    off.margins = m;
    for (int i = 0; i < btns.size(); ++i) {
        ButtonLook look = kit::theme_button_look();
        look.font_size = 15;
        look.disabled.margins = m;
        if (i == active) {
            look.normal = look.hover = look.pressed = on;
            look.text_normal = look.text_hover = look.text_pressed = ink_on(COL_ACCENT);
        } else {
            look.normal = look.hover = look.pressed = off;
            look.text_normal = look.text_hover = look.text_pressed = COL_TEXT;
        }
        btns[i]->set_look(look);
        if (i == active) btns[i]->setChecked(true);
    }
}

// --- bars ---

QWidget* UiTheme::make_bar(int width, int height, std::optional<QColor> fill_color) {
    return new KitBar(width, height, fill_color.value_or(COL_ACCENT));
}

void UiTheme::set_bar(QWidget* bar, double ratio, std::optional<QColor> color) {
    if (!bar) return;
    auto* fill = bar->findChild<QWidget*>(QStringLiteral("Fill"), Qt::FindDirectChildrenOnly);
    if (!fill) return;
    if (std::isnan(ratio)) ratio = 0.0;
    const QColor c = color.value_or(COL_ACCENT);
    if (auto* kb = dynamic_cast<KitBar*>(bar)) {
        kb->set(ratio, c);
        return;
    }
    const int inset = px(1);
    const int w = std::max(inset, static_cast<int>(std::lround((bar->width() - 2 * inset) * std::clamp(ratio, 0.0, 1.0))));
    fill->resize(w, fill->height());
    QPalette pal = fill->palette();
    pal.setColor(QPalette::Window, c);
    fill->setPalette(pal);
}

// --- background and entrance ---

QWidget* UiTheme::gradient_bg() { return new GradientBg; }

void UiTheme::animate_in(QWidget* root) {
    if (!root || kit::reduced_motion()) return;
    // A short-lived effect: it is taken off again when the fade ends.
    auto* effect = new QGraphicsOpacityEffect;
    effect->setOpacity(0.0);
    root->setGraphicsEffect(effect);
    auto* anim = new QPropertyAnimation(effect, "opacity", root);
    anim->setDuration(180);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::Linear);
    QPointer<QGraphicsOpacityEffect> guard(effect);
    QObject::connect(anim, &QAbstractAnimation::finished, root, [root, guard] {
        if (guard && root->graphicsEffect() == guard) root->setGraphicsEffect(nullptr);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- colour helpers ---

QColor UiTheme::lighten(const QColor& c, double amount) {
    return mix_channel(c, [amount](int v) { return static_cast<int>(std::lround(v + (255 - v) * amount)); });
}

QColor UiTheme::darken(const QColor& c, double amount) {
    return mix_channel(c, [amount](int v) { return static_cast<int>(std::lround(v * (1.0 - amount))); });
}

QColor UiTheme::with_alpha(const QColor& c, double alpha) {
    QColor out = c;
    out.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

// --- legibility ---

namespace {

double relative_luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

const QColor DARK_INK(0x0A, 0x0A, 0x0C);

}  // namespace

double UiTheme::contrast(const QColor& a, const QColor& b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor UiTheme::ink_on(const QColor& fill) {
    const QColor white(Qt::white);
    return contrast(white, fill) >= contrast(DARK_INK, fill) ? white : DARK_INK;
}

QColor UiTheme::readable_on(const QColor& text, const QColor& background, double min_ratio) {
    if (contrast(text, background) >= min_ratio) return text;
    // Away from the background: darker on a light one, lighter on a dark one, in small steps.
    const bool darker = relative_luminance(background) > 0.18;
    for (int step = 1; step <= 100; ++step) {
        const double t = step / 100.0;
        const QColor c = darker ? darken(text, t) : lighten(text, t);
        if (contrast(c, background) >= min_ratio) return c;
    }
    return ink_on(background);
}

}  // namespace bodro
