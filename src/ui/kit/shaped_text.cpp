#include "ui/kit/shaped_text.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include "ui/kit/device_image.h"

namespace bodro {

namespace {

// Enough for every text of every screen; a run that somehow shows more starts over (the widgets
// showing a text keep its layout).
constexpr qsizetype MAX_TEXTS = 8192;
// The pictures together stay within a few megabytes.
constexpr double PICTURE_BUDGET_BYTES = 8e6;
// A text is measured at a few widths and drawn in a few boxes per layout pass; the oldest goes first.
constexpr qsizetype MAX_SIZES = 12;
constexpr qsizetype MAX_PICTURES = 4;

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

    struct Picture {
        QSize box;
        int flags;
        QRgb colour;
        double dpr;
        int hints;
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
    if (!layout_->emoji || rect.isEmpty() || p.transform().type() > QTransform::TxTranslate) {
        p.drawText(rect, flags, layout_->text);
        return;
    }
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int hints = static_cast<int>(p.renderHints());
    const QRgb rgba = colour.rgba();
    QList<Layout::Picture>& pictures = layout_->pictures;
    auto it = std::find_if(pictures.begin(), pictures.end(), [&](const Layout::Picture& pic) {
        return pic.box == rect.size() && pic.flags == flags && pic.colour == rgba && pic.dpr == dpr && pic.hints == hints;
    });
    if (it == pictures.end()) {
        Store& s = store();
        const double bytes = 4.0 * rect.width() * rect.height() * dpr * dpr;
        if (s.picture_bytes + bytes > PICTURE_BUDGET_BYTES) s.drop_pictures();
        QPixmap pixmap(rect.size() * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter q(&pixmap);
        q.setRenderHints(p.renderHints());
        q.setFont(layout_->font);
        q.setPen(colour);
        q.drawText(QRect(QPoint(0, 0), rect.size()), flags, layout_->text);
        q.end();
        if (pictures.size() >= MAX_PICTURES) {
            const QPixmap& oldest = pictures.first().pixmap;
            s.picture_bytes = std::max(0.0, s.picture_bytes - 4.0 * oldest.width() * oldest.height());
            pictures.removeFirst();
        }
        pictures.append({rect.size(), flags, rgba, dpr, hints, pixmap});
        s.picture_bytes += bytes;
        it = pictures.end() - 1;
    }
    kit::draw_device_image(p, rect.topLeft(), it->pixmap.toImage());
}

QString with_whole_numbers(const QString& text) {
    QString out = text;
    for (qsizetype i = 1; i + 1 < out.size(); ++i)
        if (out[i] == QLatin1Char(' ') && out[i - 1].isDigit() && out[i + 1].isDigit()) out[i] = QChar(0x00A0);
    return out;
}

}  // namespace bodro
