/*
 * Builds the common skeleton of a screen: theme and background, then a column holding a header and
 * a scrolling body, into whose list the rows go. A screen is opened first, and make_screen_frame
 * then assembles column, header and body in one call. The builders return plain structs of
 * pointers, so the caller can go on filling the parts, and clear_rows empties a list before it is
 * refilled. Sizes given to the builders are logical and scaled here through UiTheme::px.
 */
#include "ui/kit/screen_parts.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include "services/game_state.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

// The theme is made from the game before anything is built with it. Lowering the background puts
// it beneath any children the screen already has.
void open_screen(QWidget* screen, const GameState& game) {
    UiTheme::make(game);
    kit::install_theme(screen);
    QWidget* background = kit::gradient_bg();
    background->setParent(screen);
    background->lower();
}

// The game is loaded first because open_screen makes the theme from it.
void open_game_screen(QWidget* screen, GameState& game) {
    game.ensure_loaded();
    open_screen(screen, game);
}

// The root must not have a layout yet: Qt refuses to install a second one on the same widget. The
// margins are zero so that the header and the scroll area reach the screen's edges.
QVBoxLayout* make_screen_column(QWidget* root) {
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiTheme::px(8));
    return column;
}

ScreenHeader make_header(const QString& title_text, std::function<void()> on_back) {
    ScreenHeader h;
    h.panel = kit::panel(UiTheme::COL_PANEL_LIGHT, 0);
    // The overlays find the header by this name: kit::hint looks for it among the parent's direct
    // children and inserts the hint below it in the column, so renaming or nesting the header
    // changes where hints go.
    h.panel->setObjectName(QStringLiteral("ScreenHeader"));
    h.panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    h.row = new QHBoxLayout;
    h.row->setSpacing(UiTheme::px(12));
    h.back = kit::button(QStringLiteral("←"), 48);
    h.back->setObjectName(QStringLiteral("BackButton"));
    // The visible text is only an arrow, so assistive technology needs a spoken name.
    h.back->setAccessibleName(QStringLiteral("Назад"));
    h.back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    h.back->setMinimumWidth(UiTheme::px(56));
    // With an empty on_back the button is still shown but has no handler from here. The button is
    // also the connection's context, so the handler goes when it does.
    if (on_back) QObject::connect(h.back, &QAbstractButton::clicked, h.back, [on_back] { on_back(); });
    h.title = kit::label(title_text, 24, UiTheme::COL_ACCENT);
    h.title->setObjectName(QStringLiteral("ScreenTitle"));
    // One line, so that the header keeps its height on every screen: a title too long for the row
    // is drawn smaller rather than widening the screen.
    h.title->setMinimumWidth(1);
    h.row->addWidget(h.back, 0, Qt::AlignVCenter);
    h.row->addWidget(h.title, 1, Qt::AlignVCenter);
    h.panel->body()->addLayout(h.row);
    return h;
}

ScrollBody make_scroll_body(int spacing) {
    ScrollBody b;
    b.area = new QScrollArea;
    b.area->setObjectName(QStringLiteral("ScrollBody"));
    b.area->setFrameShape(QFrame::NoFrame);
    b.area->setWidgetResizable(true);
    b.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.area->setAutoFillBackground(false);
    b.area->viewport()->setAutoFillBackground(false);
    QPalette pal = b.area->palette();
    // QScrollArea::setWidget turns on background filling for the content, so what lies behind the
    // list shows through thanks to the transparent colour the content inherits from this palette.
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Base, Qt::transparent);
    b.area->setPalette(pal);
    b.area->viewport()->setPalette(pal);
    // A thin bar in the palette's border colour; a style sheet on the bar alone is cheap.
    b.area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:%1px;margin:0}"
                       "QScrollBar::handle:vertical{background:%2;border-radius:%3px;min-height:%4px}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent}")
            .arg(UiTheme::px(6))
            .arg(UiTheme::COL_BORDER.name())
            .arg(UiTheme::px(3))
            .arg(UiTheme::px(32)));
    // Touch only: a left-mouse gesture would swallow clicks on the buttons in the list.
    QScroller::grabGesture(b.area->viewport(), QScroller::TouchGesture);

    b.content = new QWidget;
    b.content->setObjectName(QStringLiteral("ScrollContent"));
    b.content->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(b.content);
    outer->setContentsMargins(UiTheme::px(16), UiTheme::px(8), UiTheme::px(16), UiTheme::px(16));
    outer->setSpacing(0);
    b.list = new QVBoxLayout;
    b.list->setSpacing(UiTheme::px(spacing));
    outer->addLayout(b.list);
    // The stretch takes the spare height, keeping a short list at the top. It sits in the outer
    // layout, so clearing b.list leaves it in place.
    outer->addStretch(1);
    // The content gets its layout before it is handed over, as QScrollArea requires; the area then
    // owns it.
    b.area->setWidget(b.content);
    return b;
}

ListRow make_row(const QString& title_text, const QString& subtitle_text, QWidget* trailing,
                 std::optional<QColor> title_color) {
    ListRow r;
    r.panel = kit::panel(UiTheme::COL_PANEL_LIGHT, 10);
    r.panel->setObjectName(QStringLiteral("ListRow"));
    r.row = new QHBoxLayout;
    r.row->setSpacing(UiTheme::px(12));
    r.text = new QVBoxLayout;
    r.text->setSpacing(UiTheme::px(4));
    r.title = kit::label(title_text, 17, title_color.value_or(UiTheme::COL_TEXT));
    r.title->setObjectName(QStringLiteral("RowTitle"));
    r.title->setWordWrap(true);
    r.text->addWidget(r.title);
    // An empty subtitle gets no label at all, so the row has no blank line; check r.subtitle
    // before using it.
    if (!subtitle_text.isEmpty()) {
        r.subtitle = kit::muted(subtitle_text, 14);
        r.subtitle->setObjectName(QStringLiteral("RowSubtitle"));
        r.subtitle->setWordWrap(true);
        r.text->addWidget(r.subtitle);
    }
    // The text takes all the spare width, which keeps the trailing widget at the right edge.
    r.row->addLayout(r.text, 1);
    if (trailing) r.row->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
    r.panel->body()->addLayout(r.row);
    return r;
}

ScreenFrame make_screen_frame(QWidget* root, const QString& title_text, std::function<void()> on_back,
                              int list_spacing) {
    ScreenFrame f;
    // The column goes on the root first, so adding the header and the scroll area makes them the
    // root's children. Only the area has a stretch, so it takes the height the header leaves.
    f.column = make_screen_column(root);
    f.header = make_header(title_text, std::move(on_back));
    f.body = make_scroll_body(list_spacing);
    f.column->addWidget(f.header.panel);
    f.column->addWidget(f.body.area, 1);
    return f;
}

// Empties a layout, nested layouts included, but keeps the layout itself for refilling. Spacers
// have neither widget nor inner layout and are simply deleted; a null layout is ignored.
void clear_rows(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, so a row's own button may trigger the clearing;
            // hiding at once keeps the old row from showing over the new ones meanwhile.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear_rows(inner);
        }
        delete item;
    }
}

// Starts from count columns and drops one at a time until they and the gaps between them fit. With
// width 700, item_min 220, spacing 12 and count 4, four need 916 and three need 684, so the result
// is 3. It is at least 1, even when count is zero or one item is too wide. All lengths must be in
// the same pixels.
int columns_that_fit(int width, int item_min, int spacing, int count) {
    int columns = std::max(1, count);
    while (columns > 1 && columns * item_min + (columns - 1) * spacing > width) --columns;
    return columns;
}

}  // namespace bodro
