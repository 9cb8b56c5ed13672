// The main menu, its splash, the credits and the tutorial.
#include <functional>

#include <QFile>
#include <QPointer>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/credits_dialog.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/onboarding.h"
#include "ui/screens/tutorial.h"

namespace bodro {
namespace {

using testing::AppFixture;
using testing::find_button;
using testing::settle;
using testing::tap;

class MenuTest : public AppFixture {
protected:
    // A game in memory and on disk, a week old, played at `difficulty`.
    void saved_game(int difficulty) {
        services().game.difficulty = difficulty;
        services().game.new_game();
        services().game.day = 7;
        services().game.add_coins(50);
        services().save.save_game();
        ASSERT_TRUE(services().save.has_save());
    }
    KitButton* segment(MainMenu* menu, const QString& text) { return find_button<KitButton>(menu->difficulty_row(), text); }
};

TEST_F(MenuTest, NewGameDiscardsTheSaveAndStartsAtTheChosenDifficulty) {
    struct Case {
        const char* segment;  // nullptr: leave the control as it opens
        int difficulty;
    };
    const Case cases[] = {{"Легко", 0}, {nullptr, 1}, {"Сложно", 2}, {"Нормально", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment ? c.segment : "untouched");
        returning_player();
        // The previous game was played at another difficulty than the one asked for now.
        saved_game(c.difficulty == 0 ? 2 : 0);
        open_window();
        MainMenu* menu = built_menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->chosen_difficulty(), 1);
        if (c.segment) tap(segment(menu, c.segment));

        tap(menu->new_game_tile());
        settle();
        ASSERT_TRUE(testing::answer_confirm(menu, "Начать заново"));
        EXPECT_EQ(current_id(), "city_map");
        GameState& game = services().game;
        EXPECT_EQ(game.difficulty, c.difficulty);
        EXPECT_EQ(game.day, 1);
        EXPECT_EQ(game.coins, 0);
        // Nothing of the old game survives on disk.
        EXPECT_FALSE(services().save.has_save());
        restart();
    }
}

TEST_F(MenuTest, NewGameAsksBeforeASavedGameGoesAndNotWithoutOne) {
    returning_player();
    saved_game(1);
    const QByteArray saved = [this] {
        QFile file(services().save.save_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    restart();  // the saved game is on disk only: the menu reads its day from the file
    returning_player();
    open_window();
    MainMenu* menu = built_menu();
    tap(menu->new_game_tile());
    settle();
    EXPECT_EQ(current_id(), "main_menu");
    EXPECT_NE(testing::find_label(menu->findChild<QWidget*>("KitConfirm"), "Текущая игра (день 7) будет удалена."),
              nullptr);
    ASSERT_TRUE(testing::answer_confirm(menu, "Отмена"));
    EXPECT_EQ(current_id(), "main_menu");
    EXPECT_FALSE(services().game.has_game());
    QFile file(services().save.save_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();

    // With no save there is nothing to lose: the game starts at once.
    services().save.delete_save();
    window_->router().go("main_menu");
    settle();
    menu = built_menu();
    tap(menu->new_game_tile());
    settle();
    EXPECT_EQ(current_id(), "city_map");
}

// An unreadable save is set aside when the menu opens, and the menu says once where it went.
TEST_F(MenuTest, UnreadableSaveIsSetAsideAndNamedOnce) {
    returning_player();
    QFile bad(data_path("save.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"version\": 3, \"day\": 40, \"mon");
    bad.close();
    open_window();
    MainMenu* menu = built_menu();
    EXPECT_FALSE(menu->continue_tile()->isEnabled());
    QLabel* notice = menu->findChild<QLabel*>("SetAsideNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(data_path("save.json.broken"))) << notice->text().toStdString();
    EXPECT_TRUE(QFile::exists(data_path("save.json.broken")));
    EXPECT_FALSE(services().save.has_save());

    window_->router().go("main_menu");
    settle();
    EXPECT_EQ(built_menu()->findChild<QLabel*>("SetAsideNotice"), nullptr);
}

TEST_F(MenuTest, ContinueNeedsASave) {
    returning_player();
    open_window();
    MainMenu* menu = built_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->continue_tile()->isEnabled());
    tap(menu->continue_tile());
    settle();
    EXPECT_EQ(current_id(), "main_menu");
    EXPECT_FALSE(services().game.has_game());

    saved_game(1);
    window_->router().go("main_menu");  // the save is asked for when the menu is built
    settle();
    menu = built_menu();
    ASSERT_TRUE(menu->continue_tile()->isEnabled());
    tap(menu->continue_tile());
    settle();
    EXPECT_EQ(current_id(), "city_map");
}

TEST_F(MenuTest, TilesLeadToTheirScreens) {
    const std::pair<const char*, const char*> cases[] = {
        {"Настройки", "settings"}, {"Обучение", "tutorial"}, {"Достижения", "achievements"}};
    returning_player();
    open_window();
    for (const auto& [label, id] : cases) {
        window_->router().go("main_menu");
        settle();
        tap(find_button<KitButton>(built_menu(), label));
        settle();
        EXPECT_EQ(current_id(), id) << label;
    }
}

TEST_F(MenuTest, ATapOrAKeySkipsTheSplashAndReachesNothingBeneath) {
    const std::function<void(MainMenu*)> skips[] = {
        [](MainMenu* menu) { tap(menu->new_game_tile()); },
        [this](MainMenu*) { QTest::keyClick(window_.get(), Qt::Key_Return); },
        [this](MainMenu*) { QTest::keyClick(window_.get(), Qt::Key_Escape); },
    };
    for (const auto& skip : skips) {
        returning_player(/*capture=*/false);
        open_window();
        QPointer<MainMenu> menu = built_menu();
        ASSERT_NE(menu->splash(), nullptr);
        EXPECT_TRUE(services().ads.is_banner_visible());
        EXPECT_NE(menu->banner(), nullptr);

        skip(menu);
        settle();
        EXPECT_EQ(menu->splash(), nullptr);
        EXPECT_EQ(current_id(), "main_menu");
        EXPECT_FALSE(services().game.has_game()) << "the tap under the splash began a game";
        // The menu is whole at once and takes the next tap.
        tap(menu->credits_tile());
        EXPECT_NE(menu->credits(), nullptr);
        window_.reset();
        settle();
    }
}

// Behind the splash the menu is built after the first frame, a part at a time; it is whole before
// the splash lets anything show through, whether its steps ran or the fade came first.
TEST_F(MenuTest, MenuBehindTheSplashIsWholeBeforeTheFade) {
    const std::pair<const char*, double> cases[] = {{"steps run while the splash plays", 0.75},
                                                    {"the fade begins first", 2.0}};
    returning_player(/*capture=*/false);
    open_window();
    for (const auto& [name, splash_time] : cases) {
        SCOPED_TRACE(name);
        window_->router().go("main_menu");
        MainMenu* menu = current<MainMenu>();
        ASSERT_NE(menu->splash(), nullptr);
        const auto whole = [menu] {
            return find_button<KitButton>(menu, "Продолжить") && find_button<KitButton>(menu, "Авторы") &&
                   testing::find_label(menu, "📢  Баннер (реклама)") && testing::find_label(menu, "Сложность");
        };
        EXPECT_FALSE(whole()) << "built before the first frame";
        menu->splash()->freeze_at(splash_time);
        if (splash_time < 1.75) {
            EXPECT_TRUE(QTest::qWaitFor(whole, 5000));
        }
        EXPECT_TRUE(whole());
    }
}

TEST_F(MenuTest, HintAboveTheSplashTakesTaps) {
    services().game.onboarding_done = true;
    open_window();
    MainMenu* menu = built_menu();
    ASSERT_NE(menu->splash(), nullptr);
    QWidget* hint = menu->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    tap(find_button<KitButton>(hint, "Понятно"));
    EXPECT_TRUE(services().game.hint_seen("menu"));
    EXPECT_NE(menu->splash(), nullptr);
}

// On the very first start the walkthrough comes first; the menu's hint follows it.
TEST_F(MenuTest, HintWaitsForTheOnboarding) {
    open_window();
    MainMenu* menu = built_menu();
    ASSERT_NE(menu->onboarding(), nullptr);
    EXPECT_EQ(menu->findChild<QWidget*>("KitHint"), nullptr);
    tap(menu->onboarding()->skip_button());
    settle();
    EXPECT_NE(menu->findChild<QWidget*>("KitHint"), nullptr);
}

TEST_F(MenuTest, CaptureModeLeavesOutSplashAndBanner) {
    returning_player(/*capture=*/true);
    open_window();
    MainMenu* menu = built_menu();
    EXPECT_EQ(menu->splash(), nullptr);
    EXPECT_EQ(menu->banner(), nullptr);
    EXPECT_FALSE(services().ads.is_banner_visible());
}

TEST(SplashTimeline, StepsHappenWhenTheyShould) {
    struct Case {
        double t;
        double cup_opacity, bar_fill, steam_opacity, steam_rise, opacity;
    };
    const Case cases[] = {
        {0.00, 0.0, 0.0, 0.0, 0.0, 1.0},     {0.25, 1.0, 0.0, 0.5 * 0.15 / 0.35, 0.0, 1.0},
        {0.45, 1.0, 0.0, 0.5, 0.0, 1.0},     {1.075, 1.0, 109.0, 0.0, 30.0 * 0.625 / 0.95, 1.0},
        {1.60, 1.0, 218.0, 0.0, 30.0, 1.0},  {2.00, 1.0, 218.0, 0.0, 30.0, 0.5},
        {2.25, 1.0, 218.0, 0.0, 30.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const IntroSplash::Frame f = IntroSplash::frame_at(c.t);
        EXPECT_NEAR(f.cup_opacity, c.cup_opacity, 1e-9);
        EXPECT_NEAR(f.bar_fill, c.bar_fill, 1e-9);
        EXPECT_NEAR(f.steam_opacity, c.steam_opacity, 1e-9);
        EXPECT_NEAR(f.steam_rise, c.steam_rise, 1e-9);
        EXPECT_NEAR(f.opacity, c.opacity, 1e-9);
    }
    // The cup starts small, overshoots on its elastic way and settles at full size.
    EXPECT_NEAR(IntroSplash::frame_at(0.0).cup_scale, 0.3, 1e-9);
    double peak = 0.0;
    for (double t = 0.0; t <= 0.55; t += 0.005) peak = std::max(peak, IntroSplash::frame_at(t).cup_scale);
    EXPECT_GT(peak, 1.0);
    EXPECT_NEAR(IntroSplash::frame_at(0.55).cup_scale, 1.0, 1e-9);
}

TEST_F(MenuTest, CreditsCloseByBackdropOrButtonOnly) {
    returning_player();
    open_window();
    QPointer<MainMenu> menu = built_menu();
    ASSERT_NE(menu, nullptr);
    tap(segment(menu, "Сложно"));

    tap(menu->credits_tile());
    QPointer<CreditsDialog> credits = menu->credits();
    ASSERT_NE(credits, nullptr);
    // Taps on the panel (its title, its empty corner) leave it open.
    tap(credits->panel()->findChild<QLabel*>());
    tap(credits->panel(), {0, credits->panel()->height() / 2 - 4});
    settle();
    ASSERT_FALSE(credits.isNull());
    EXPECT_TRUE(credits->isVisible());

    // The backdrop above the panel closes it.
    testing::tap_window(window_.get(), {window_->width() / 2, 10});
    settle();
    EXPECT_TRUE(credits.isNull());

    tap(menu->credits_tile());
    credits = menu->credits();
    ASSERT_NE(credits, nullptr);
    tap(credits->close_button());
    settle();
    EXPECT_TRUE(credits.isNull());

    // Only the dialog went: the same menu, the difficulty still chosen.
    EXPECT_FALSE(menu.isNull());
    EXPECT_EQ(current_id(), "main_menu");
    EXPECT_EQ(menu->chosen_difficulty(), 2);
}

// A change of width rebuilds the menu; the same visit goes on in the new one.
TEST_F(MenuTest, RebuildKeepsWhatThePlayerChoseAndDoesNotReplayTheSplash) {
    services().ads.set_capture(false);  // a first run: splash and onboarding
    AppWindow& window = open_window("main_menu", {720, 1280});
    QPointer<MainMenu> before = built_menu();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->splash(), nullptr);
    ASSERT_NE(before->onboarding(), nullptr);
    segment(before, "Сложно")->click();  // under the splash and the onboarding: pressed directly
    before->onboarding()->next();
    before->onboarding()->next();
    before->open_credits();

    window.resize(540, 960);
    ASSERT_TRUE(QTest::qWaitFor([&] { return before.isNull(); }, 2000));
    settle();
    MainMenu* after = built_menu();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->splash(), nullptr);
    EXPECT_EQ(after->chosen_difficulty(), 2);
    ASSERT_NE(after->onboarding(), nullptr);
    EXPECT_EQ(after->onboarding()->index(), 2);
    EXPECT_NE(after->credits(), nullptr);

    // A new visit starts afresh.
    window.router().go("main_menu");
    settle();
    MainMenu* fresh = built_menu();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->splash(), nullptr);
    EXPECT_EQ(fresh->chosen_difficulty(), 1);
    EXPECT_EQ(fresh->onboarding()->index(), 0);
    EXPECT_EQ(fresh->credits(), nullptr);
}

TEST_F(MenuTest, TutorialBackLeadsToTheMenu) {
    returning_player();
    open_window("tutorial");
    TutorialScreen* tutorial = current<TutorialScreen>();
    ASSERT_NE(tutorial, nullptr);
    tap(tutorial->back_button());
    settle();
    EXPECT_EQ(current_id(), "main_menu");
}

}  // namespace
}  // namespace bodro
