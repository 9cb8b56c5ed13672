// The desktop's keyboard: Esc over overlays and screens, the map's keys, Enter, Tab and its focus
// ring, Ctrl+S and F11. Keys go through the window, as a keyboard's do.
#include <QFile>
#include <QImage>

#include "front_fixture.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/machine_card.h"
#include "ui/map/map_purchase.h"
#include "ui/map/map_view.h"
#include "ui/map/side_menu.h"
#include "ui/screens/main_menu.h"

namespace bodro::testing {
namespace {

class Keys : public AppFixture {
protected:
    // A returning player on the map, its hint already read.
    CityMapScreen* open_map(bool hint_seen = true) {
        returning_player();
        if (hint_seen) services().game.hints_seen.insert("map");
        open_window("city_map");
        return current<CityMapScreen>();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window_->windowHandle(), static_cast<Qt::Key>(k), mods);
        settle();
    }

    QWidget* visible(const QString& name) const {
        for (QWidget* w : window_->findChildren<QWidget*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
};

TEST_F(Keys, EscapeClosesTheTopOverlayTheWayItsOwnButtonWould) {
    CityMapScreen* map = open_map();
    ASSERT_NE(map, nullptr);

    // A confirmation answers "Отмена": its action does not run.
    bool confirmed = false;
    kit::confirm(map, "Покупка точки", "Купить?", "Купить", [&] { confirmed = true; });
    ASSERT_NE(visible("KitConfirm"), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(visible("KitConfirm"), nullptr);
    EXPECT_FALSE(confirmed);

    // A hint answers "Понятно": it is marked as read.
    services().game.hints_seen.erase("probe");
    kit::hint(map, services().game, "probe", "Подсказка");
    ASSERT_NE(visible("KitHint"), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(visible("KitHint"), nullptr);
    EXPECT_TRUE(services().game.hint_seen("probe"));

    // The card and the side menu close; with a hint still over the map, the card above it goes
    // first.
    kit::hint(map, services().game, "probe2", "Ещё подсказка");
    map->purchase()->open_card("m1");
    settle();
    ASSERT_NE(map->purchase()->card(), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(visible("machine_card"), nullptr);
    EXPECT_NE(visible("KitHint"), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(visible("KitHint"), nullptr);

    map->menu_button()->click();
    settle();
    ASSERT_NE(visible("SideMenu"), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(visible("SideMenu"), nullptr);
    EXPECT_EQ(current_id(), "city_map");
}

TEST_F(Keys, EscapeOverCreditsClosesThemAndOnTheMenuDoesNothingElse) {
    returning_player();
    open_window("main_menu");
    auto* menu = current<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->open_credits();
    settle();
    ASSERT_NE(menu->credits(), nullptr);
    key(Qt::Key_Escape);
    EXPECT_TRUE(menu->credits() == nullptr || !menu->credits()->isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(current_id(), "main_menu");
}

TEST_F(Keys, EscapeWithNoOverlayDoesWhatTheBackArrowDoes) {
    returning_player();
    services().game.ensure_loaded();
    // Each screen's "←" leads where it leads; Esc follows it.
    for (const char* id : {"bank", "research", "services", "employees", "settings"}) {
        open_window(id);
        for (QWidget* hint : window_->findChildren<QWidget*>("KitHint")) hint->close();
        auto* back = window_->router().current()->findChild<KitButton*>("BackButton");
        ASSERT_NE(back, nullptr) << id;
        QString expected;
        QObject::connect(&window_->router(), &Router::screen_changed, [&](const QString& to) { expected = to; });
        back->click();
        settle();
        const QString by_arrow = expected;
        window_->router().go(id);
        settle();
        for (QWidget* hint : window_->findChildren<QWidget*>("KitHint")) hint->close();
        key(Qt::Key_Escape);
        EXPECT_EQ(current_id(), by_arrow) << id;
        window_.reset();
        settle();
    }
}

TEST_F(Keys, MapKeysPauseChooseTheSpeedZoomFitAndPan) {
    CityMapScreen* map = open_map();
    ASSERT_NE(map, nullptr);
    GameState& game = services().game;
    MapCamera& camera = map->map_view()->camera();

    const bool paused = game.is_paused();
    key(Qt::Key_Space);
    EXPECT_EQ(game.is_paused(), !paused);
    key(Qt::Key_Space);
    EXPECT_EQ(game.is_paused(), paused);

    const struct {
        int key;
        double speed;
        const char* label;
    } speeds[] = {{Qt::Key_3, 4.0, "4×"}, {Qt::Key_2, 2.0, "2×"}, {Qt::Key_1, 1.0, "1×"}};
    for (const auto& s : speeds) {
        key(s.key);
        EXPECT_EQ(game.game_speed, s.speed);
        EXPECT_EQ(map->speed_button()->text(), s.label);
    }

    camera.fit();
    const double fitted = camera.zoom();
    key(Qt::Key_Plus);
    EXPECT_NEAR(camera.zoom(), fitted * MapCamera::ZOOM_FACTOR, 1e-9);
    key(Qt::Key_Equal);  // the "+" key without Shift
    key(Qt::Key_Minus);
    EXPECT_NEAR(camera.zoom(), fitted * MapCamera::ZOOM_FACTOR, 1e-9);
    for (int k : {Qt::Key_0, Qt::Key_Home}) {
        key(Qt::Key_Plus);
        key(k);
        EXPECT_NEAR(camera.zoom(), fitted, 1e-9);
    }

    // Zoomed in, so there is room to pan every way; each arrow shows more of its own side.
    key(Qt::Key_Plus);
    key(Qt::Key_Plus);
    const struct {
        int key;
        QPointF direction;
    } arrows[] = {{Qt::Key_Right, {1, 0}}, {Qt::Key_Left, {-1, 0}}, {Qt::Key_Down, {0, 1}}, {Qt::Key_Up, {0, -1}}};
    for (const auto& a : arrows) {
        const QPointF before = camera.position();
        key(a.key);
        const QPointF moved = camera.position() - before;
        EXPECT_GT(QPointF::dotProduct(moved, a.direction), 0.0) << a.key;
        EXPECT_DOUBLE_EQ(QPointF::dotProduct(moved, QPointF(a.direction.y(), a.direction.x())), 0.0) << a.key;
    }
}

TEST_F(Keys, MapKeysBelongToTheMapOnly) {
    returning_player();
    open_window("bank");
    // With no control focused: Space on a focused button presses it, as on any screen.
    QApplication::focusWidget()->clearFocus();
    const bool paused = services().game.is_paused();
    const double speed = services().game.game_speed;
    key(Qt::Key_Space);
    key(Qt::Key_3);
    EXPECT_EQ(services().game.is_paused(), paused);
    EXPECT_EQ(services().game.game_speed, speed);
}

TEST_F(Keys, TabFocusesButtonsWithARingAndEnterPressesTheFocusedOne) {
    CityMapScreen* map = open_map();
    ASSERT_NE(map, nullptr);
    KitButton* pause = map->pause_button();
    // The new screen gave its first control the focus.
    EXPECT_TRUE(pause->hasFocus());
    pause->clearFocus();
    const QImage plain = pause->grab().toImage();

    // A click gives no focus; Tab walks the buttons.
    QTest::mouseClick(map->speed_button(), Qt::LeftButton);
    EXPECT_FALSE(map->speed_button()->hasFocus());
    int tabs = 0;
    while (QApplication::focusWidget() != pause && tabs < 40) {
        key(Qt::Key_Tab);
        ++tabs;
        EXPECT_NE(qobject_cast<QAbstractButton*>(QApplication::focusWidget()), nullptr);
    }
    ASSERT_TRUE(pause->hasFocus());
    EXPECT_NE(pause->grab().toImage(), plain) << "the focused button looks the same as before";

    const bool paused = services().game.is_paused();
    key(Qt::Key_Return);
    EXPECT_EQ(services().game.is_paused(), !paused);
    key(Qt::Key_Enter);
    EXPECT_EQ(services().game.is_paused(), paused);
}

TEST_F(Keys, UnderADialogTheKeysReachNoMoreThanAFingerWould) {
    CityMapScreen* map = open_map();
    ASSERT_NE(map, nullptr);
    GameState& game = services().game;
    KitButton* pause = map->pause_button();
    pause->setFocus(Qt::TabFocusReason);
    bool confirmed = false;
    kit::confirm(map, "Покупка точки", "Купить?", "Купить", [&] { confirmed = true; });
    settle();
    // The dialog takes the focus on its default button; put back beneath (as a pointer could),
    // the keys still reach no further than a finger.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(QApplication::focusWidget())->text(), "Купить");
    pause->setFocus(Qt::OtherFocusReason);

    const bool paused = game.is_paused();
    const double zoom = map->map_view()->camera().zoom();
    for (int k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_3, Qt::Key_Plus}) key(k);
    EXPECT_EQ(game.is_paused(), paused);
    EXPECT_EQ(game.game_speed, 1.0);
    EXPECT_EQ(map->map_view()->camera().zoom(), zoom);

    QWidget* dialog = visible("KitConfirm");
    ASSERT_NE(dialog, nullptr);
    KitButton* buy = nullptr;
    for (KitButton* b : dialog->findChildren<KitButton*>())
        if (b->text() == "Купить") buy = b;
    ASSERT_NE(buy, nullptr);
    // Tab from beneath goes into the dialog; there the keys work as anywhere.
    key(Qt::Key_Tab);
    ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    while (QApplication::focusWidget() != buy && dialog->isAncestorOf(QApplication::focusWidget()))
        key(Qt::Key_Tab);
    ASSERT_TRUE(buy->hasFocus());
    // Tab goes round the dialog's own buttons, never back beneath.
    for (int i = 0; i < 4; ++i) {
        key(i % 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    }
    while (!buy->hasFocus()) key(Qt::Key_Tab);
    key(Qt::Key_Return);
    EXPECT_TRUE(confirmed);
    settle();
    EXPECT_TRUE(pause->hasFocus()) << "the focus went back where it was when the dialog opened";

    // The hint over the map takes only its own taps: the map's keys still work beside it.
    game.hints_seen.erase("probe");
    kit::hint(map, game, "probe", "Подсказка");
    key(Qt::Key_3);
    EXPECT_EQ(game.game_speed, 4.0);
}

TEST_F(Keys, CtrlSSavesAGameInPlayButNeverABlankOne) {
    returning_player();
    open_window("main_menu");
    const QString save = dir_.filePath("save.json");
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(save)) << "saved before any game was loaded";

    window_->router().go("city_map");
    settle();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(save));
}

TEST_F(Keys, F11TogglesFullscreen) {
    returning_player();
    open_window("main_menu");
    key(Qt::Key_F11);
    EXPECT_TRUE(window_->windowState() & Qt::WindowFullScreen);
    key(Qt::Key_F11);
    EXPECT_FALSE(window_->windowState() & Qt::WindowFullScreen);
}

}  // namespace
}  // namespace bodro::testing
