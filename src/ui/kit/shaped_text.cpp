#include "ui/kit/shaped_text.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include "ui/kit/device_image.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// Enough for every text of a few screens. The amounts and dates shown change with play, so a long
// session meets new texts without end: once full, the store forgets the texts no widget shows
// (the widgets showing a text keep its layout). At 8192 texts it grew by 9.9 MB over a session
// of 3000 screen visits, most of it texts never shown again.
constexpr qsizetype MAX_TEXTS = 2048;
// The pictures together stay within a few megabytes.
constexpr double PICTURE_BUDGET_BYTES = 8e6;
// A text is measured at a few widths and drawn in a few boxes per layout pass; the oldest goes first.
constexpr qsizetype MAX_SIZES = 12;
constexpr qsizetype MAX_PICTURES = 4;

// Qt fills a glyph from this many device pixels up as a path at every paint, rather than copying
// it from its glyph cache (QT_MAX_CACHED_GLYPH_SIZE's default). At a phone's ratio of 2.75 a text of
// 24 logical pixels is past it.
constexpr double LARGEST_CACHED_GLYPH = 64;

bool drawn_as_outlines(const QPainter& p, const QFont& font) {
    const double scale = std::sqrt(std::abs(p.deviceTransform().determinant()));
    return UiTheme::font_pixels(font) * scale >= LARGEST_CACHED_GLYPH - 1;
}

bool emoji_code_point(char32_t c) {
    return c >= 0x1F000 || (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2600 && c <= 0x27BF) ||
           (c >= 0x2B00 && c <= 0x2BFF) || c == 0xFE0F;
}

bool holds_colour_emoji(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (emoji_code_point(c)) return true;
    return false;
}

struct Key {
    QString text;
    QFont font;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font); }

}  // namespace

struct ShapedText::Layout {
    QString text;
    QFont font;
    bool emoji = false;
    QSize line{-1, -1};
    int longest_word = -1;
    int average_char_width = -1;
    int line_spacing = -1;

    struct Size {
        int flags, width;
        QSize size;
    };
    QList<Size> sizes;

    // The part of a box the text covers, drawn so that its corner falls `phase` device pixels past a
    // whole one, as it falls on the painter's device.
    struct Picture {
        QSize box;
        int flags;
        QRgb colour;
        double dpr;
        int hints;
        QPointF phase;
        QRect part;  // in the box's coordinates
        QPixmap pixmap;
    };
    QList<Picture> pictures;
};

namespace {

struct Store {
    QHash<Key, std::shared_ptr<ShapedText::Layout>> layouts;
    double picture_bytes = 0;

    void clear() {
        layouts.clear();
        picture_bytes = 0;
    }
    // Keeps the texts some widget holds.
    void drop_unheld() {
        for (auto it = layouts.begin(); it != layouts.end();) {
            if (it.value().use_count() > 1) {
                ++it;
                continue;
            }
            for (const ShapedText::Layout::Picture& pic : std::as_const(it.value()->pictures))
                picture_bytes -= 4.0 * pic.pixmap.width() * pic.pixmap.height();
            it = layouts.erase(it);
        }
        picture_bytes = std::max(0.0, picture_bytes);
    }
    // The texts keep their measures: at a phone's pixel ratio a screenful of emoji pictures fills
    // the budget, and starting over would measure every text again for the next screen.
    void drop_pictures() {
        for (const std::shared_ptr<ShapedText::Layout>& layout : std::as_const(layouts)) layout->pictures.clear();
        picture_bytes = 0;
    }
};

Store& store() {
    static Store s;
    return s;
}

const QString& empty_text() {
    static const QString empty;
    return empty;
}

}  // namespace

ShapedText::ShapedText(const QString& text, const QFont& font) {
    Store& s = store();
    Key key{text, font};
    auto it = s.layouts.constFind(key);
    if (it == s.layouts.constEnd()) {
        if (s.layouts.size() >= MAX_TEXTS) s.drop_unheld();
        if (s.layouts.size() >= MAX_TEXTS) s.clear();
        auto layout = std::make_shared<Layout>();
        layout->text = text;
        layout->font = font;
        layout->emoji = holds_colour_emoji(text);
        it = s.layouts.insert(std::move(key), std::move(layout));
    }
    layout_ = *it;
}

const QString& ShapedText::text() const { return layout_ ? layout_->text : empty_text(); }

const QFont& ShapedText::font() const {
    static const QFont none;
    return layout_ ? layout_->font : none;
}

bool ShapedText::is_for(const QString& text, const QFont& font) const {
    return layout_ && layout_->text == text && layout_->font == font;
}

QSize ShapedText::size(int flags, int width) const {
    if (!layout_ || layout_->text.isEmpty()) return {0, 0};
    if (!(flags & Qt::TextWordWrap)) width = 2000;
    for (const Layout::Size& s : layout_->sizes)
        if (s.flags == flags && s.width == width) return s.size;
    const QSize size = QFontMetrics(layout_->font).boundingRect(QRect(0, 0, width, 2000), flags, layout_->text).size();
    if (layout_->sizes.size() >= MAX_SIZES) layout_->sizes.removeFirst();
    layout_->sizes.append({flags, width, size});
    return size;
}

QSize ShapedText::line_size() const {
    if (!layout_) return {0, 0};
    if (layout_->line.width() < 0) layout_->line = size(Qt::AlignLeft, 0);
    return layout_->line;
}

int ShapedText::longest_word() const {
    if (!layout_) return 0;
    // Laid out one word a line, the text is as wide as its widest word.
    if (layout_->longest_word < 0) layout_->longest_word = size(Qt::AlignLeft | Qt::TextWordWrap, 1).width();
    return layout_->longest_word;
}

int ShapedText::average_char_width() const {
    if (!layout_) return 0;
    if (layout_->average_char_width < 0) layout_->average_char_width = QFontMetrics(layout_->font).averageCharWidth();
    return layout_->average_char_width;
}

int ShapedText::line_spacing() const {
    if (!layout_) return 0;
    if (layout_->line_spacing < 0) layout_->line_spacing = QFontMetrics(layout_->font).lineSpacing();
    return layout_->line_spacing;
}

ShapedText ShapedText::fitted(int needed, int room) const {
    if (!layout_ || needed <= room || room <= 0) return *this;
    QFont smaller = layout_->font;
    if (smaller.pointSizeF() > 0)
        smaller.setPointSizeF(std::max(0.5, smaller.pointSizeF() * room / needed));
    else if (smaller.pixelSize() > 0)
        smaller.setPixelSize(std::max(1, smaller.pixelSize() * room / needed));
    else
        return *this;
    return ShapedText(layout_->text, smaller);
}

void ShapedText::draw(QPainter& p, const QRect& rect, int flags, const QColor& colour) const {
    if (!layout_ || layout_->text.isEmpty()) return;
    p.setFont(layout_->font);
    p.setPen(colour);
    // A colour emoji decodes its bitmap and a large text fills its glyphs' outlines at every paint:
    // both are copied from a picture. Other texts come from Qt's glyph cache as they are.
    if (rect.isEmpty() || p.transform().type() > QTransform::TxTranslate ||
        !(layout_->emoji || drawn_as_outlines(p, layout_->font))) {
        p.drawText(rect, flags, layout_->text);
        return;
    }
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int hints = static_cast<int>(p.renderHints());
    const QRgb rgba = colour.rgba();
    const QRect box(QPoint(0, 0), rect.size());
    QList<Layout::Picture>& pictures = layout_->pictures;
    const auto phase_at = [&](const QRect& part) {
        const QPointF corner = p.deviceTransform().map(QPointF(rect.topLeft() + part.topLeft()));
        return corner - QPointF(std::floor(corner.x()), std::floor(corner.y()));
    };
    const auto same_phase = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3;
    };
    auto it = std::find_if(pictures.begin(), pictures.end(), [&](const Layout::Picture& pic) {
        return pic.box == rect.size() && pic.flags == flags && pic.colour == rgba && pic.dpr == dpr &&
               pic.hints == hints && same_phase(pic.phase, phase_at(pic.part));
    });
    if (it == pictures.end()) {
        // Where the text falls in its box, with room for glyphs that reach past their advance; the
        // text is cut at its box, as drawText cuts it.
        const int room = (line_spacing() + 1) / 2;
        const QRect part = QFontMetrics(layout_->font)
                               .boundingRect(box, flags, layout_->text)
                               .adjusted(-room, -room, room, room)
                               .intersected(box);
        if (part.isEmpty()) return;
        const QPointF phase = phase_at(part);
        Store& s = store();
        const QSize pixels(static_cast<int>(std::ceil(part.width() * dpr + phase.x())),
                           static_cast<int>(std::ceil(part.height() * dpr + phase.y())));
        const double bytes = 4.0 * pixels.width() * pixels.height();
        if (s.picture_bytes + bytes > PICTURE_BUDGET_BYTES) s.drop_pictures();
        QPixmap pixmap(pixels);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter q(&pixmap);
        q.setRenderHints(p.renderHints());
        q.setFont(layout_->font);
        q.setPen(colour);
        q.translate(phase / dpr - QPointF(part.topLeft()));
        q.setClipRect(box);
        q.drawText(box, flags, layout_->text);
        q.end();
        if (pictures.size() >= MAX_PICTURES) {
            const QPixmap& oldest = pictures.first().pixmap;
            s.picture_bytes = std::max(0.0, s.picture_bytes - 4.0 * oldest.width() * oldest.height());
            pictures.removeFirst();
        }
        pictures.append({rect.size(), flags, rgba, dpr, hints, phase, part, pixmap});
        s.picture_bytes += bytes;
        it = pictures.end() - 1;
    }
    // Its corner lands on the whole device pixel before the text's own place.
    kit::draw_device_image(p, QPointF(rect.topLeft() + it->part.topLeft()) - it->phase / dpr, it->pixmap.toImage());
}

QString with_whole_numbers(const QString& text) {
    QString out = text;
    for (qsizetype i = 1; i + 1 < out.size(); ++i)
        if (out[i] == QLatin1Char(' ') && out[i - 1].isDigit() && out[i + 1].isDigit()) out[i] = QChar(0x00A0);
    return out;
}

}  // namespace bodro
