#pragma once
#include <functional>
#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace bodro {

class GameState;
class KitButton;
class KitPanel;
struct BoxStyle;

// The widget kit: one program-wide palette and the builders every screen is made of.
// Sizes are logical pixels of a 720-px-wide portrait canvas; px() converts them once.
class UiTheme {
public:
    // --- palette (replaced as a whole by set_mode) ---
    static bool dark;
    static QColor COL_BG, COL_PANEL, COL_PANEL_LIGHT, COL_BORDER, COL_TEXT, COL_TEXT_DIM, COL_ACCENT,
        COL_ACCENT_DARK, COL_GOOD, COL_BAD, COL_INFO, COL_WARN, COL_TEAL, COL_GOLD;

    static void set_mode(bool p_dark);
    // Applies the player's palette (GameState::dark_theme); every screen calls it once when built.
    static void make(const GameState& game);
    // Gives a screen root the theme's defaults (font size 20, text and background colours), so that
    // plain widgets inside it match the kit. Builders set their own looks and do not need it.
    static void install(QWidget* root);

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

    // --- buttons ---
    static KitButton* mk_button(const QString& text, int min_height = 48, int font_size = 18);
    static KitButton* button_secondary(const QString& text, int min_height = 48);
    static KitButton* button_danger(const QString& text, int min_height = 48);
    static KitButton* tile(const QString& icon, const QString& label, std::function<void()> on_press = {},
                           int min_height = 118);
    static void _press_scale(KitButton* button);

    // --- labels ---
    static QLabel* mk_label(const QString& text, int font_size = 16, std::optional<QColor> color = {});
    static QLabel* muted(const QString& text, int font_size = 13);
    static QLabel* title(const QString& text, int font_size = 26);

    // --- panels ---
    // A padded panel; put its content into panel->body() (a QVBoxLayout).
    static KitPanel* mk_panel(std::optional<QColor> color = {}, int radius = 14);
    // The box mk_panel paints, for a widget that paints a panel itself.
    static BoxStyle panel_style(std::optional<QColor> color = {}, int radius = 14);
    static KitPanel* card(const QString& title_text, const QString& subtitle_text = {},
                          std::optional<QColor> title_color = {});
    static KitPanel* pill(const QString& text, const QColor& color);

    // --- choice row ---
    static QWidget* segmented(const QStringList& options, int initial, std::function<void(int)> on_change);
    static void _style_segment(const QList<KitButton*>& btns, int active);

    // --- bars ---
    // The fill (a child named "Fill") keeps its ratio when the bar is later stretched by a layout.
    static QWidget* make_bar(int width, int height = 10, std::optional<QColor> fill_color = {});
    static void set_bar(QWidget* bar, double ratio, std::optional<QColor> color = {});

    // --- background and entrance ---
    // Give it its screen as parent (setParent, not a layout): it then covers the parent and follows
    // its size, below every other child.
    static QWidget* gradient_bg();
    static void animate_in(QWidget* root);

    // --- overlays: each adds itself on top of parent, follows its size and goes with it ---
    // Object names, for finding them: "KitToast" (bar "ToastBar"), "KitConfirm", "KitHint",
    // "KitEmptyState", "ScreenToast".
    static void toast(QWidget* parent, const QString& text, const QString& kind = "info");
    static void confirm(QWidget* parent, const QString& ctitle, const QString& body, const QString& confirm_label,
                        std::function<void()> callback);
    static void hint(QWidget* parent, GameState& game, const QString& id, const QString& text);
    static void empty_state(QWidget* parent, const QString& icon, const QString& title_text, const QString& body,
                            const QString& action_label = {}, std::function<void()> action = {});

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

// The floating line of text near the top that several screens show; one piece, parameterised.
struct ScreenToastStyle {
    int font_size;
    QColor (*color)();  // read when shown, so it follows the palette in force
    int top_offset;
    double hold_seconds;
    double fade_seconds;
    // Shown over a panel of the toast's own colour (the machine card): the backing is the text
    // colour and the ink dark, so the toast cannot pass for a line of that panel.
    bool inverse = false;

    static const ScreenToastStyle MAP, MACHINE_CARD, RESEARCH, SERVICES, SETTINGS;
};
void screen_toast(QWidget* root, const ScreenToastStyle& style, const QString& text);
// Toasts move clear of w (a control, a title, a strip) rather than lie over it.
void keep_clear_of_toasts(QWidget* w);

}  // namespace bodro
