#pragma once

namespace bodro {

// An RGB colour as fractions 0-1.
struct Color {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    bool operator==(const Color&) const = default;
};

}  // namespace bodro
