/*
 * Shows the technology tree under a header with the player's money and turns taps on its nodes
 * into research orders. The screen keeps no research state of its own: a tap looks the node up in
 * the game and asks the economy to start it, and the tree is rebuilt whenever the game emits
 * research_changed. The money follows money_changed in the same way. Refused starts and taps on
 * locked or finished nodes are answered with a toast.
 */
#include "ui/screens/research_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "core/money.h"
#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/refusal_text.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/research_tree_view.h"

namespace bodro {

const QString ResearchScreen::HINT_TEXT = QStringLiteral(
    "Древо технологий: тащите пальцем, чтобы двигать. Тап по доступному узлу — начать исследование.");

ResearchScreen::ResearchScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("research"));
    Services& services = ctx_.services;
    open_game_screen(this, services.game);

    QVBoxLayout* column = make_screen_column(this);

    Router* router = &ctx_.router;
    ScreenHeader header = make_header(QStringLiteral("🔬 Древо технологий"), [router] { router->go("city_map"); });
    money_ = kit::label({}, 18, UiTheme::COL_ACCENT);
    money_->setObjectName(QStringLiteral("HeaderMoney"));
    header.row->addWidget(money_, 0, Qt::AlignVCenter | Qt::AlignRight);
    column->addWidget(header.panel);

    auto* controls = new QVBoxLayout;
    const int side = UiTheme::px(16);
    controls->setContentsMargins(side, 0, side, 0);
    controls->setSpacing(UiTheme::px(8));
    QLabel* guide = kit::muted(QStringLiteral("← тащите, чтобы двигать дерево"), 14);
    guide->setObjectName(QStringLiteral("DragGuide"));
    controls->addWidget(guide);
    // In capture mode boost_ stays null, so a caller of boost_button() has to check it.
    if (!services.ads.capture_mode()) {
        boost_ = kit::button(QStringLiteral("📺 Ускорить исследование на 4 часа"));
        keep_clear_of_toasts(boost_);  // its orange would swallow a gold message
        boost_->setObjectName(QStringLiteral("BoostButton"));
        connect(boost_, &QAbstractButton::clicked, this, [this] { on_boost(); });
        controls->addWidget(boost_);
    }
    column->addLayout(controls);

    view_ = new ResearchTreeView;
    column->addWidget(view_, 1);
    connect(view_, &ResearchTreeView::node_tapped, this, [this](const QString& id) { on_node_tapped(id); });
    // The signal connected below reports later changes only, so the first tree is filled in by
    // hand, as show_money() does for the sum.
    rebuild_tree();

    connect(&services.game, &GameState::research_changed, this, [this] { rebuild_tree(); });
    show_money();
    connect(&services.game, &GameState::money_changed, this, &ResearchScreen::show_money);
    kit::hint(this, services.game, "research", HINT_TEXT);
    kit::animate_in(this);
}

void ResearchScreen::show_money() {
    // Adding 0.0 turns a negative zero into a plain one; a balance of -0.3 rounded to whole
    // roubles could otherwise show as "-0 ₽".
    money_->setText(QString::number(round_whole(ctx_.services.game.money) + 0.0, 'f', 0) + QStringLiteral(" ₽"));
}

void ResearchScreen::rebuild_tree() { view_->rebuild(ctx_.services.game.research); }

void ResearchScreen::on_node_tapped(const QString& tech_id) {
    Services& services = ctx_.services;
    const std::string id = tech_id.toStdString();
    const ResearchPtr node = services.game.research_by_id(id);
    // An id the game does not know is ignored without a message.
    if (!node) return;
    switch (node->state) {
        // The node's state only decides whether to ask. The economy can still refuse, and then its
        // reason is shown; a start that succeeds shows no toast.
        case VMResearch::AVAILABLE:
            if (const ActionResult started = services.economy.start_research(id); !started)
                screen_toast(this, ScreenToastStyle::RESEARCH, refusal_text(started));
            break;
        case VMResearch::LOCKED:
            screen_toast(this, ScreenToastStyle::RESEARCH,
                         QStringLiteral("Сначала изучите: %1").arg(ResearchTreeView::prerequisite_titles(*node)));
            break;
        case VMResearch::DONE:
            screen_toast(this, ScreenToastStyle::RESEARCH, QStringLiteral("Уже изучено"));
            break;
        default:
            break;
    }
}

void ResearchScreen::on_boost() {
    // Taken out of ctx_ here so that the callback captures the economy alone: it may run after the
    // screen is gone and must not touch this.
    EconomyManager* economy = &ctx_.services.economy;
    // The economy, not the screen, waits for the advert: a reward the player has watched is not
    // lost because they left the screen meanwhile.
    ctx_.services.ads.show_rewarded(
        [economy](bool granted) {
            if (granted) economy->boost_research(BOOST_HOURS);
        },
        economy);
}

}  // namespace bodro
