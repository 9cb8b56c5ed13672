#pragma once
// The interface scales the player may choose (GameState::ui_scale), and the one a first start
// takes from the desktop's font size preference.
#include <array>

namespace bodro {

// Smallest first; the layout reflows at every one of them.
inline constexpr std::array<double, 5> INTERFACE_SCALES = {0.9, 1.0, 1.2, 1.5, 2.0};

// The offered scale nearest the desktop's wish for larger text: its font DPI (96 asks for 1.0) or
// its default font's size (10 pt asks for 1.0), whichever asks for more, never below 1.0 (a small
// desktop font does not shrink the game; the settings can). A nonsensical figure asks for nothing.
double starting_scale(double font_dpi, double default_point_size);

// starting_scale of this desktop: the primary screen's logical DPI (QT_FONT_DPI, Xft.dpi) and the
// application's default font.
double desktop_starting_scale();

}  // namespace bodro
