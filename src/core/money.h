#pragma once
#include <cmath>
#include <string>

namespace bodro {

// std::round rounds halves away from zero, which is the game's rounding everywhere.
inline double round_whole(double value) { return std::round(value); }
inline double round_kopecks(double value) { return std::round(value * 100.0) / 100.0; }
// Rounds to a multiple of step (0.1 for prices, 100 for rents). A fractional step goes through its
// whole inverse: 77.77 / 0.1 * 0.1 would give 77.80000000000001, and 100.05 / 0.1 falls just below
// the half (1000.4999...), so it would round down instead of away from zero.
inline double round_to_step(double value, double step) {
    if (step < 1.0) {
        const double inverse = std::round(1.0 / step);
        return std::round(value * inverse) / inverse;
    }
    return std::round(value / step) * step;
}

// Whole roubles with their sign, "−" (U+2212) for a loss and "+" for a gain: "−1503 ₽", "+500 ₽", "0 ₽".
inline std::string signed_roubles(double amount) {
    const double whole = std::round(amount);
    const char* sign = whole < 0.0 ? "\u2212" : whole > 0.0 ? "+" : "";
    return sign + std::to_string(static_cast<long long>(std::fabs(whole))) + " ₽";
}

}  // namespace bodro
