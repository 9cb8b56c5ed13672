#pragma once
#include <QColor>
#include <QFont>

namespace bodro {

class GameState;

// The colours of one palette, by role.
struct Palette {
    bool dark;
    QColor bg, panel, panel_light, border, text, text_dim, accent, accent_dark, good, bad, info, warn;
    bool operator==(const Palette&) const = default;
};

// The look every screen shares: one program-wide palette, the content scale and the kit's fonts.
// Sizes are logical pixels of a 720-px-wide portrait canvas; px() converts them once. The widgets
// made in this look are built by kit_factory.h.
class UiTheme {
    static Palette current_;

public:
    // --- palette (replaced as a whole by set_mode) ---
    static const Palette DARK, LIGHT;
    static const Palette& palette() { return current_; }
    static inline const bool& dark = current_.dark;
    static inline const QColor& COL_BG = current_.bg;
    static inline const QColor& COL_PANEL = current_.panel;
    static inline const QColor& COL_PANEL_LIGHT = current_.panel_light;
    static inline const QColor& COL_BORDER = current_.border;
    static inline const QColor& COL_TEXT = current_.text;
    static inline const QColor& COL_TEXT_DIM = current_.text_dim;
    static inline const QColor& COL_ACCENT = current_.accent;
    static inline const QColor& COL_ACCENT_DARK = current_.accent_dark;
    static inline const QColor& COL_GOOD = current_.good;
    static inline const QColor& COL_BAD = current_.bad;
    static inline const QColor& COL_INFO = current_.info;
    static inline const QColor& COL_WARN = current_.warn;

    static void set_mode(bool p_dark);
    // Applies the player's palette (GameState::dark_theme); every screen calls it once when built.
    static void make(const GameState& game);

    // --- logical pixels ---
    // The content scale: (window width / 720) x GameState::ui_scale, set by the window.
    static void set_content_scale(double scale);
    static double content_scale();
    static int px(double logical);
    static double pxf(double logical);
    // The kit's font at a logical pixel size, scaled without rounding to whole pixels.
    static QFont font(double logical_size, bool bold = false);
    // A font's size in pixels on the screen, whether it was given in pixels or in points.
    static double font_pixels(const QFont& f);

    // Colour helpers of the kit.
    static QColor lighten(const QColor& c, double amount);
    static QColor darken(const QColor& c, double amount);
    static QColor with_alpha(const QColor& c, double alpha);

    // Legibility: the contrast ratio of two opaque colours (1 to 21, relative luminance as in WCAG),
    // the ink that reads best on a coloured fill (white or near-black), and the least darkening or
    // lightening of `text` that reaches `min_ratio` on `background`.
    static constexpr double MIN_CONTRAST = 4.5;
    static constexpr double MIN_CONTRAST_LARGE = 3.0;  // text of 24 px and more
    static double contrast(const QColor& a, const QColor& b);
    static QColor ink_on(const QColor& fill);
    static QColor readable_on(const QColor& text, const QColor& background, double min_ratio = MIN_CONTRAST);
};

}  // namespace bodro
