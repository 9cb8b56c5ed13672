#include "ui/kit/ui_theme.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "services/game_state.h"
#include "ui/kit/motion.h"

namespace bodro {

namespace {

double g_content_scale = 1.0;

QColor mix_channel(const QColor& c, std::function<int(int)> f) {
    return QColor(f(c.red()), f(c.green()), f(c.blue()), c.alpha());
}

}  // namespace

// --- palette ---

const Palette UiTheme::DARK{
    true,
    QColor(0x0A, 0x0A, 0x0C), QColor(0x14, 0x14, 0x17), QColor(0x1C, 0x1C, 0x21), QColor(0x2B, 0x2B, 0x31),
    QColor(0xF4, 0xF4, 0xF5), QColor(0x9A, 0x9A, 0xA3), QColor(0xFF, 0x6B, 0x00), QColor(0xCC, 0x55, 0x00),
    QColor(0x34, 0xD3, 0x99), QColor(0xF8, 0x71, 0x71), QColor(0x2D, 0xD4, 0xBF), QColor(0xFB, 0xBF, 0x24),
};

const Palette UiTheme::LIGHT{
    false,
    QColor(0xF6, 0xF6, 0xF8), QColor(0xFF, 0xFF, 0xFF), QColor(0xF0, 0xF0, 0xF4), QColor(0xD6, 0xD6, 0xDE),
    QColor(0x12, 0x12, 0x16), QColor(0x56, 0x56, 0x60), QColor(0xC2, 0x41, 0x0C), QColor(0x9A, 0x34, 0x0A),
    // Good, bad and warn are a shade darker than the first picks, which fell short of 4.5:1 on
    // the light strips; bad is the darker of the two so that gains and losses differ in lightness too.
    QColor(0x04, 0x7D, 0x58), QColor(0xA5, 0x1F, 0x1F), QColor(0x0D, 0x6A, 0x63), QColor(0xB2, 0x52, 0x09),
};

Palette UiTheme::current_ = UiTheme::DARK;

void UiTheme::set_mode(bool p_dark) { current_ = p_dark ? DARK : LIGHT; }

void UiTheme::make(const GameState& game) {
    set_mode(game.dark_theme);
    kit::set_reduced_motion(game.reduce_motion);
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
