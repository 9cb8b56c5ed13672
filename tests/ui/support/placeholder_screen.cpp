/*
 * Builds a simple screen for a given id. The constructor applies the theme for the current game,
 * lays the background, puts the frame with its title and back action over it, and starts the
 * opening animation once the content is in place.
 */
#include "support/placeholder_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

QString PlaceholderScreen::title_for(const QString& id) {
    static const std::map<QString, QString> titles = {
        {"city_map", "Карта города"},     {"bank", "🏦 Банк"},          {"competitors", "🏢 Конкуренты"},
        {"employees", "👥 Персонал"},     {"points_market", "🏪 Точки"}, {"research", "🔬 Исследования"},
        {"services", "🛠 Услуги"},        {"settings", "⚙ Настройки"},  {"achievements", "🏆 Достижения"},
        {"tasks", "🎯 Задания"},          {"stats", "📊 Статистика"},   {"tutorial", "📖 Обучение"},
        {"main_menu", "Главное меню"},
    };
    const auto it = titles.find(id);
    // An id without an entry is shown as its own title, so a new screen id works before it is
    // added here.
    return it == titles.end() ? id : it->second;
}

PlaceholderScreen::PlaceholderScreen(AppContext& ctx, const QString& id, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(id);
    UiTheme::make(ctx_.services.game);
    kit::install_theme(this);
    // Qt stacks later children above earlier ones, so the background is parented before the frame
    // is made.
    kit::gradient_bg()->setParent(this);

    Router* router = &ctx_.router;
    const ScreenFrame frame = make_screen_frame(this, title_for(id), [router] { router->go("main_menu"); });
    QLabel* note = kit::muted("Этот раздел скоро появится.", 16);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    frame.body.list->addSpacing(UiTheme::px(40));
    frame.body.list->addWidget(note);

    kit::animate_in(this);
}

}  // namespace bodro
