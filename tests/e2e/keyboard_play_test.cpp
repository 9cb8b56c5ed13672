// The game played with the keyboard alone: from the first start to a bought point, its card and a
// refill, a started research and a hired employee, with key presses only, each sent to whatever
// has the focus, as a keyboard does.
#include <functional>

#include "e2e_fixture.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"

namespace bodro::e2e {
namespace {

class KeyboardSession : public Program {
protected:
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window_.get()) target = window_.get();
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
        settle();
    }

    // Presses Tab until `wanted` holds the focus; false when a whole round of the window's
    // controls (or a dialog's) passed without it.
    bool tab_to(const std::function<bool(QWidget*)>& wanted) {
        for (int i = 0; i < 120; ++i) {
            if (QWidget* w = QApplication::focusWidget(); w && wanted(w)) return true;
            key(Qt::Key_Tab);
        }
        return false;
    }
    bool tab_to_button(const QString& text) {
        return tab_to([text](QWidget* w) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            return b && b->text() == text;
        });
    }
    bool tab_to_widget(const QWidget* target) {
        return tab_to([target](QWidget* w) { return w == target; });
    }

    // Escape closes each hint a screen shows, as the player reads it.
    void dismiss_hints() {
        for (int i = 0; i < 3; ++i) {
            bool open = false;
            for (QWidget* hint : window_->findChildren<QWidget*>(QStringLiteral("KitHint"))) open |= hint->isVisible();
            if (!open) return;
            key(Qt::Key_Escape);
        }
    }
};

TEST_F(KeyboardSession, NewGameToHiredEmployeeWithKeysOnly) {
    launch();
    auto* menu = current<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->splash(), nullptr);

    // A key skips the splash and goes no further; Escape then skips the walkthrough, which held the
    // keyboard: Tab went round its own buttons only.
    key(Qt::Key_Space);
    EXPECT_EQ(menu->splash(), nullptr);
    ASSERT_NE(menu->onboarding(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), menu->onboarding()->next_button());
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        EXPECT_TRUE(menu->onboarding()->isAncestorOf(QApplication::focusWidget()));
    }
    key(Qt::Key_Escape);
    EXPECT_EQ(menu->onboarding(), nullptr);
    EXPECT_TRUE(game().onboarding_done);
    dismiss_hints();

    ASSERT_TRUE(tab_to_widget(menu->new_game_tile()));
    key(Qt::Key_Return);
    ASSERT_EQ(current_id(), "city_map");
    dismiss_hints();
    CityMapScreen* map = current<CityMapScreen>();
    MapView* view = map->map_view();
    map->purchase()->set_clock([] { return qint64{0}; });

    // Tab into the map; the arrows go from point to point until one that is free and affordable.
    ASSERT_TRUE(tab_to_widget(view));
    LocationPtr point;
    for (int i = 0; i < 60 && !point; ++i) {
        key(i % 7 < 4 ? Qt::Key_Right : Qt::Key_Down);
        const LocationPtr at = game().location(view->point_focus().current());
        ASSERT_NE(at, nullptr);
        if (game().machines_in(at->data->id).empty() && at->data->price <= game().money) point = at;
    }
    ASSERT_NE(point, nullptr) << "no free point the money covers within reach of the arrows";
    key(Qt::Key_Return);
    auto* dialog = map->findChild<QWidget*>(QStringLiteral("KitConfirm"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the purchase dialog has no focus";
    key(Qt::Key_Return);
    ASSERT_EQ(game().machines_in(point->data->id).size(), 1u);
    const MachinePtr bought = game().machines_in(point->data->id).front();
    // The focus went back to the map, on the same point.
    settle();
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(view->point_focus().current(), point->data->id);

    // Enter on the point opens its card; Tab reaches the refill, Enter presses it, Escape closes.
    key(Qt::Key_Return);
    MachineCard* card = map->purchase()->card();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(tab_to_widget(card->refill_button()));
    key(Qt::Key_Return);
    EXPECT_TRUE(bought->is_busy());
    key(Qt::Key_Escape);
    settle();
    EXPECT_EQ(map->purchase()->card(), nullptr);

    // The research screen: Tab into the tree, the first arrow picks its first node, Enter starts it.
    ASSERT_TRUE(tab_to_button(QStringLiteral("🔬 Наука")));
    key(Qt::Key_Return);
    ASSERT_EQ(current_id(), "research");
    dismiss_hints();
    auto* research = current<ResearchScreen>();
    ASSERT_TRUE(tab_to_widget(research->view()));
    key(Qt::Key_Right);
    const ResearchPtr node = game().research_by_id(research->view()->focused_node());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->state, VMResearch::AVAILABLE);
    key(Qt::Key_Return);
    EXPECT_EQ(node->state, VMResearch::IN_PROGRESS);

    // Escape goes back to the map; the staff screen's first offer is hired with Enter.
    key(Qt::Key_Escape);
    ASSERT_EQ(current_id(), "city_map");
    ASSERT_TRUE(tab_to_button(QStringLiteral("👥 Персонал")));
    key(Qt::Key_Return);
    ASSERT_EQ(current_id(), "employees");
    dismiss_hints();
    const std::size_t staff = game().employees.size();
    ASSERT_TRUE(tab_to([](QWidget* w) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        return b && b->text().startsWith(QStringLiteral("Нанять"));
    }));
    key(Qt::Key_Return);
    EXPECT_EQ(game().employees.size(), staff + 1);
}

}  // namespace
}  // namespace bodro::e2e
