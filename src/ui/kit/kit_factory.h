#pragma once
#include <functional>
#include <optional>

#include <QColor>
#include <QString>
#include <QStringList>

#include "ui/kit/kit_widgets.h"

class QLabel;
class QWidget;

namespace bodro {

class GameState;

// The widgets every screen is made of, in the palette and content scale in force when built.
// Sizes are logical pixels (UiTheme::px).
namespace kit {

// Gives a screen root the theme's defaults (font size 20, text and background colours), so that
// plain widgets inside it match the kit. Builders set their own looks and do not need it.
void install_theme(QWidget* root);

// --- buttons ---
KitButton* button(const QString& text, int min_height = 48, int font_size = 18);
KitButton* button_secondary(const QString& text, int min_height = 48);
KitButton* button_danger(const QString& text, int min_height = 48);
KitButton* tile(const QString& icon, const QString& label, std::function<void()> on_press = {}, int min_height = 118);

// --- labels ---
QLabel* label(const QString& text, int font_size = 16, std::optional<QColor> color = {});
QLabel* muted(const QString& text, int font_size = 13);
QLabel* title(const QString& text, int font_size = 26);

// --- panels ---
// A padded panel; put its content into panel->body() (a QVBoxLayout).
KitPanel* panel(std::optional<QColor> color = {}, int radius = 14);
// The box panel() paints, for a widget that paints a panel itself.
BoxStyle panel_style(std::optional<QColor> color = {}, int radius = 14);

// --- choice row ---
QWidget* segmented(const QStringList& options, int initial, std::function<void(int)> on_change);

// --- bars ---
// The fill (a child named "Fill") keeps its ratio when the bar is later stretched by a layout.
QWidget* bar(int width, int height = 10, std::optional<QColor> fill_color = {});
void set_bar(QWidget* bar, double ratio, std::optional<QColor> color = {});

// --- background and entrance ---
// Give it its screen as parent (setParent, not a layout): it then covers the parent and follows
// its size, below every other child.
QWidget* gradient_bg();
void animate_in(QWidget* root);

// --- overlays: each adds itself on top of parent, follows its size and goes with it ---
// Object names, for finding them: "KitToast" (bar "ToastBar"), "KitConfirm", "KitHint",
// "KitEmptyState", "ScreenToast".
void toast(QWidget* parent, const QString& text, const QString& kind = "info");
void confirm(QWidget* parent, const QString& ctitle, const QString& body, const QString& confirm_label,
             std::function<void()> callback);
void hint(QWidget* parent, GameState& game, const QString& id, const QString& text);
void empty_state(QWidget* parent, const QString& icon, const QString& title_text, const QString& body,
                 const QString& action_label = {}, std::function<void()> action = {});

}  // namespace kit
}  // namespace bodro
