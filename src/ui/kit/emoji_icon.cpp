/*
 * Renders an emoji into a pixmap the first time a combination of text, font, screen ratio and pen
 * colour is asked for, then serves it from a cache that nothing empties.
 */
#include "ui/kit/emoji_icon.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace bodro {

const QPixmap& emoji_pixmap(const QString& emoji, const QFont& font, const QColor& pen) {
    static QHash<QString, QPixmap> cache;
    const qreal dpr = qGuiApp->devicePixelRatio();
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(emoji, font.key()).arg(dpr).arg(pen.name(QColor::HexArgb));
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QFontMetrics fm(font);
        // At least one pixel wide: a zero advance would give a null pixmap, which cannot be
        // painted on.
        const QSize size(std::max(1, fm.horizontalAdvance(emoji)), fm.height());
        // Sized in device pixels: 20 by 24 at ratio 2.75 makes 55 by 66.
        QPixmap pm(size * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setFont(font);
        p.setPen(pen);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, emoji);
        p.end();
        it = cache.insert(key, pm);
    }
    // Refers into the hash, so copy it before another call can insert.
    return *it;
}

QLabel* emoji_icon_label(const QString& emoji, const QFont& font, const QColor& pen) {
    auto* label = new QLabel;
    label->setProperty("icon", emoji);
    label->setPixmap(emoji_pixmap(emoji, font, pen));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace bodro
