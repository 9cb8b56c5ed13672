/*
 * Lists the game's notices as rows, last stored first, and rebuilds the whole list whenever the
 * game posts another. Rows are read straight from the game's state, with no copy kept here. A row
 * whose machine still exists gets a button that opens the city map with that machine's id.
 */
#include "ui/screens/notices_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

NoticesScreen::NoticesScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("notices"));
    GameState& game = ctx_.services.game;
    open_game_screen(this, game);

    Router* router = &ctx_.router;
    const ScreenFrame frame =
        make_screen_frame(this, QStringLiteral("📰 Сообщения"), [router] { router->go("city_map"); });
    list_ = frame.body.list;
    fill();

    // Clearing comes first because fill() only appends and would repeat the old rows. With the
    // screen as context, the connection ends when it is destroyed.
    connect(&game, &GameState::notice_posted, this, [this] {
        clear_rows(list_);
        fill();
    });
    kit::animate_in(this);
}

void NoticesScreen::fill() {
    const std::vector<Notice>& notices = ctx_.services.game.notices;
    if (notices.empty()) {
        QLabel* none = kit::muted(QStringLiteral("Пока ничего не случилось."), 16);
        none->setWordWrap(true);
        list_->addWidget(none);
        return;
    }
    // Walks from the back: three notices give rows for entries 2, 1, 0.
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) add_row(*it);
    list_->addStretch(1);
}

void NoticesScreen::add_row(const Notice& notice) {
    const GameState& game = ctx_.services.game;
    // A machine sold since can no longer be shown.
    const bool to_machine = !notice.machine_id.empty() && game.machine_by_id(notice.machine_id);
    KitButton* show = nullptr;
    if (to_machine) {
        show = kit::button(QStringLiteral("На карте"), 44, 15);
        show->setObjectName(QStringLiteral("NoticeShow"));
        Router* router = &ctx_.router;
        // The click comes later, when the notice reference may be stale, so the lambda holds its
        // own copy.
        const QString machine = QString::fromStdString(notice.machine_id);
        connect(show, &QAbstractButton::clicked, this,
                [router, machine] { router->go(QStringLiteral("city_map"), {{Router::FOCUS_MACHINE, machine}}); });
    }
    const ListRow row = make_row(QString::fromStdString(notice.text), QStringLiteral("День %1").arg(notice.day), show);
    row.panel->setObjectName(QStringLiteral("NoticeRow"));
    list_->addWidget(row.panel);
}

}  // namespace bodro
