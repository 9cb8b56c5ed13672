/*
 * Rounds the magnitude first, then groups its digits and puts the sign back; infinity and NaN come
 * out as zero roubles.
 */
#include "ui/kit/money_text.h"

#include <cmath>

#include "core/money.h"

namespace bodro {

QString money_text(double roubles) {
    if (!std::isfinite(roubles)) roubles = 0.0;
    const double whole = round_whole(std::fabs(roubles));
    const QString digits = QString::number(whole, 'f', 0);
    QString grouped;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // For 82014, n is 5, so the space goes in at i = 2, with three digits left.
        if (i > 0 && (n - i) % 3 == 0) grouped += QLatin1Char(' ');
        grouped += digits[i];
    }
    const bool negative = roubles < 0.0 && whole > 0.0;
    return (negative ? MINUS_SIGN : QString()) + grouped + QStringLiteral(" ₽");
}

}  // namespace bodro
