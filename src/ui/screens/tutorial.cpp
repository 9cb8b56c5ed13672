/*
 * Shows a fixed page of help: the goal of the game, a panel for each tip and a closing piece of
 * advice. The texts are static and the constructor builds everything in one pass, with no
 * connections to the game state, so the page does not change while it is open. The back button
 * leads to the main menu.
 */
#include "ui/screens/tutorial.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

const QString TutorialScreen::GOAL = QStringLiteral(
    "☕ Цель игры — построить сеть кофейных автоматов и обойти конкурентов по капитализации.");

// The list is built at the first call and kept for the life of the program, so the returned
// reference stays valid. The numbers are part of the headings: adding or moving a tip means
// renumbering the others by hand.
const std::vector<std::pair<QString, QString>>& TutorialScreen::tips() {
    static const std::vector<std::pair<QString, QString>> list = {
        {"1. Покупайте точки",
         "Покупайте точки на карте города. Чем выше трафик, тем больше доход, но и аренда дороже."},
        {"2. Собирайте выручку",
         "Выручка понемногу копится в кнопке «Собрать выручку». Нажмите её, чтобы зачислить деньги на счёт."},
        {"3. Следите за автоматами",
         "Пополняйте и чините автоматы, иначе они перестанут продавать. Авторемонт можно исследовать."},
        {"4. Нанимайте персонал",
         "Техники чинят быстрее, менеджеры снижают расходы, маркетологи поднимают спрос."},
        {"5. Исследуйте технологии",
         "Новые напитки и бонусы повышают маржу и спрос."},
        {"6. Управляйте ценой",
         "Высокая цена даёт больше маржи, но меньше покупателей."},
        {"7. Используйте банк",
         "Положите деньги на вклад ради процентов или возьмите кредит, чтобы расти быстрее."},
        {"8. Смотрите на конкурентов",
         "Чем больше ваша доля рынка, тем выше спрос на ваш кофе."},
    };
    return list;
}

const QString TutorialScreen::ADVICE = QStringLiteral(
    "💡 На сложном уровне доходы ниже — внимательно следите за ценой и арендой.");

TutorialScreen::TutorialScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName("tutorial");
    open_screen(this, ctx_.services.game);

    Router* router = &ctx_.router;
    const ScreenFrame frame = make_screen_frame(this, "📖 Обучение", [router] { router->go("main_menu"); }, 12);
    // The back button and the scroll area are made by the frame; the members only keep pointers to
    // them.
    back_ = frame.header.back;
    scroll_ = frame.body.area;
    QVBoxLayout* list = frame.body.list;

    QLabel* goal = kit::label(GOAL, 17);
    // Without word wrap a label asks for the width of its whole text on one line, which would make
    // the page wider than a narrow window.
    goal->setWordWrap(true);
    list->addWidget(goal);

    // The bindings refer to the static list, so no strings are copied by the loop itself.
    for (const auto& [heading, text] : tips()) {
        KitPanel* panel = kit::panel();
        panel->body()->setSpacing(UiTheme::px(4));
        QLabel* head = kit::label(heading, 17, UiTheme::COL_ACCENT);
        head->setWordWrap(true);
        panel->body()->addWidget(head);
        QLabel* body = kit::muted(text, 14);
        body->setWordWrap(true);
        panel->body()->addWidget(body);
        list->addWidget(panel);
    }

    QLabel* advice = kit::label(ADVICE, 15, UiTheme::COL_ACCENT);
    advice->setWordWrap(true);
    list->addWidget(advice);
}

}  // namespace bodro
