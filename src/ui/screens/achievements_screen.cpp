/*
 * Fills the list once, in the constructor: a row for each achievement definition, marked by
 * whether the game holds its id, with the total underneath. The back button leads to the settings.
 */
#include "ui/screens/achievements_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

AchievementsScreen::AchievementsScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("achievements"));
    GameState& game = ctx_.services.game;
    // Comes before the achievements are read, so that the marks and the total reflect the game
    // that is opened here.
    open_game_screen(this, game);

    Router* router = &ctx_.router;
    const ScreenFrame frame =
        make_screen_frame(this, QStringLiteral("🏆 Достижения"), [router] { router->go("settings"); }, 8);
    list_ = frame.body.list;

    const std::vector<AchievementDef> defs = GameState::achievement_defs();
    int granted = 0;
    for (const AchievementDef& def : defs) {
        // Matched by id alone; title, description and reward come from the definition.
        const bool got = game.achievements.count(def.id) > 0;
        if (got) ++granted;
        const QString title = QString::fromStdString(def.title);
        const ListRow row = make_row(got ? QStringLiteral("✓ ") + title : QStringLiteral("🔒 ") + title,
                                     QString::fromStdString(def.desc), nullptr,
                                     got ? UiTheme::COL_GOOD : UiTheme::COL_TEXT_DIM);
        // Rounded to whole roubles without grouping: 5000.0 reads "5000".
        QLabel* reward = kit::label(QStringLiteral("Награда: %1 ₽").arg(QString::asprintf("%.0f", def.reward)),
                                           14, UiTheme::COL_ACCENT);
        reward->setObjectName(QStringLiteral("AchievementReward"));
        row.text->addWidget(reward);
        list_->addWidget(row.panel);
    }

    // Made after the loop because granted is final only then; 3 granted out of 20 reads "Открыто 3
    // из 20".
    QLabel* count =
        kit::label(QStringLiteral("Открыто %1 из %2").arg(granted).arg(defs.size()), 16, UiTheme::COL_ACCENT);
    count->setObjectName(QStringLiteral("AchievementCount"));
    list_->addWidget(count);

    kit::animate_in(this);
}

}  // namespace bodro
