#include "ui/kit/spoken_text.h"

#include <cmath>

#include <QStringView>

namespace bodro::kit {

namespace {

bool pictograph(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Symbol_Other:  // emoji, ☕, ▶, ⌂
        case QChar::Symbol_Math:   // ←, ＋, －
        case QChar::Symbol_Modifier:
            // Signs that are read out stay: "+300 ₽", "×2", "<", "=".
            return c > 0x7F && c != U'×' && c != U'−' && c != U'±';
        case QChar::Mark_NonSpacing:  // variation selectors, the keycap
        case QChar::Mark_Enclosing:
            return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3;
        case QChar::Other_Format:  // the joiner inside composed emoji
            return c == 0x200D;
        default:
            return false;
    }
}

}  // namespace

QString spoken(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (char32_t c : QStringView(text).toUcs4())
        if (!pictograph(c)) out += QString::fromUcs4(&c, 1);
    return out.simplified();
}

QString spoken_money(double roubles) {
    if (!std::isfinite(roubles)) roubles = 0.0;
    const long long whole = std::llround(std::abs(roubles));
    QString digits = QString::number(whole);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(' '));
    return (roubles <= -0.5 ? QStringLiteral("−") : QString()) + digits + QStringLiteral(" ₽");
}

}  // namespace bodro::kit
