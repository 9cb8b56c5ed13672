/*
 * Text sizes and rectangles are kept in two separate static tables, looked up first and filled on
 * a miss. A table that reaches the limit is emptied whole, so a measure may be taken again later.
 * Two stateless helpers adjust a text's spaces or its font size.
 */
#include "ui/kit/text_measure.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QHash>

namespace bodro {

namespace {

// Enough for every text of every screen; a run that somehow shows more starts over.
constexpr qsizetype MAX_ENTRIES = 8192;

}  // namespace

QString with_whole_numbers(const QString& text) {
    QString out = text;
    // Both neighbours must exist, so the first and last characters are skipped and texts under
    // three characters pass unchanged.
    for (qsizetype i = 1; i + 1 < out.size(); ++i)
        if (out[i] == QLatin1Char(' ') && out[i - 1].isDigit() && out[i + 1].isDigit()) out[i] = QChar(0x00A0);
    return out;
}

QFont fitted_font(const QFont& font, int needed, int room) {
    QFont fitted = font;
    // Multiplying before dividing keeps the integer ratio from collapsing to 0: 20 px, needed 300,
    // room 200 gives 4000 / 300 = 13.
    if (needed > room && room > 0 && font.pixelSize() > 0)
        fitted.setPixelSize(std::max(1, font.pixelSize() * room / needed));
    return fitted;
}

QSize measured_once(const QString& key, const std::function<QSize()>& measure) {
    static QHash<QString, QSize> measured;
    if (const auto it = measured.constFind(key); it != measured.constEnd()) return *it;
    if (measured.size() >= MAX_ENTRIES) measured.clear();
    const QSize size = measure();
    measured.insert(key, size);
    return size;
}

QRect measured_text_rect(const QFont& font, const QRect& box, int flags, const QString& text) {
    static QHash<QString, QRect> measured;
    // The box's position counts too, since the returned rectangle is placed within it.
    const QString key = font.key() + QLatin1Char('\x1f') + QString::number(box.x()) + QLatin1Char(',') +
                        QString::number(box.y()) + QLatin1Char(',') + QString::number(box.width()) +
                        QLatin1Char(',') + QString::number(box.height()) + QLatin1Char(',') +
                        QString::number(flags) + QLatin1Char('\x1f') + text;
    if (const auto it = measured.constFind(key); it != measured.constEnd()) return *it;
    if (measured.size() >= MAX_ENTRIES) measured.clear();
    const QRect rect = QFontMetrics(font).boundingRect(box, flags, text);
    measured.insert(key, rect);
    return rect;
}

}  // namespace bodro
