#pragma once
#include <optional>

#include <QRgb>

class QImage;
class QRegion;
class QWidget;

namespace bodro::kit {

// The colour behind `widget` when its parent's plain background is all that lies behind it: a
// window's or a filled parent's solid brush, with no sibling beneath it and no style sheet.
std::optional<QRgb> plain_backdrop(const QWidget& widget);

// Whether the edges and the middle column of every rectangle of `area` hold `colour`: the check
// that what a parent painted is its plain background (a 32-bit image; anything else is not).
bool shows_colour(const QImage& image, const QRegion& area, QRgb colour);

// Every pixel of `area` at `opacity` over `colour`, as Qt blends a picture at that opacity over a
// plain fill. A 32-bit image with opaque pixels.
void blend_over_colour(QImage& image, const QRegion& area, QRgb colour, double opacity);

}  // namespace bodro::kit
