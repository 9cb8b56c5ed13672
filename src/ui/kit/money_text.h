#pragma once
#include <QString>

namespace bodro {

// The minus sign the game writes before a negative amount (U+2212, not a hyphen).
inline const QString MINUS_SIGN = QStringLiteral("\u2212");

// Whole roubles grouped by three with a plain space, "−" for a negative amount: "−82 014 ₽".
// A loss of a few kopecks shows as "0 ₽", not "−0 ₽".
QString money_text(double roubles);

}  // namespace bodro
