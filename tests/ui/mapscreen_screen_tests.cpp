// The city map screen: HUD, collect button, pause and speed, event banner, side menu, navigation.
#include <QFile>

#include "mapscreen_fixture.h"
#include "core/events.h"
#include "ui/map/event_banner.h"
#include "ui/map/fps_graph.h"
#include "ui/map/map_view.h"
#include "ui/map/side_menu.h"

namespace bodro::test {
namespace {

using MapScreen = MapScreenTest;

// Opening the map is enough to create a game when there is no save. The wallet is compared with
// game().money because the test does not fix the starting sum; the other labels have known
// first-day texts.
TEST_F(MapScreen, WithoutSaveStartsNewGameAndShowsItInHud) {
    ASSERT_FALSE(services_->save.has_save());
    CityMapScreen* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(game().has_game());
    EXPECT_EQ(map->day_label()->text(), "День 1");
    EXPECT_EQ(map->money_label()->text(), QString::asprintf("%.0f ₽", game().money));
    EXPECT_EQ(map->coins_label()->text(), "🪙 0");
    EXPECT_EQ(map->level_label()->text(), "Ур. 1");
    EXPECT_EQ(map->weather_label()->text(), "Солнце · Весна");
    EXPECT_EQ(map->pause_button()->text(), "Пауза");
    EXPECT_EQ(map->speed_button()->text(), "1×");

    // The wallet follows the notifications.
    game().add_money(1234.4, MoneyCategory::OTHER);
    game().add_coins(7);
    // The label goes through the same "%.0f" as the expected text, so the 0.4 of the added 1234.4
    // tests rounding to whole roubles too. Both labels are read with no frame() in between.
    EXPECT_EQ(map->money_label()->text(), QString::asprintf("%.0f ₽", game().money));
    EXPECT_EQ(map->coins_label()->text(), "🪙 7");
}

TEST_F(MapScreen, LayoutPlacesMapBetweenHudAndBottomBarAndGraphAtItsCorner) {
    CityMapScreen* map = open_map();
    MapView* view = map->map_view();
    EXPECT_GE(view->height(), 300);
    // In the map's corner, so under the event strip and every overlay of the screen.
    EXPECT_EQ(map->fps_graph()->parentWidget(), view);
    // The graph is a child of the view, so this rectangle counts from the map's own top left
    // corner, not the screen's.
    EXPECT_EQ(map->fps_graph()->geometry(), QRect(6, 6, 180, 72));
    // The button's position is mapped to the screen because it need not be a direct child.
    // QRect::bottom() is the last row inside the rectangle, so ">" still lets the bar start right
    // under the map.
    EXPECT_GT(map->collect_button()->mapTo(map, QPoint(0, 0)).y(), view->geometry().bottom());
    ASSERT_EQ(map->nav_buttons().size(), 5);
    const int w = map->nav_buttons().front()->width();
    // Five buttons rarely divide a row evenly: 363 px gives some 72 and others 73, hence the
    // tolerance of one pixel around the first button's width.
    for (KitButton* b : map->nav_buttons()) EXPECT_NEAR(b->width(), w, 1) << b->text().toStdString();
}

// Two paths write this text. Building or refreshing the HUD rounds the income, while frame()
// floors it and rewrites the text when the floored value differs from the one it last saw. The
// same 234.6 therefore reads 235 after the build and 234 after a frame.
TEST_F(MapScreen, CollectButtonRoundsOnBuildThenFloorsOnFrames) {
    // The game has to exist before the income is set; otherwise opening the map would start one,
    // and the value would not belong to it.
    game().ensure_loaded();
    game().accumulated_income = 234.6;
    CityMapScreen* map = open_map();
    EXPECT_EQ(map->collect_button()->text(), "💰 Собрать выручку (235 ₽)");
    map->frame(0.016);
    EXPECT_EQ(map->collect_button()->text(), "💰 Собрать выручку (234 ₽)");

    // A rounded HUD text stays until the whole roubles change.
    game().accumulated_income = 234.9;
    game().add_money(0.0, MoneyCategory::OTHER);  // any wallet notification refreshes the HUD
    EXPECT_EQ(map->collect_button()->text(), "💰 Собрать выручку (235 ₽)");
    // floor(234.9) is 234, the same whole number the previous frame saw, so the frame leaves the
    // rounded 235 from the refresh alone. The next step, 236.2, floors to 236 and is written.
    map->frame(0.016);
    EXPECT_EQ(map->collect_button()->text(), "💰 Собрать выручку (235 ₽)");
    game().accumulated_income = 236.2;
    map->frame(0.016);
    EXPECT_EQ(map->collect_button()->text(), "💰 Собрать выручку (236 ₽)");
}

// The toast rounds but the transfer does not: with 234.6 accumulated the player reads 235, while
// the money grows by exactly 234.6 and the income drops to zero. With nothing accumulated the
// button gives a message and leaves the money alone.
TEST_F(MapScreen, CollectMovesIncomeIntoMoneyWithOneToast) {
    CityMapScreen* map = open_map();
    const double before = game().money;

    // A new game has earned nothing yet, so this first click takes the empty branch.
    click(map->collect_button());
    EXPECT_EQ(toasts(map), QStringList{"Пока нечего собирать"});
    EXPECT_DOUBLE_EQ(game().money, before);

    game().accumulated_income = 234.6;
    click(map->collect_button());
    EXPECT_EQ(toasts(map), QStringList{"Собрано 235 ₽"}) << "the newest replaces the one shown";
    EXPECT_DOUBLE_EQ(game().money, before + 234.6);
    EXPECT_EQ(game().accumulated_income, 0.0);
    EXPECT_EQ(map->money_label()->text(), QString::asprintf("%.0f ₽", game().money));
}

// Pause is a toggle and speed a ring, 1 → 2 → 4 → 1. Each click must change the game, the button's
// text and the toast together.
TEST_F(MapScreen, PauseAndSpeedButtonsCycleWithToasts) {
    CityMapScreen* map = open_map();
    click(map->pause_button());
    EXPECT_TRUE(game().is_paused());
    EXPECT_EQ(map->pause_button()->text(), "Пуск");
    EXPECT_EQ(toasts(map).last(), "Игра на паузе");
    click(map->pause_button());
    EXPECT_FALSE(game().is_paused());
    EXPECT_EQ(map->pause_button()->text(), "Пауза");
    EXPECT_EQ(toasts(map).last(), "Игра продолжается");

    const struct {
        double speed;
        const char* text;
        const char* toast;
    } steps[] = {{2.0, "2×", "Скорость ×2"}, {4.0, "4×", "Скорость ×4"}, {1.0, "1×", "Скорость ×1"}};
    // The steps build on one another: the first click starts from the new game's 1×, so the table
    // has to stay in ring order.
    for (const auto& step : steps) {
        click(map->speed_button());
        EXPECT_EQ(game().game_speed, step.speed);
        EXPECT_EQ(map->speed_button()->text(), step.text);
        EXPECT_EQ(toasts(map).last(), step.toast);
    }

    // Any other speed (from an old save) goes back to normal.
    game().game_speed = 3.0;
    click(map->speed_button());
    EXPECT_EQ(game().game_speed, 1.0);
}

// Speed and pause live in the game, not in the screen, so a newly built map has to read them back.
// Two clicks take the speed from 1 through 2 to 4.
TEST_F(MapScreen, ComingBackShowsSpeedAndPauseAsLeft) {
    CityMapScreen* map = open_map();
    click(map->speed_button());
    click(map->speed_button());
    click(map->pause_button());
    router_->go("bank");
    flush();
    // The pointer is taken again because the first screen was left behind by the switch to the
    // bank and must not be used any more.
    map = open_map();
    EXPECT_EQ(map->speed_button()->text(), "4×");
    EXPECT_EQ(map->pause_button()->text(), "Пуск");
    // A fresh screen: nothing of the old visit's toasts.
    EXPECT_TRUE(toasts(map).isEmpty());
}

// Here the game is paused by the advert and not by a click, so the button has to follow the game's
// state. Answering the advert resumes the game and brings the text back.
TEST_F(MapScreen, AdvertPausingTheGameChangesPauseText) {
    CityMapScreen* map = open_map();
    services_->ads.show_rewarded([](bool) {});
    EXPECT_EQ(map->pause_button()->text(), "Пуск");
    answer_ads();
    EXPECT_EQ(map->pause_button()->text(), "Пауза");
}

TEST_F(MapScreen, NavigationButtonsSwitchScreens) {
    const char* expected[] = {"points_market", "employees", "research", "bank", "competitors"};
    const char* texts[] = {"🏪 Точки", "👥 Персонал", "🔬 Наука", "🏦 Банк", "🏢 Конкуренты"};
    for (int i = 0; i < 5; ++i) {
        // Each click leaves the map, so every pass opens it again and takes the button from the
        // new screen. Both arrays follow the order of nav_buttons().
        CityMapScreen* map = open_map();
        KitButton* b = map->nav_buttons().at(i);
        EXPECT_EQ(b->text(), QString::fromUtf8(texts[i]));
        click(b);
        EXPECT_EQ(router_->current_id(), expected[i]);
        flush();
    }
}

TEST_F(MapScreen, DayChangeRefreshesHudAndAsksForInterstitial) {
    // A fixed clock makes the advert's timestamp exact: it goes from 0.0, nothing asked for yet,
    // to 1.0e6 once the day changes.
    services_->ads.set_clock([] { return 1.0e6; });
    CityMapScreen* map = open_map();
    EXPECT_EQ(services_->ads.last_interstitial_ts(), 0.0);  // the new game's day 1 came before subscribing
    economy().end_day();
    EXPECT_EQ(map->day_label()->text(), QString::asprintf("День %d", game().day));
    EXPECT_EQ(services_->ads.last_interstitial_ts(), 1.0e6);
}

// --- the event banner ---

EventRecord first_event_with_tone(const std::string& tone) {
    // Takes the first match in the catalogue's order and returns it by value, so a test may change
    // its copy, as the one with the long text does, without touching the catalogue.
    for (const EventRecord& e : BPEvents::EVENTS())
        if (e.tone == tone) return e;
    // No event has this tone. The caller gets a default record, so a test that depends on a real
    // event should check empty() first.
    return {};
}

// The banner is raised by the event_fired notification, not by the stored event: an event already
// active when the map opens does not bring it up.
TEST_F(MapScreen, BannerStartsHiddenEvenWithAnActiveEvent) {
    game().ensure_loaded();
    game().active_event = first_event_with_tone("bad");
    CityMapScreen* map = open_map();
    EXPECT_FALSE(map->event_banner()->is_shown());
}

TEST_F(MapScreen, BannerOffersCancelOnlyForBadEventsOutsideCapture) {
    const struct {
        const char* tone;
        bool capture;
        bool cancel;
    } cases[] = {{"good", false, false}, {"bad", false, true}, {"bad", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tone) + (c.capture ? " capture" : ""));
        // Capture mode is set before the map opens and the event fires, so the banner is built
        // under the mode being tested.
        services_->ads.set_capture(c.capture);
        CityMapScreen* map = open_map();
        const EventRecord event = first_event_with_tone(c.tone);
        ASSERT_FALSE(event.empty());
        // The notification alone drives the banner; active_event is not set here, so the text must
        // come from the record passed along.
        emit game().event_fired(event);
        EventBanner* banner = map->event_banner();
        EXPECT_TRUE(banner->is_shown());
        EXPECT_EQ(banner->label()->text(), QString::fromStdString(event.title + ": " + event.desc));
        // The strip has the same colour for every case, the good event included; the tone decides
        // about the cancel button, not the background.
        EXPECT_EQ(banner->panel()->box().bg, UiTheme::COL_BAD);
        EXPECT_EQ(banner->cancel_button() != nullptr, c.cancel);
        EXPECT_EQ(find_text(map, "📺 Отменить (реклама)") != nullptr, c.cancel);
    }
}

TEST_F(MapScreen, BannerTakesItsTapsAndLeavesTheZoomButtonsFree) {
    game().hints_seen.insert("map");  // the hint panel would lie over the strip
    for (const double scale : {0.9, 1.0, 1.2, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        // The scale goes in before the screen is opened, so that the widgets are built and laid
        // out with it.
        UiTheme::set_content_scale(scale);
        CityMapScreen* map = open_map();
        emit game().event_fired(first_event_with_tone("bad"));
        EventBanner* banner = map->event_banner();
        const QRect strip = banner->panel()->geometry();
        EXPECT_EQ(strip.left(), UiTheme::px(12));
        // Just below the HUD, never over it.
        EXPECT_EQ(strip.top(), map->findChild<QWidget*>(QStringLiteral("MapHud"))->geometry().bottom() + 1 +
                                   UiTheme::px(6));
        KitButton* cancel = banner->cancel_button();
        ASSERT_NE(cancel, nullptr);
        // The button lies inside the strip, below the text.
        EXPECT_TRUE(strip.contains(cancel->geometry()));
        // Positions are compared in the map's coordinates; the label sits inside the panel, so its
        // own geometry() would count from the wrong corner.
        EXPECT_GT(cancel->geometry().top(), banner->label()->mapTo(map, QPoint(0, 0)).y());

        // Neither covers the other: every zoom button stays whole and tappable.
        MapView* view = map->map_view();
        for (KitButton* b : {view->zoom_in_button(), view->zoom_out_button(), view->home_button()}) {
            const QRect r(b->mapTo(map, QPoint(0, 0)), b->size());
            EXPECT_FALSE(strip.intersects(r)) << b->text().toStdString();
            // childAt() returns the topmost, innermost widget at a point. Getting the button
            // itself proves that nothing lies over its centre, which the rectangle check against
            // the strip alone would not show.
            EXPECT_EQ(map->childAt(r.center()), b);
        }
        // A tap on the text reaches nothing beneath the strip; one on the button, the button.
        const QPoint on_text = banner->label()->mapTo(map, banner->label()->rect().center());
        QWidget* hit = map->childAt(on_text);
        // The view's children count as well: a hit on a widget inside the map would also mean that
        // the tap went through the strip.
        EXPECT_FALSE(hit == view || view->isAncestorOf(hit));
        EXPECT_EQ(map->childAt(cancel->geometry().center()), cancel);
        int taps = 0;
        QObject::connect(view, &MapView::tapped, view, [&taps] { ++taps; });
        // The click goes to the window, not to a widget, so Qt itself decides who receives it.
        // Sent straight to the label it would skip the very hit test being checked.
        QTest::mouseClick(map->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          map->mapTo(map->window(), on_text));
        EXPECT_EQ(taps, 0);
    }
    // The scale is shared by the whole interface, so it goes back to normal for the tests that
    // follow.
    UiTheme::set_content_scale(1.0);
}

TEST_F(MapScreen, RewardedCancelHidesBannerOnSuccessAndKeepsItOnFailure) {
    CityMapScreen* map = open_map();
    EventRecord bad = first_event_with_tone("bad");
    // The event is stored as well as announced: the notification shows the banner, while a
    // successful cancel has to clear the stored one.
    game().active_event = bad;
    emit game().event_fired(bad);
    EventBanner* banner = map->event_banner();

    // Failure: an advert is already running, so this one is refused at once.
    services_->ads.show_rewarded([](bool) {});
    click(banner->cancel_button());
    EXPECT_TRUE(banner->is_shown());
    EXPECT_FALSE(game().active_event.empty());
    // Ends the first advert, which frees the slot. The next click can then start an advert of its
    // own instead of being refused.
    answer_ads();

    click(banner->cancel_button());
    EXPECT_TRUE(banner->is_shown());  // the advert is still running
    answer_ads();
    EXPECT_FALSE(banner->is_shown());
    EXPECT_TRUE(game().active_event.empty());
}

// The advert was watched: leaving the map does not take the cancellation away.
TEST_F(MapScreen, CancelAnsweredAfterLeavingTheMapStillCancels) {
    // The answer arrives when the map is no longer the current screen, so clearing the event must
    // not depend on the banner that asked for the advert.
    CityMapScreen* map = open_map();
    EventRecord bad = first_event_with_tone("bad");
    game().active_event = bad;
    emit game().event_fired(bad);
    click(map->event_banner()->cancel_button());
    router_->go("bank");
    // Lets the switch finish before the advert answers, so that the answer really comes after the
    // map was left.
    flush();
    answer_ads();
    EXPECT_TRUE(game().active_event.empty());
}

TEST_F(MapScreen, NextAnnouncementReplacesBannerContent) {
    CityMapScreen* map = open_map();
    emit game().event_fired(first_event_with_tone("bad"));
    const EventRecord good = first_event_with_tone("good");
    emit game().event_fired(good);
    flush();
    EventBanner* banner = map->event_banner();
    EXPECT_EQ(banner->label()->text(), QString::fromStdString(good.title + ": " + good.desc));
    // A single label shows that the bad event's content was taken out of the panel, not just
    // covered by the new text.
    EXPECT_EQ(banner->panel()->findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(find_text(map, "📺 Отменить (реклама)"), nullptr);
    // An empty record means there is no event to show, and the strip hides.
    emit game().event_fired(EventRecord{});
    EXPECT_FALSE(banner->is_shown());
}

// Each announcement of one visit, not only the first, gets a strip that fits it: a good event
// leaves no empty red room, a bad one keeps its button inside, and a two-line text is whole.
TEST_F(MapScreen, EveryAnnouncementOfAVisitGetsAStripThatFitsIt) {
    game().hints_seen.insert("map");
    CityMapScreen* map = open_map();
    EventRecord bad = first_event_with_tone("bad");
    EventRecord good = first_event_with_tone("good");
    EventRecord long_bad = bad;
    long_bad.desc += " Покупатели обходят автоматы стороной, и выручка падает весь день до самого вечера.";
    EventBanner* banner = map->event_banner();
    // The order makes the strip change both ways: good to bad adds the button, bad to good removes
    // it, and the long text followed by the short one has to shrink the strip again.
    const EventRecord sequence[] = {good, bad, good, long_bad, bad};
    for (std::size_t i = 0; i < std::size(sequence); ++i) {
        const EventRecord& e = sequence[i];
        SCOPED_TRACE("announcement " + std::to_string(i + 1) + " (" + e.tone + ")");
        emit game().event_fired(e);
        flush();
        const QRect strip = banner->panel()->geometry();
        // The height must be exactly what the layout needs at this width. A strip that keeps the
        // previous announcement's height fails here, whether it is too tall or too short.
        EXPECT_EQ(strip.height(), banner->panel()->heightForWidth(strip.width()));
        const QRect text(banner->label()->mapTo(map, QPoint(0, 0)), banner->label()->size());
        EXPECT_TRUE(strip.contains(text));
        // heightForWidth() counts the wrapped lines, so a label squeezed to one line of a two-line
        // text is caught.
        EXPECT_GE(text.height(), banner->label()->heightForWidth(text.width()));
        // The strip's top clears the HUD.
        EXPECT_GT(strip.top(), map->findChild<QWidget*>(QStringLiteral("MapHud"))->geometry().bottom());
        KitButton* cancel = banner->cancel_button();
        if (e.tone == "bad") {
            ASSERT_NE(cancel, nullptr);
            EXPECT_TRUE(strip.contains(cancel->geometry()));
            EXPECT_GT(cancel->geometry().top(), text.bottom());
        } else {
            EXPECT_EQ(cancel, nullptr);
            // No room kept for a button: the text and the margins fill the strip.
            EXPECT_LE(strip.bottom() - text.bottom(), UiTheme::px(30));
        }
    }
}

// The map's messages would otherwise land on the strip's orange button, in its own colour.
TEST_F(MapScreen, MessagesMoveClearOfTheEventStripAndTheHud) {
    game().hints_seen.insert("map");
    CityMapScreen* map = open_map();
    emit game().event_fired(first_event_with_tone("bad"));
    flush();
    EventBanner* banner = map->event_banner();
    ASSERT_NE(banner->cancel_button(), nullptr);
    // Any message would do; changing the speed is a quick way to get one while the strip is up.
    click(map->speed_button());
    auto* toast = map->findChild<QLabel*>(QStringLiteral("ScreenToast"));
    ASSERT_NE(toast, nullptr);
    // The casts give the list one element type, since a braced list in a range-for cannot mix
    // pointer classes.
    for (QWidget* w : {static_cast<QWidget*>(banner->panel()), static_cast<QWidget*>(banner->cancel_button()),
                       map->findChild<QWidget*>(QStringLiteral("MapHud"))})
        EXPECT_FALSE(toast->geometry().intersects(w->geometry())) << w->objectName().toStdString();
    // Moving clear of the strip must not push the message off the screen either.
    EXPECT_TRUE(map->rect().contains(toast->geometry()));
}

// --- the side menu ---

TEST_F(MapScreen, SideMenuSavesAndStaysOpenUntilDimTap) {
    CityMapScreen* map = open_map();
    click(map->menu_button());
    SideMenu* menu = map->side_menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (KitButton* b : menu->buttons()) texts << b->text();
    EXPECT_EQ(texts, (QStringList{"🔬 Исследования", "🛠 Услуги", "👥 Сотрудники", "🏢 Конкуренты", "📈 Финансы",
                                   "📰 Сообщения", "⚙ Настройки", "💾 Сохранить", "🏠 В главное меню"}));

    click(find_text(menu, "💾 Сохранить"));
    EXPECT_TRUE(QFile::exists(services_->save.save_path()));
    EXPECT_EQ(toasts(map).last(), "Сохранено");
    // Gives a close that was merely scheduled the chance to happen, so the menu found below has
    // really stayed open.
    flush();
    ASSERT_NE(map->side_menu(), nullptr);
    EXPECT_TRUE(menu->isVisible());

    // A press on the panel between buttons keeps it; one on the dimmed area closes it.
    QTest::mouseClick(menu->panel(), Qt::LeftButton, {}, QPoint(4, 4));
    flush();
    ASSERT_NE(map->side_menu(), nullptr);
    // This point counts from the menu's own corner, which covers the dimmed area too, whereas the
    // press before it was sent to the panel.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(5, 5));
    flush();
    EXPECT_EQ(map->side_menu(), nullptr);
}

TEST_F(MapScreen, SideMenuReportsASaveThatFailed) {
    CityMapScreen* map = open_map();
    // The data directory is a plain file now: nothing can be written there.
    const QString blocker = dir_.filePath("not_a_dir");
    QFile f(blocker);
    // Opening for writing creates the file, and an empty one is enough to stand where a directory
    // is needed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    set_data_dir(blocker);
    click(map->menu_button());
    click(find_text(map->side_menu(), "💾 Сохранить"));
    EXPECT_EQ(toasts(map).last(), "Не удалось сохранить");
}

TEST_F(MapScreen, SideMenuSwitchesScreensAndHidesBanner) {
    const struct {
        const char* text;
        const char* id;
    } cases[] = {{"🔬 Исследования", "research"}, {"🛠 Услуги", "services"}, {"👥 Сотрудники", "employees"},
                 {"🏢 Конкуренты", "competitors"}, {"📰 Сообщения", "notices"}, {"⚙ Настройки", "settings"},
                 {"🏠 В главное меню", "main_menu"}};
    // Every entry here leaves the map, so each pass starts from a newly opened map and menu.
    // Saving is not in the table because it keeps the menu open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CityMapScreen* map = open_map();
        // The advert banner is requested first; without that, the check after the switch would not
        // show that leaving the map withdrew it.
        services_->ads.show_banner();
        click(map->menu_button());
        click(find_text(map->side_menu(), QString::fromUtf8(c.text)));
        EXPECT_EQ(router_->current_id(), c.id);
        EXPECT_FALSE(services_->ads.banner_wanted());
        flush();
    }
}

TEST_F(MapScreen, HintShownUntilAcknowledged) {
    CityMapScreen* map = open_map();
    QWidget* hint = map->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    auto* text = hint->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "💡 " + CityMapScreen::HINT_TEXT);
    // It leaves pause, speed and the menu free: above the bottom bar, clear of the HUD.
    const QRect over = QRect(hint->mapTo(map, QPoint(0, 0)), hint->size());
    for (QWidget* control : {static_cast<QWidget*>(map->pause_button()), static_cast<QWidget*>(map->speed_button()),
                             static_cast<QWidget*>(map->menu_button()), map->findChild<QWidget*>("MapBottomBar")}) {
        EXPECT_FALSE(over.intersects(QRect(control->mapTo(map, QPoint(0, 0)), control->size())))
            << control->objectName().toStdString();
    }
    click(find_text(hint, "Понятно"));
    // The acknowledgement is kept in the game under "map", which is why the next screen comes up
    // without the hint. Other tests put the same key into hints_seen to keep the hint away.
    EXPECT_TRUE(game().hint_seen("map"));
    flush();
    map = open_map();
    EXPECT_EQ(map->findChild<QWidget*>("KitHint"), nullptr);
}

}  // namespace
}  // namespace bodro::test
