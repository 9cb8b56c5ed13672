/*
 * Builds the bar as a bundle of widget pointers and later updates two of them. build() makes the
 * collect button and the navigation buttons, measures the latter, and only then divides them into
 * rows for the given width. Last it hangs a self-painted count on the first navigation button.
 * show_stopped() and show_uncollected() write through the pointers build() stored, so they need a
 * bar that came from it.
 */
#include "ui/map/map_bottom_bar.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

void MapBottomBar::show_uncollected(double amount) const {
    collect->setText(QString::asprintf("💰 Собрать выручку (%.0f ₽)", amount));
}

namespace {

// A count on a solid red disc, painted by itself: the screen's style sheet would replace a palette's
// fill and colour.
class CountBadge : public QLabel {
public:
    explicit CountBadge(QWidget* button) : QLabel(button) {
        setObjectName(QStringLiteral("StoppedBadge"));
        setFont(UiTheme::font(13, true));
        // Clicks on the disc fall through to the button beneath, so its corner still works.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The badge sits in no layout, so it watches the button's resizes to keep to its corner.
        button->installEventFilter(this);
        hide();
    }
    // In the button's top right corner, as wide as its digits and at least round.
    void place() {
        const QFontMetrics fm(font());
        const int h = fm.height() + UiTheme::px(4);
        // The height is the least width, so a single digit normally gives a circle and a longer
        // count a pill.
        const int w = std::max(h, fm.horizontalAdvance(text()) + UiTheme::px(10));
        const QWidget* button = parentWidget();
        setGeometry(button->width() - w - UiTheme::px(2), UiTheme::px(2), w, h);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) place();
        // The resize is only observed: the base class's answer is returned, so the button still
        // handles the event itself.
        return QLabel::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(UiTheme::COL_BAD);
        const qreal r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
        p.setPen(UiTheme::ink_on(UiTheme::COL_BAD));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

}  // namespace

void MapBottomBar::show_stopped(int count) const {
    stopped_badge->setText(QString::number(count));
    // The cast holds because build() stores nothing but a CountBadge here. place() comes after
    // setText() since the width is taken from the new text.
    static_cast<CountBadge*>(stopped_badge)->place();
    stopped_badge->setVisible(count > 0);
}

MapBottomBar MapBottomBar::build(int room) {
    MapBottomBar bar;
    bar.panel = kit::panel(UiTheme::COL_PANEL_LIGHT, 0);
    bar.panel->setObjectName(QStringLiteral("MapBottomBar"));
    bar.panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVBoxLayout* body = bar.panel->body();
    body->setSpacing(UiTheme::px(6));

    bar.collect = kit::button(QStringLiteral("💰 Собрать выручку"), 64, 22);
    body->addWidget(bar.collect);

    static const struct {
        const char* text;
        const char* screen;
    } NAV[] = {
        {"🏪 Точки", "points_market"}, {"👥 Персонал", "employees"}, {"🔬 Наука", "research"},
        {"🏦 Банк", "bank"},           {"🏢 Конкуренты", "competitors"},
    };
    for (const auto& item : NAV) {
        KitButton* b = kit::button(QString::fromUtf8(item.text), 52, 13);
        // Equal widths whatever the texts, and equal heights: a text that wraps makes the whole
        // row taller, not its own button alone.
        QSizePolicy sp = b->sizePolicy();
        // Ignored drops the text's width from the layout's reckoning, so the equal stretch given
        // in the rows below decides alone.
        sp.setHorizontalPolicy(QSizePolicy::Ignored);
        sp.setVerticalPolicy(QSizePolicy::Preferred);
        b->setSizePolicy(sp);
        bar.nav << b;
        bar.nav_screens << QString::fromLatin1(item.screen);
    }

    const int spacing = UiTheme::px(6);
    int widest_word = 0;
    for (KitButton* b : bar.nav) widest_word = std::max(widest_word, b->minimumSizeHint().width());
    const QMargins m = body->contentsMargins();
    const int count = static_cast<int>(bar.nav.size());
    // Only the width inside the panel's margins is shared out. The result is a divisor on the next
    // line, so it must be at least 1.
    const int fit = columns_that_fit(room - m.left() - m.right(), widest_word, spacing, count);
    // Both divisions round up. With five buttons and room for four, rows = (5 + 3) / 4 = 2 and
    // per_row = (5 + 1) / 2 = 3; with room for two, three rows of 2, 2 and 1.
    const int rows = (count + fit - 1) / fit;
    const int per_row = (count + rows - 1) / rows;  // the rows as even as they go: 3 and 2, not 4 and 1
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % per_row == 0) {
            row = new QHBoxLayout;
            row->setSpacing(spacing);
            body->addLayout(row);
        }
        row->addWidget(bar.nav[i], 1);
    }

    // The badge belongs to the first entry of NAV, so reordering that table would move it to
    // another button. The button is its parent and deletes it.
    bar.stopped_badge = new CountBadge(bar.nav.front());
    return bar;
}

}  // namespace bodro
