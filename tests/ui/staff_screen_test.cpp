// The staff screen: hiring at a rolled skill, the list of members, rest and dismissal.
#include <map>
#include <set>

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "front_fixture.h"
#include "core/catalog.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/employees_screen.h"

namespace bodro {
namespace {

using testing::find_button;
using testing::kit_toast_text;
using testing::settle;

// The helpers drive the screen as a visitor would. open() starts a visit and returns its screen,
// tap() presses a widget and lets the window settle, and the remaining helpers read back what the
// staff list shows. Widgets are found by object name, so a renamed label or panel part breaks
// these tests even when the screen looks the same.
class StaffScreenTest : public testing::AppFixture {
protected:
    // A running game (clock paused, so nothing moves between taps) and the staff screen open.
    EmployeesScreen* open(double money = 100000.0, bool hint_seen = true) {
        returning_player();
        GameState& game = services().game;
        // A game is started on the first call only. Later calls in the same test keep the staff
        // already hired and reset just the money, which is what lets a test begin a second visit
        // with its members in place.
        if (!game.has_game()) game.new_game();
        game.money = money;
        game.pause_ticks(true);
        // The mark has to be set before the screen is entered below. With hint_seen false nothing
        // is cleared, so a hint dismissed earlier in the test stays dismissed.
        if (hint_seen) game.hints_seen.insert("employees");
        if (!window_) open_window();
        window_->router().register_screen("employees", [](AppContext& ctx, QWidget* parent) -> Screen* {
            return new EmployeesScreen(ctx, parent);
        });
        window_->router().go("employees");
        settle();
        return current<EmployeesScreen>();
    }

    // Scrolls the widget into view first, as a finger would before tapping it.
    void tap(QWidget* w) {
        // A fatal assertion inside a helper returns from the helper alone. The test body carries
        // on after a null widget, with the failure recorded.
        ASSERT_NE(w, nullptr);
        // The walk goes up to the top of the parent chain, so nested scroll areas are each
        // scrolled.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w);
        QApplication::processEvents();
        testing::tap(w);
        settle();
    }

    // The titles of the staff panels shown, in order.
    QStringList panel_titles(EmployeesScreen* s) {
        QStringList out;
        // itemAt(i)->widget() is null for spacers and nested layouts, so such items are skipped
        // and add no title.
        for (int i = 0; i < s->staff_list()->count(); ++i)
            if (QWidget* w = s->staff_list()->itemAt(i)->widget())
                if (auto* t = w->findChild<QLabel*>("RowTitle")) out << t->text();
        return out;
    }
    QWidget* only_panel(EmployeesScreen* s) {
        // The count check is not fatal. An empty list gives null, which callers test before using
        // the panel, and a longer list fails the check but still gives its first panel.
        EXPECT_EQ(s->staff_list()->count(), 1);
        return s->staff_list()->count() ? s->staff_list()->itemAt(0)->widget() : nullptr;
    }
    QString empty_line(EmployeesScreen* s) {
        auto* l = s->findChild<QLabel*>("StaffEmpty");
        // Visibility is asked relative to the screen, so the answer does not depend on the window
        // itself being shown. A hidden label and an absent one both read as an empty string.
        return l && l->isVisibleTo(s) ? l->text() : QString();
    }
};

TEST_F(StaffScreenTest, HiringListsTheNewMemberAtTheOfferedSkillOncePerVisit) {
    EmployeesScreen* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(empty_line(s), "Пока нет сотрудников.");
    EXPECT_EQ(panel_titles(s), QStringList{});
    ASSERT_EQ(s->offers().size(), 3);

    const EmployeesScreen::Offer offer = s->offers()[1];  // the manager
    ASSERT_EQ(offer.role.title, "Менеджер");
    // The price is taken from the economy for the rolled skill before the tap, so the money check
    // below follows whatever skill this visit offered.
    const double cost = services().economy.hire_cost(Role::MANAGER, offer.skill);
    tap(offer.button);

    GameState& game = services().game;
    ASSERT_EQ(game.employees.size(), 1u);
    // This reference points into the game's own list, so it is read before the second hire further
    // down changes that list.
    const EmployeePtr& hired = game.employees.front();
    EXPECT_EQ(hired->skill, offer.skill);
    EXPECT_TRUE(EmployeesScreen::NAME_POOL.contains(QString::fromStdString(hired->name)));
    EXPECT_DOUBLE_EQ(game.money, 100000.0 - cost);
    EXPECT_EQ(offer.button->text(), "Нанято: " + QString::fromStdString(hired->name));
    EXPECT_FALSE(offer.button->isEnabled());

    // The empty line gave way to the member's panel.
    EXPECT_EQ(empty_line(s), QString());
    EXPECT_EQ(panel_titles(s), QStringList{QString("📋 %1 — Менеджер (навык %2)")
                                               .arg(QString::fromStdString(hired->name))
                                               .arg(offer.skill)});
    QWidget* panel = only_panel(s);
    ASSERT_NE(panel, nullptr);
    // Pay starts at 2000 and grows by 400 for each skill level above the first: skill 3 gives 2000
    // + 400 * 2 = 2800.
    EXPECT_EQ(panel->findChild<QLabel*>("RowSubtitle")->text(),
              QString("Зарплата %1 ₽/день · Усталость 0%").arg(2000 + 400 * (offer.skill - 1)));

    // The other roles stay on offer; the same role cannot be hired again this visit.
    tap(offer.button);
    // The second tap on the taken offer must leave the count at one. The next tap uses another
    // role and takes it to two.
    EXPECT_EQ(game.employees.size(), 1u);
    tap(s->offers()[0].button);
    EXPECT_EQ(game.employees.size(), 2u);
    EXPECT_EQ(panel_titles(s).size(), 2);

    // A new visit rolls new offers, all open again.
    s = open();
    for (const auto& o : s->offers()) EXPECT_TRUE(o.button->isEnabled());
}

TEST_F(StaffScreenTest, OffersCoverEverySkillAtTheirPrices) {
    // Technician, manager, marketer: skill 1 to 5 and the button each one shows.
    const std::map<std::pair<int, int>, int> prices = {
        {{0, 1}, 4500}, {{0, 2}, 5400},  {{0, 3}, 6300}, {{0, 4}, 7200},  {{0, 5}, 8100},
        {{1, 1}, 6000}, {{1, 2}, 7200},  {{1, 3}, 8400}, {{1, 4}, 9600},  {{1, 5}, 10800},
        {{2, 1}, 5400}, {{2, 2}, 6600},  {{2, 3}, 7800}, {{2, 4}, 9000},  {{2, 5}, 10200},
    };
    std::set<std::pair<int, int>> seen;
    // Skills are rolled, so the screen is reopened until all 15 pairs of role and skill have
    // turned up. The limit of 120 visits keeps the loop finite if a pair never appears, and the
    // size check after it then fails.
    for (int visit = 0; visit < 120 && seen.size() < prices.size(); ++visit) {
        EmployeesScreen* s = open();
        ASSERT_EQ(s->offers().size(), 3);
        for (int r = 0; r < 3; ++r) {
            const auto& o = s->offers()[r];
            // The range is asserted first because prices.at() throws for a pair that is not in the
            // table.
            ASSERT_GE(o.skill, 1);
            ASSERT_LE(o.skill, 5);
            EXPECT_EQ(o.button->text(),
                      QString("Нанять (навык %1) — %2 ₽").arg(o.skill).arg(prices.at({r, o.skill})));
            seen.insert({r, o.skill});
        }
    }
    EXPECT_EQ(seen.size(), prices.size());
}

TEST_F(StaffScreenTest, HireThatCannotBePaidChangesNothing) {
    // 100 is below the lowest price in the table above, 4500, so the hire must fail whatever skill
    // was rolled.
    EmployeesScreen* s = open(100.0);
    KitButton* b = s->offers()[2].button;
    const QString before = b->text();
    tap(b);
    EXPECT_TRUE(services().game.employees.empty());
    EXPECT_DOUBLE_EQ(services().game.money, 100.0);
    EXPECT_EQ(b->text(), before);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(empty_line(s), "Пока нет сотрудников.");
    // Only the start of the message is compared, since the sum that follows depends on the rolled
    // skill.
    EXPECT_TRUE(kit_toast_text(s).startsWith("Не хватает денег (нужно ")) << kit_toast_text(s).toStdString();
}

TEST_F(StaffScreenTest, RestTogglesAndDismissalRemovesThePanel) {
    EmployeesScreen* s = open();
    tap(s->offers()[0].button);
    GameState& game = services().game;
    ASSERT_EQ(game.employees.size(), 1u);
    const EmployeePtr member = game.employees.front();

    tap(find_button<KitButton>(s, "😴 Отдых"));
    EXPECT_TRUE(member->resting_today);
    // The button is looked up by its text, so finding none with the old text shows that it now
    // reads differently. Each tap searches again instead of keeping a pointer across the refresh.
    EXPECT_EQ(find_button<KitButton>(s, "😴 Отдых"), nullptr);
    tap(find_button<KitButton>(s, "▶ Вернуть"));
    EXPECT_FALSE(member->resting_today);
    EXPECT_NE(find_button<KitButton>(s, "😴 Отдых"), nullptr);

    tap(find_button<KitButton>(s, "Уволить"));
    EXPECT_TRUE(game.employees.empty());
    EXPECT_EQ(panel_titles(s), QStringList{});
    EXPECT_EQ(empty_line(s), "Пока нет сотрудников.");
    // No confirmation, and the hire offer stays taken for this visit.
    EXPECT_EQ(s->findChild<QWidget*>("KitConfirm"), nullptr);
    EXPECT_FALSE(s->offers()[0].button->isEnabled());
}

TEST_F(StaffScreenTest, EffectivenessBarColourAndFill) {
    struct Case {
        double fatigue;
        const char* fatigue_text;
        bool good;
    };
    // Effectiveness is 1 - fatigue / 130, at least 0.3; 52 gives exactly 0.6, which is not above it.
    const Case cases[] = {{0.0, "0", true}, {51.9, "51", true}, {52.0, "52", false}, {100.0, "100", false}};
    EmployeesScreen* s = open();
    tap(s->offers()[0].button);
    const EmployeePtr member = services().game.employees.front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fatigue);
        // Fatigue is written straight into the game's member, and the screen is then opened again
        // so that its panel is built from the new value.
        member->fatigue = c.fatigue;
        s = open();
        QWidget* panel = only_panel(s);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->findChild<QLabel*>("RowSubtitle")->text().endsWith(QString("Усталость %1%").arg(c.fatigue_text)));
        QWidget* bar = panel->findChild<QWidget*>("EffectivenessBar");
        ASSERT_NE(bar, nullptr);
        QWidget* fill = bar->findChild<QWidget*>("Fill");
        EXPECT_EQ(fill->palette().color(QPalette::Window), c.good ? UiTheme::COL_INFO : UiTheme::COL_BAD);
        EXPECT_EQ(bar->width(), 400) << "the bar keeps its width; the row does not stretch it";
        // The two pixels taken off are the bar's border, leaving 398 to fill. At effectiveness 0.6
        // the fill is about 239 wide, and the tolerance allows roughly 4 pixels.
        EXPECT_NEAR(double(fill->width()) / (bar->width() - 2), member->effectiveness(), 0.01);
    }
    EXPECT_EQ(EmployeesScreen::effectiveness_colour(0.6), UiTheme::COL_BAD);
}

TEST_F(StaffScreenTest, DayEndRefreshesTheListButNotTheOffers) {
    EmployeesScreen* s = open();
    tap(s->offers()[0].button);
    const QString taken = s->offers()[0].button->text();
    const QString open_offer = s->offers()[1].button->text();

    // The day is ended by a direct call because open() paused the clock. The same screen stays
    // open, so the checks below see a refresh and not a new visit.
    services().economy.end_day();
    settle();
    QWidget* panel = only_panel(s);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->findChild<QLabel*>("RowSubtitle")->text().endsWith("Усталость 15%"));
    EXPECT_EQ(s->offers()[0].button->text(), taken);
    EXPECT_FALSE(s->offers()[0].button->isEnabled());
    EXPECT_EQ(s->offers()[1].button->text(), open_offer);
}

TEST_F(StaffScreenTest, HintOnceAndBackToTheMap) {
    EmployeesScreen* s = open(100000.0, /*hint_seen=*/false);
    QWidget* hint = s->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->findChild<QLabel*>()->text(), "💡 " + EmployeesScreen::HINT_TEXT);
    KitButton* ok = find_button<KitButton>(hint, "Понятно");
    ASSERT_NE(ok, nullptr);
    testing::tap(ok);
    EXPECT_TRUE(services().game.hint_seen("employees"));
    settle();

    // The game was not marked by open() either time, so a missing hint here can only come from the
    // tap on its button.
    s = open(100000.0, /*hint_seen=*/false);
    EXPECT_EQ(s->findChild<QWidget*>("KitHint"), nullptr);
    EXPECT_EQ(s->findChild<QLabel*>("ScreenTitle")->text(), "👥 Сотрудники");
    testing::tap(s->findChild<QWidget*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "city_map");
}

}  // namespace
}  // namespace bodro
