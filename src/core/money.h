#pragma once
#include <cmath>

namespace bodro {

// std::round rounds halves away from zero, which is the game's rounding everywhere.
inline double round_whole(double value) { return std::round(value); }
inline double round_kopecks(double value) { return std::round(value * 100.0) / 100.0; }
// Rounds to a multiple of step (0.1 for prices, 100 for rents).
inline double round_to_step(double value, double step) { return std::round(value / step) * step; }

}  // namespace bodro
