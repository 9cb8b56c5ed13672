/*
 * Shows the hired staff above one hire offer per role, and passes the player's actions on to the
 * economy. The two halves are updated differently: refresh() rebuilds the staff rows from the game
 * on machines_changed, while the offers are rolled and built once in the constructor and then
 * change only through hire(). A click on a staff row sends just the member's id to the economy,
 * and the row itself is not touched until the next refresh(). A hire ends either in a toast with
 * the refusal or in a spent, disabled button.
 */
#include "ui/screens/employees_screen.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/catalog.h"
#include "core/rng.h"
#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/refusal_text.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// Whole roubles the std::round way; a few kopecks below zero must not read "-0".
double whole(double value) { return std::round(value) + 0.0; }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Staff and hire panels are ordinary panels, so the bar's track (COL_PANEL_LIGHT) shows against them.
void as_panel(KitPanel* panel) {
    // The style is copied, changed and set back, so only the background and the corner radius
    // differ from what make_row() gave the panel.
    BoxStyle box = panel->box();
    box.bg = UiTheme::COL_PANEL;
    box.radius = 14;
    panel->set_box(box);
}

}  // namespace

const QString EmployeesScreen::HINT_TEXT = QStringLiteral(
    "Персонал: техники чинят автоматы, менеджеры экономят на закупках, маркетологи поднимают спрос.");

const QStringList EmployeesScreen::NAME_POOL = {
    "Иван", "Мария", "Пётр", "Ольга", "Сергей", "Анна", "Дмитрий", "Елена", "Николай", "Татьяна",
};

QColor EmployeesScreen::effectiveness_colour(double effectiveness) {
    // The comparison is strict: exactly 0.6 still gets the bad colour.
    return effectiveness > GOOD_EFFECTIVENESS ? UiTheme::COL_INFO : UiTheme::COL_BAD;
}

EmployeesScreen::EmployeesScreen(AppContext& ctx, QWidget* parent)
    : Screen(ctx, parent), game_(ctx.services.game), economy_(ctx.services.economy) {
    setObjectName(QStringLiteral("employees"));
    open_game_screen(this, game_);

    Router* router = &ctx_.router;
    ScreenFrame frame = make_screen_frame(this, QStringLiteral("👥 Сотрудники"), [router] { router->go("city_map"); });
    QVBoxLayout* list = frame.body.list;

    // The staff rows get a box and layout of their own, so refresh() can clear them without
    // touching the hire section further down the same list. staff_ must be set before the first
    // refresh().
    auto* staff_box = new QWidget;
    staff_box->setObjectName(QStringLiteral("StaffList"));
    staff_ = new QVBoxLayout(staff_box);
    staff_->setContentsMargins(0, 0, 0, 0);
    staff_->setSpacing(UiTheme::px(8));
    list->addWidget(staff_box);
    refresh();

    list->addSpacing(UiTheme::px(8));
    list->addWidget(kit::label(QStringLiteral("Наём"), 20, UiTheme::COL_ACCENT));
    // The skills are rolled once per visit, so the prices on the buttons hold while it lasts.
    for (const EmployeeData& role : Catalog::employee_roles())
        offers_.append(Offer{role, 1 + static_cast<int>(shared_rng().next_u32() % 5u), nullptr});
    // A second loop on purpose: hire_panel() writes the button into the list element, and
    // appending may move elements, so the list has to be complete first. The remainder of 5 is 0
    // to 4, hence a skill of 1 to 5; a draw of 13 leaves 3 and gives skill 4.
    for (int i = 0; i < offers_.size(); ++i) list->addWidget(hire_panel(i));

    // Only the staff half follows the signal, so a used offer stays used for as long as the screen
    // lives.
    connect(&game_, &GameState::machines_changed, this, &EmployeesScreen::refresh);
    kit::hint(this, game_, QStringLiteral("employees"), HINT_TEXT);
    kit::animate_in(this);
}

void EmployeesScreen::refresh() {
    // Painting is held back until the new rows are in, so the emptied list is not seen for a
    // moment; it must be switched on again on the way out.
    setUpdatesEnabled(false);
    clear_rows(staff_);
    if (game_.employees.empty()) {
        QLabel* empty = kit::muted(QStringLiteral("Пока нет сотрудников."), 15);
        empty->setObjectName(QStringLiteral("StaffEmpty"));
        staff_->addWidget(empty);
    } else {
        for (const EmployeePtr& member : game_.employees) staff_->addWidget(staff_panel(member));
    }
    setUpdatesEnabled(true);
}

QWidget* EmployeesScreen::staff_panel(const EmployeePtr& member) {
    // A member may have no role data: icon and title are then empty, and the row gets no tip.
    const QString icon = member->role_data ? qs(member->role_data->icon) : QString();
    const QString role_title = member->role_data ? qs(member->role_data->title) : QString();
    // asprintf reads %s as UTF-8. The toUtf8() temporaries live until the end of the whole
    // statement, so their pointers hold during the call.
    const QString title = QString::asprintf("%s %s — %s (навык %d)", icon.toUtf8().constData(),
                                            member->name.c_str(), role_title.toUtf8().constData(), member->skill);
    // The wage is rounded but the fatigue is cut off: 49.9 is shown as 49%.
    const QString detail = QString::asprintf("Зарплата %.0f ₽/день · Усталость %d%%", whole(member->salary()),
                                             static_cast<int>(member->fatigue));
    ListRow row = make_row(title, detail);
    row.panel->setObjectName(QStringLiteral("StaffPanel"));
    if (member->role_data) kit::set_tip(row.panel, role_tip(*member->role_data));
    as_panel(row.panel);

    // Read once, so the length and the colour of the bar come from the same value.
    const double eff = member->effectiveness();
    QWidget* bar = kit::bar(LIST_BAR_LEAST_WIDTH, 10, effectiveness_colour(eff));
    bar->setObjectName(QStringLiteral("EffectivenessBar"));
    kit::set_bar(bar, eff, effectiveness_colour(eff));
    // Held at its own width where the row has room, so the fill reads against the whole track; a
    // narrower row (a large interface scale) narrows it rather than let it run past the window.
    bar->setMaximumWidth(UiTheme::px(400));
    row.text->addWidget(bar);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(UiTheme::px(8));
    // One button serves both directions: its caption tells which way toggle_rest() will go, and
    // changes only when the row is rebuilt.
    KitButton* rest =
        kit::button_secondary(member->resting_today ? QStringLiteral("▶ Вернуть") : QStringLiteral("😴 Отдых"), 44);
    KitButton* fire = kit::button_danger(QStringLiteral("Уволить"), 44);
    buttons->addWidget(rest, 1);
    buttons->addWidget(fire, 1);
    row.text->addSpacing(UiTheme::px(4));
    row.text->addLayout(buttons);

    // By id: the list is rebuilt from the game after each action, so no pointer outlives its row.
    const std::string id = member->id;
    EconomyManager* economy = &economy_;
    // The economy pointer and the id are captured by value because the locals are gone by the time
    // of the click; with the screen as context, the connection ends with the screen.
    connect(rest, &QAbstractButton::clicked, this, [economy, id] { economy->toggle_rest(id); });
    connect(fire, &QAbstractButton::clicked, this, [economy, id] { economy->fire_employee(id); });
    return row.panel;
}

QWidget* EmployeesScreen::hire_panel(int index) {
    // The index must be valid here, as only the constructor's loop calls this; hire() checks its
    // own.
    Offer& offer = offers_[index];
    ListRow row = make_row(qs(offer.role.icon + " " + offer.role.title), qs(offer.role.description));
    row.panel->setObjectName(QStringLiteral("HirePanel"));
    kit::set_tip(row.panel, role_tip(offer.role));
    as_panel(row.panel);
    // The price is worked out once for the caption. hire() passes on the role and the skill, not
    // this figure, so the skill must not change after this point.
    const double cost = economy_.hire_cost(offer.role.role, offer.skill);
    offer.button = kit::button(QString::asprintf("Нанять (навык %d) — %.0f ₽", offer.skill, whole(cost)), 48, 17);
    row.text->addSpacing(UiTheme::px(4));
    row.text->addWidget(offer.button);
    // The handler keeps the index rather than the address of the offer, which would not survive a
    // move of the list's elements.
    connect(offer.button, &QAbstractButton::clicked, this, [this, index] { hire(index); });
    return row.panel;
}

QString EmployeesScreen::role_tip(const EmployeeData& role) {
    // The four texts go into a single arg() call, which fills the places in one pass, so a "%1"
    // inside a description would not be taken for a place to fill.
    return QStringLiteral("%1\n%2\nЗарплата: %3 ₽/день на навыке 1, +%4 ₽ за каждый следующий")
        .arg(qs(role.icon + " " + role.title), qs(role.description), QString::number(whole(role.base_salary), 'f', 0),
             QString::number(whole(role.salary_per_skill), 'f', 0));
}

void EmployeesScreen::hire(int index) {
    if (index < 0 || index >= offers_.size()) return;
    Offer& offer = offers_[index];
    // Offer has no flag of its own for a completed hire: the disabled button is the record of it.
    if (!offer.button->isEnabled()) return;
    // The name is drawn before the outcome is known, so a refused try also uses up a number of the
    // shared generator and the next try may bring another name. The upper bound is the last index,
    // 9 for ten names.
    const QString name = NAME_POOL[static_cast<int>(shared_rng().randint(0, NAME_POOL.size() - 1))];
    // A refusal (money short) leaves the offer as it was and says why.
    if (const ActionResult hired = economy_.hire_employee(offer.role.role, offer.skill, name.toStdString()); !hired) {
        kit::toast(this, refusal_text(hired), QStringLiteral("error"));
        return;
    }
    // The button is still there after the hire even if that set off refresh(), which rebuilds
    // staff rows and leaves offers_ alone.
    offer.button->setText(QStringLiteral("Нанято: %1").arg(name));
    offer.button->setEnabled(false);
}

}  // namespace bodro
