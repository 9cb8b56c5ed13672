/*
 * Text that holds an emoji is painted into a pixmap on its first draw and copied from there
 * afterwards, while other text goes straight to the painter. A static table, shared by every
 * painter passed in, finds the picture by a key made of the text and the settings it was drawn
 * with.
 */
#include "ui/kit/text_picture.h"

#include <QHash>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>

namespace bodro {

namespace {

// Enough for the emoji texts of every screen; a run that somehow shows more starts over.
constexpr qsizetype MAX_PICTURES = 512;

bool emoji_code_point(char32_t c) {
    return c >= 0x1F000 || (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2600 && c <= 0x27BF) ||
           (c >= 0x2B00 && c <= 0x2BFF) || c == 0xFE0F;
}

}  // namespace

bool holds_colour_emoji(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (emoji_code_point(c)) return true;
    return false;
}

void draw_text_once(QPainter& p, const QRect& rect, int flags, const QString& text) {
    if (rect.isEmpty() || p.transform().type() > QTransform::TxTranslate || !holds_colour_emoji(text)) {
        p.drawText(rect, flags, text);
        return;
    }
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The position is left out, so equal texts in different places share one picture.
    const QString key = p.font().key() + QLatin1Char('\x1f') + QString::number(rect.width()) + QLatin1Char(',') +
                        QString::number(rect.height()) + QLatin1Char(',') + QString::number(flags) + QLatin1Char(',') +
                        QString::number(dpr) + QLatin1Char(',') + p.pen().color().name(QColor::HexArgb) +
                        QLatin1Char(',') + QString::number(static_cast<int>(p.renderHints())) + QLatin1Char('\x1f') +
                        text;
    static QHash<QString, QPixmap> pictures;
    auto it = pictures.constFind(key);
    if (it == pictures.constEnd()) {
        // Clearing comes before the insert, whose returned iterator replaces the one found above.
        if (pictures.size() >= MAX_PICTURES) pictures.clear();
        // A 100 by 20 box at ratio 2 takes 200 by 40 pixels, while q still draws in logical units.
        QPixmap picture(rect.size() * dpr);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter q(&picture);
        q.setRenderHints(p.renderHints());
        q.setFont(p.font());
        q.setPen(p.pen());
        q.drawText(QRect(QPoint(0, 0), rect.size()), flags, text);
        q.end();
        it = pictures.insert(key, picture);
    }
    p.drawPixmap(rect.topLeft(), *it);
}

}  // namespace bodro
