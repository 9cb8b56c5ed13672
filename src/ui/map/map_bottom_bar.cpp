#include "ui/map/map_bottom_bar.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

void MapBottomBar::show_uncollected(double amount) const {
    collect->setText(QString::asprintf("💰 Собрать выручку (%.0f ₽)", amount));
}

namespace {

// A round badge in its button's top right corner.
void place_badge(QLabel* badge) {
    badge->adjustSize();
    const int side = std::max(badge->width(), badge->height());
    const QWidget* button = badge->parentWidget();
    badge->setGeometry(button->width() - side - UiTheme::px(2), UiTheme::px(2), side, badge->height());
    badge->raise();
}

// Places the badge again whenever the row resizes its button.
class BadgeKeeper : public QObject {
public:
    explicit BadgeKeeper(QLabel* badge) : QObject(badge), badge_(badge) { badge->parentWidget()->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) place_badge(badge_);
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* badge_;
};

}  // namespace

void MapBottomBar::show_stopped(int count) const {
    stopped_badge->setText(QString::number(count));
    stopped_badge->setVisible(count > 0);
    place_badge(stopped_badge);
}

MapBottomBar MapBottomBar::build(int room) {
    MapBottomBar bar;
    bar.panel = UiTheme::mk_panel(UiTheme::COL_PANEL_LIGHT, 0);
    bar.panel->setObjectName(QStringLiteral("MapBottomBar"));
    bar.panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVBoxLayout* body = bar.panel->body();
    body->setSpacing(UiTheme::px(6));

    bar.collect = UiTheme::mk_button(QStringLiteral("💰 Собрать выручку"), 64, 22);
    body->addWidget(bar.collect);

    static const struct {
        const char* text;
        const char* screen;
    } NAV[] = {
        {"🏪 Точки", "points_market"}, {"👥 Персонал", "employees"}, {"🔬 Наука", "research"},
        {"🏦 Банк", "bank"},           {"🏢 Конкуренты", "competitors"},
    };
    for (const auto& item : NAV) {
        KitButton* b = UiTheme::mk_button(QString::fromUtf8(item.text), 52, 13);
        // Equal widths whatever the texts, and equal heights: a text that wraps makes the whole
        // row taller, not its own button alone.
        QSizePolicy sp = b->sizePolicy();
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
    const int fit = columns_that_fit(room - m.left() - m.right(), widest_word, spacing, count);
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

    KitButton* points = bar.nav.front();
    bar.stopped_badge = UiTheme::mk_label({}, 13, UiTheme::ink_on(UiTheme::COL_BAD));
    bar.stopped_badge->setObjectName(QStringLiteral("StoppedBadge"));
    bar.stopped_badge->setParent(points);
    bar.stopped_badge->setAlignment(Qt::AlignCenter);
    bar.stopped_badge->setAutoFillBackground(true);
    QPalette pal = bar.stopped_badge->palette();
    pal.setColor(QPalette::Window, UiTheme::COL_BAD);
    bar.stopped_badge->setPalette(pal);
    bar.stopped_badge->setContentsMargins(UiTheme::px(5), 0, UiTheme::px(5), 0);
    bar.stopped_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar.stopped_badge->hide();
    new BadgeKeeper(bar.stopped_badge);
    return bar;
}

}  // namespace bodro
