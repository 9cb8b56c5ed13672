/*
 * Divides each of the desktop's text-size hints by its plain value and snaps the larger ratio to
 * an offered scale.
 */
#include "ui/app/interface_scale.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

namespace bodro {

namespace {
constexpr double PLAIN_DPI = 96.0;
constexpr double PLAIN_POINTS = 10.0;
}  // namespace

double starting_scale(double font_dpi, double default_point_size) {
    const auto wish = [](double value, double plain) { return std::isfinite(value) && value > 0 ? value / plain : 1.0; };
    const double wanted = std::max({1.0, wish(font_dpi, PLAIN_DPI), wish(default_point_size, PLAIN_POINTS)});
    double best = 1.0;
    // 120 DPI with a 10 pt font wants 1.25: 1.2 is 0.05 away, 1.0 and 1.5 are 0.25, so 1.2 wins.
    for (double offered : INTERFACE_SCALES)
        // Strictly nearer: halfway between two, the smaller stays.
        if (std::abs(offered - wanted) < std::abs(best - wanted) - 1e-9) best = offered;
    return best;
}

double desktop_starting_scale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : PLAIN_DPI;
    // pointSizeF() is -1 for a font sized in pixels, which then counts as 1.0.
    return starting_scale(dpi, QGuiApplication::font().pointSizeF());
}

}  // namespace bodro
