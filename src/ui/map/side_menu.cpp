/*
 * Builds the whole menu in its constructor: a centred panel whose buttons, all but one, hide the
 * ad banner and go to another screen through the router. The remaining one saves the game and
 * leaves the player where they are.
 */
#include "ui/map/side_menu.h"

#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/router.h"
#include "ui/app/save_now.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

SideMenu::SideMenu(AppContext& ctx, QWidget* screen)
    : DimmedOverlay(screen, Wheel::CLOSES), ctx_(ctx), screen_(screen) {
    setObjectName(QStringLiteral("SideMenu"));

    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(UiTheme::px(16), UiTheme::px(16), UiTheme::px(16), UiTheme::px(16));
    panel_ = kit::panel(UiTheme::COL_PANEL, 16);
    panel_->setObjectName(QStringLiteral("SideMenuPanel"));
    panel_->setMinimumWidth(UiTheme::px(280));
    // A press on the panel between its buttons must not reach the dimmed layer.
    panel_->setAttribute(Qt::WA_NoMousePropagation);
    panel_->body()->setSpacing(UiTheme::px(10));
    centre->addWidget(panel_, 0, Qt::AlignCenter);

    Services& services = ctx_.services;
    Router& router = ctx_.router;
    // The menu is the connection's context, so the handlers are disconnected when it is destroyed.
    auto add = [this](const QString& text, auto on_press) {
        KitButton* b = kit::button(text, 52);
        panel_->body()->addWidget(b);
        buttons_ << b;
        connect(b, &QAbstractButton::clicked, this, on_press);
    };
    // Makes a click handler for one screen id. The handler outlives this constructor, which works
    // because it refers to the context's own objects and id points to a string literal.
    auto go = [&services, &router](const char* id) {
        return [&services, &router, id] {
            services.ads.hide_banner();
            router.go(QString::fromLatin1(id));
        };
    };
    add(QStringLiteral("🔬 Исследования"), go("research"));
    add(QStringLiteral("🛠 Услуги"), go("services"));
    add(QStringLiteral("👥 Сотрудники"), go("employees"));
    add(QStringLiteral("🏢 Конкуренты"), go("competitors"));
    add(QStringLiteral("📈 Финансы"), go("finances"));
    add(QStringLiteral("📰 Сообщения"), go("notices"));
    add(QStringLiteral("⚙ Настройки"), go("settings"));
    add(QStringLiteral("💾 Сохранить"), [this] { save(); });
    add(QStringLiteral("🏠 В главное меню"), go("main_menu"));

    // A child added to a screen that is already visible stays hidden until shown; raising it puts
    // it above its siblings.
    show();
    raise();
}

void SideMenu::save() { save_now(ctx_.services, screen_); }

}  // namespace bodro
