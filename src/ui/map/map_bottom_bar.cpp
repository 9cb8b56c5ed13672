#include "ui/map/map_bottom_bar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

void MapBottomBar::show_uncollected(double amount) const {
    collect->setText(QString::asprintf("💰 Собрать выручку (%.0f ₽)", amount));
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
    return bar;
}

}  // namespace bodro
