/*
 * Measures, lays out and paints a list row without any layout object of its own. The constructor
 * shapes the texts in the fonts of a shared Look; sizeHint() adds up their line sizes, the margins
 * and the trailing widget, and lines() divides the size the row really gets. paintEvent() asks
 * lines() for the text boxes each time, while place_trailing() positions the one child whenever
 * the row is resized or shown, or the child asks for a new layout. Both subtract the same margins
 * and use trailing_size(), which keeps the texts and the child apart.
 */
#include "ui/kit/kit_row.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_private.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

constexpr int TEXT_FLAGS = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

std::shared_ptr<const KitRow::Look> KitRow::current_look() {
    auto look = std::make_shared<Look>();
    look->title_font = UiTheme::font(17);
    look->subtitle_font = UiTheme::font(14);
    look->title_colour = UiTheme::COL_TEXT;
    look->subtitle_colour = UiTheme::COL_TEXT_DIM;
    look->box = kit::panel_style(UiTheme::COL_PANEL_LIGHT, 10);
    look->margins = kit::content_margins(look->box);
    look->spacing = UiTheme::px(12);
    look->line_gap = UiTheme::px(4);
    look->icon_gap = QFontMetrics(look->title_font).horizontalAdvance(QLatin1Char(' '));
    return look;
}

// The members are initialised in the order they are declared, so look_ already holds the moved
// pointer when the three texts read their fonts from it. Keep it declared first; look must not be
// null.
KitRow::KitRow(std::shared_ptr<const Look> look, const QString& icon, const QString& title, const QString& subtitle,
               QWidget* parent)
    : QWidget(parent),
      look_(std::move(look)),
      icon_(icon, look_->title_font),
      title_(title, look_->title_font),
      subtitle_(subtitle, look_->subtitle_font) {
    setObjectName(QStringLiteral("ListRow"));
    // Fixed height makes the surrounding layout keep the row at its sizeHint() height, where both
    // text lines fit.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KitRow::set_trailing(QWidget* w) {
    // Without this, setting the same widget again would hide it and schedule it for deletion while
    // the row still points to it.
    if (w == trailing_) return;
    if (trailing_) {
        trailing_->hide();
        trailing_->deleteLater();
    }
    trailing_ = w;
    if (trailing_) {
        trailing_->setParent(this);
        place_trailing();
        // setParent() hides a widget that was showing, so a row already on screen has to show it
        // again.
        if (isVisible()) trailing_->show();
    }
    updateGeometry();
}

QSize KitRow::trailing_size() const {
    if (!trailing_) return {};
    QSize s = trailing_->sizeHint().expandedTo(trailing_->minimumSizeHint());
    // The minimum is applied last and wins: a hint of 80 with a maximum of 70 and a minimum of 75
    // gives 75.
    s = s.boundedTo(trailing_->maximumSize()).expandedTo(trailing_->minimumSize());
    if (trailing_->hasHeightForWidth()) s.setHeight(trailing_->heightForWidth(s.width()));
    return s;
}

QSize KitRow::sizeHint() const {
    const QMargins& m = look_->margins;
    const QSize icon = icon_.line_size(), title = title_.line_size(), subtitle = subtitle_.line_size();
    int text_w = std::max(title.width(), 0);
    if (!icon.isEmpty()) text_w += icon.width() + look_->icon_gap;
    text_w = std::max(text_w, subtitle.width());
    int text_h = std::max(icon.height(), title.height());
    if (!subtitle.isEmpty()) text_h += look_->line_gap + subtitle.height();
    const QSize trailing = trailing_size();
    const int w = text_w + (trailing_ ? look_->spacing + trailing.width() : 0);
    return {m.left() + w + m.right(), m.top() + std::max(text_h, trailing.height()) + m.bottom()};
}

QSize KitRow::minimumSizeHint() const { return sizeHint(); }

KitRow::Lines KitRow::lines() const {
    const QRect inner = rect().marginsRemoved(look_->margins);
    int text_w = inner.width();
    if (trailing_) text_w -= look_->spacing + trailing_size().width();
    // The title line and the subtitle share the column's height as a box layout shares it between
    // two rows: half each, the odd pixel to the first, but neither below its own height.
    const QSize icon = icon_.line_size();
    const int line_h = std::max(icon.height(), title_.line_size().height());
    const int subtitle_line_h = subtitle_.line_size().height();
    int title_h = inner.height();
    int subtitle_h = 0;
    if (!subtitle().isEmpty()) {
        // With 50 pixels inside and a gap of 4, room is 46 and each line gets 23. A title line
        // needing 26 takes 26 and leaves 20 for the subtitle.
        const int room = inner.height() - look_->line_gap;
        title_h = (room + 1) / 2;
        subtitle_h = room - title_h;
        if (title_h < line_h) {
            title_h = line_h;
            subtitle_h = room - title_h;
        } else if (subtitle_h < subtitle_line_h) {
            subtitle_h = subtitle_line_h;
            title_h = room - subtitle_h;
        }
    }
    Lines l;
    int title_x = inner.left();
    if (!icon.isEmpty()) {
        // At the top of the line, at its own size.
        l.icon = QRect(inner.left(), inner.top(), icon.width(), std::min(icon.height(), title_h));
        title_x += icon.width() + look_->icon_gap;
    }
    l.title = QRect(title_x, inner.top(), inner.left() + text_w - title_x, title_h);
    l.subtitle = QRect(inner.left(), inner.top() + title_h + look_->line_gap, text_w, subtitle_h);
    return l;
}

void KitRow::place_trailing() {
    if (!trailing_) return;
    const QRect inner = rect().marginsRemoved(look_->margins);
    const QSize s = trailing_size().boundedTo(QSize(inner.width(), inner.height()));
    // QRect::right() is the last column inside, hence the 1: for left 10 and width 200 it is 209,
    // so a child 50 wide starts at 160.
    trailing_->setGeometry(inner.right() + 1 - s.width(), inner.top() + (inner.height() - s.height()) / 2, s.width(),
                           s.height());
}

bool KitRow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::LayoutRequest:  // the trailing widget's size changed (a new figure)
        updateGeometry();
        // The row may keep its size, and then no resize event would move the child.
        place_trailing();
        break;
    case QEvent::Show:
        place_trailing();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void KitRow::resizeEvent(QResizeEvent*) { place_trailing(); }

void KitRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Every row of a size shows the same panel.
    paint_box_once(p, size(), devicePixelRatioF(), look_->box);
    const Lines l = lines();
    // Each text is cut at its own box, as a label's would be: a glyph's overhang stays inside.
    const auto draw_text = [&p](const QRect& box, const ShapedText& text, const QColor& colour) {
        if (text.text().isEmpty()) return;
        // Replaces the clip of the text drawn before.
        p.setClipRect(box);
        text.draw(p, box, TEXT_FLAGS, colour);
    };
    draw_text(l.icon, icon_, look_->title_colour);
    draw_text(l.title, title_, look_->title_colour);
    draw_text(l.subtitle, subtitle_, look_->subtitle_colour);
}

}  // namespace bodro
