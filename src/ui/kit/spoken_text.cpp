#include "ui/kit/spoken_text.h"

#include <cmath>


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
    // Copied a code point at a time, as it stands: a screen with many texts (the research tree's
    // nodes) asks for thousands of characters.
    QString out;
    out.reserve(text.size());
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const bool pair = s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        // A lone half of a pair stands for nothing readable.
        const bool dropped = pair ? pictograph(QChar::surrogateToUcs4(s[i], s[i + 1])) : s[i].isSurrogate() || pictograph(s[i].unicode());
        if (!dropped) out.append(s + i, length);
        i += length;
    }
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
