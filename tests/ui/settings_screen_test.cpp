// The settings screen: every control, what it writes and where it leads.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/achievements_screen.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/stats_screen.h"
#include "ui/screens/tasks_screen.h"

namespace bodro {
namespace {

using testing::find_button;
using testing::settle;
using testing::tap;

Json read_json(const QString& file) {
    QFile f(data_path(file));
    if (!f.open(QIODevice::ReadOnly)) return Json();
    const QByteArray bytes = f.readAll();
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

class SettingsTest : public testing::AppFixture {
protected:
    // Every screen is registered by the window itself.
    AppWindow& open(const QString& first = "settings") { return open_window(first); }

    SettingsScreen* screen() { return current<SettingsScreen>(); }
    KitButton* button(const QString& text) { return find_button<KitButton>(screen(), text); }
    void press(const QString& text) {
        KitButton* b = button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        tap(b);
        settle();
    }
    // The active option of a segmented row: the one filled with the accent.
    static QString active_option(QWidget* row) {
        for (KitButton* b : row->findChildren<KitButton*>())
            if (b->look().normal.bg == UiTheme::COL_ACCENT) return b->text();
        return {};
    }

    // A game on disk worth keeping: day 7, three machines and a known purse.
    void store_a_game() {
        GameState& game = services().game;
        game.new_game();
        game.add_money(1e6, MoneyCategory::OTHER);
        ASSERT_TRUE(services().economy.buy_point("p1"));
        ASSERT_TRUE(services().economy.buy_point("p2"));
        game.day = 7;
        services().save.save_game();
        ASSERT_TRUE(services().save.has_save());
    }
};

TEST_F(SettingsTest, PaletteChoiceRebuildsTheScreenInTheNewPalette) {
    open();
    QPointer<SettingsScreen> first = screen();
    EXPECT_EQ(active_option(first->palette_row()), "Тёмная");
    services().ads.hide_banner();
    QSignalSpy banner(&services().ads, &AdManager::banner_shown);

    press("Светлая");
    ASSERT_NE(screen(), nullptr);
    EXPECT_NE(screen(), first.data());
    EXPECT_FALSE(services().game.dark_theme);
    EXPECT_FALSE(UiTheme::dark);
    EXPECT_EQ(active_option(screen()->palette_row()), "Светлая");
    auto* header = screen()->findChild<KitPanel*>("ScreenHeader");
    EXPECT_EQ(header->box().bg, QColor(0xF0, 0xF0, 0xF4));  // the light raised strip
    EXPECT_EQ(banner.count(), 1);  // asked for again by the rebuilt screen
    EXPECT_EQ(read_json("meta.json")["dark_theme"], false);
    EXPECT_EQ(read_json("save.json")["dark_theme"], false);

    // The active option rebuilds too; the other one brings the dark palette back.
    QPointer<SettingsScreen> light = screen();
    press("Светлая");
    EXPECT_NE(screen(), light.data());
    press("Тёмная");
    EXPECT_TRUE(services().game.dark_theme);
    EXPECT_EQ(screen()->findChild<KitPanel*>("ScreenHeader")->box().bg, QColor(0x1C, 0x1C, 0x21));
}

TEST_F(SettingsTest, InterfaceScaleRescalesEverythingAndComesBackOnRestart) {
    open();
    ASSERT_DOUBLE_EQ(UiTheme::content_scale(), 1.0);
    press("1.2");
    EXPECT_DOUBLE_EQ(services().game.ui_scale, 1.2);
    EXPECT_DOUBLE_EQ(UiTheme::content_scale(), 1.2);
    // The shown screen is built again at the new scale.
    ASSERT_NE(screen(), nullptr);
    // 24 x 1.2 is 28.8 px: not rounded to whole pixels.
    EXPECT_DOUBLE_EQ(UiTheme::font_pixels(screen()->findChild<QLabel*>("ScreenTitle")->font()), 28.8);
    EXPECT_EQ(active_option(screen()->scale_row()), "1.2");
    EXPECT_DOUBLE_EQ(read_json("meta.json")["ui_scale"].get<double>(), 1.2);
    EXPECT_DOUBLE_EQ(read_json("save.json")["ui_scale"].get<double>(), 1.2);

    restart();
    EXPECT_DOUBLE_EQ(services().game.ui_scale, 1.2);
    open();
    EXPECT_DOUBLE_EQ(UiTheme::content_scale(), 1.2);
    EXPECT_EQ(active_option(screen()->scale_row()), "1.2");
}

TEST_F(SettingsTest, TwiceTheSizeFromTheSettingsStillFitsTheWindow) {
    open();
    press("2.0");
    EXPECT_DOUBLE_EQ(services().game.ui_scale, 2.0);
    EXPECT_DOUBLE_EQ(UiTheme::content_scale(), 2.0);
    ASSERT_NE(screen(), nullptr);
    EXPECT_DOUBLE_EQ(UiTheme::font_pixels(screen()->findChild<QLabel*>("ScreenTitle")->font()), 48.0);
    EXPECT_EQ(active_option(screen()->scale_row()), "2.0");
    // Every control is reachable within the window's width: the rows reflow, the body scrolls.
    for (KitButton* b : screen()->findChildren<KitButton*>()) {
        if (!b->isVisibleTo(screen())) continue;
        const QRect r(b->mapTo(screen(), QPoint(0, 0)), b->size());
        EXPECT_GE(r.left(), 0) << b->text().toStdString();
        EXPECT_LE(r.right(), screen()->width()) << b->text().toStdString();
    }
    EXPECT_DOUBLE_EQ(read_json("meta.json")["ui_scale"].get<double>(), 2.0);
}

TEST_F(SettingsTest, LessMotionIsASwitchThatIsKept) {
    open();
    KitButton* motion = screen()->motion_button();
    ASSERT_NE(motion, nullptr);
    EXPECT_FALSE(motion->isChecked());
    press("Меньше анимации: выкл");
    EXPECT_TRUE(services().game.reduce_motion);
    EXPECT_TRUE(screen()->motion_button()->isChecked());
    EXPECT_EQ(read_json("meta.json")["reduce_motion"], true);
    // The next screen comes without its entrance fade, the menu without its splash.
    window_->router().go("achievements");
    settle();
    EXPECT_EQ(current<Screen>()->graphicsEffect(), nullptr);
    window_->router().go("main_menu");
    settle();
    EXPECT_EQ(current<MainMenu>()->splash(), nullptr);
    restart();
    EXPECT_TRUE(services().game.reduce_motion);
}

TEST_F(SettingsTest, ActiveScaleOptionForAStoredScale) {
    const struct {
        double stored;
        const char* active;
    } cases[] = {{0.9, "0.9"}, {1.18, "1.2"}, {1.5, "1.5"}, {1.97, "2.0"},
                 // A scale none of the options stands for lights none of them.
                 {1.1, ""}, {1.3, ""}, {0.5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        services().game.ui_scale = c.stored;
        services().game.first_start = false;  // a stored scale, not the desktop's to choose
        open();
        EXPECT_EQ(active_option(screen()->scale_row()), c.active);
        EXPECT_DOUBLE_EQ(services().game.ui_scale, c.stored);  // shown, never changed
        window_.reset();
        settle();
    }
}

TEST_F(SettingsTest, SoundButtonFlipsTheFlagTheCuesObey) {
    open();
    QSignalSpy cues(&services().sound, &SoundManager::cue_played);
    press("🔊 Звук: вкл");
    EXPECT_FALSE(services().game.sound_enabled);
    EXPECT_EQ(screen()->sound_button()->text(), "🔇 Звук: выкл");
    EXPECT_EQ(read_json("meta.json")["sound_enabled"], false);
    EXPECT_EQ(read_json("save.json")["sound_enabled"], false);
    cues.clear();
    services().sound.click();
    EXPECT_EQ(cues.count(), 0);

    press("🔇 Звук: выкл");
    EXPECT_TRUE(services().game.sound_enabled);
    EXPECT_EQ(screen()->sound_button()->text(), "🔊 Звук: вкл");
    EXPECT_EQ(read_json("meta.json")["sound_enabled"], true);
    cues.clear();
    services().sound.click();
    EXPECT_EQ(cues.count(), 1);
}

TEST_F(SettingsTest, LinksHideTheBannerAndLeadToTheirScreens) {
    const struct {
        const char* text;
        const char* id;
    } links[] = {{"🏆 Достижения", "achievements"},
                 {"📊 Статистика", "stats"},
                 {"🎯 Задания", "tasks"},
                 {"🛠 Услуги", "services"}};
    services().game.hints_seen.insert("tasks");
    open();
    for (const auto& link : links) {
        SCOPED_TRACE(link.text);
        window_->router().go("settings");
        settle();
        ASSERT_TRUE(services().ads.is_banner_visible());
        press(link.text);
        EXPECT_EQ(current_id(), link.id);
        EXPECT_FALSE(services().ads.is_banner_visible());
    }
}

TEST_F(SettingsTest, BackHidesTheBannerAndGoesToTheMenu) {
    returning_player(false);
    open();
    QSignalSpy hidden(&services().ads, &AdManager::banner_hidden);
    tap(screen()->findChild<QAbstractButton*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "main_menu");
    EXPECT_EQ(hidden.count(), 1);
}

TEST_F(SettingsTest, HintsResetOffersEveryHintAgain) {
    GameState& game = services().game;
    game.new_game();
    game.hints_seen = {"menu", "map", "tasks", "bank"};
    open();
    QPointer<SettingsScreen> first = screen();
    press("💡 Показать подсказки снова");
    EXPECT_TRUE(game.hints_seen.empty());
    EXPECT_NE(screen(), first.data());  // rebuilt
    EXPECT_TRUE(read_json("save.json")["hints_seen"].empty());

    window_->router().go("tasks");
    settle();
    EXPECT_NE(current<TasksScreen>()->findChild<QWidget*>("KitHint"), nullptr);
}

TEST_F(SettingsTest, OnboardingReplayOpensItOnTheMenu) {
    returning_player(true);
    open();
    press("📖 Пройти обучение заново");
    EXPECT_FALSE(services().game.onboarding_done);
    EXPECT_EQ(read_json("save.json")["onboarding_done"], false);
    ASSERT_EQ(current_id(), "main_menu");
    EXPECT_NE(current<MainMenu>()->onboarding(), nullptr);
}

// The texts of the toasts shown on a screen.
QStringList toast_texts(QWidget* screen) {
    QStringList texts;
    for (QWidget* toast : screen->findChildren<QWidget*>("KitToast"))
        for (QLabel* label : toast->findChildren<QLabel*>()) texts << label->text();
    return texts;
}

// A settings file that cannot be written (a directory stands at its name, as a full disk would
// refuse it) is said on the screen the player is left on, also when the change rebuilds it.
TEST_F(SettingsTest, ASettingThatCannotBeWrittenIsSaidOnTheScreen) {
    ASSERT_TRUE(QDir().mkpath(data_path("meta.json")));
    open();
    // The sound keeps the screen; the palette builds it again.
    for (const char* control : {"🔊 Звук: вкл", "Светлая"}) {
        SCOPED_TRACE(control);
        press(QString::fromUtf8(control));
        settle();
        EXPECT_TRUE(toast_texts(screen()).contains("Не удалось сохранить настройки"))
            << toast_texts(screen()).join("|").toStdString();
    }
}

TEST_F(SettingsTest, SaveWritesTheGameAndSaysSoOnlyWhenItDid) {
    open();
    services().game.add_money(777, MoneyCategory::OTHER);
    const double money = services().game.money;
    press("💾 Сохранить игру");
    EXPECT_DOUBLE_EQ(read_json("save.json")["money"].get<double>(), money);
    auto toasts = screen()->findChildren<QWidget*>("KitToast");
    ASSERT_EQ(toasts.size(), 1);
    QStringList texts;
    for (QLabel* label : toasts[0]->findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, QStringList{"Сохранено"});
    // Above the banner strip, not over it.
    if (QWidget* strip = screen()->findChild<QWidget*>("BannerPlace"); strip && strip->isVisible())
        EXPECT_FALSE(toasts[0]->geometry().intersects(QRect(strip->mapTo(screen(), QPoint(0, 0)), strip->size())));
    EXPECT_EQ(toasts[0]->findChild<QWidget*>("ToastBar")->palette().color(QPalette::Window), UiTheme::COL_GOOD);

    // A data directory that cannot exist: the save fails and is not reported as done.
    QFile blocker(dir_.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    set_data_dir(dir_.filePath("blocker/inside"));
    press("💾 Сохранить игру");
    // The newest message replaces the one shown.
    toasts = screen()->findChildren<QWidget*>("KitToast");
    ASSERT_EQ(toasts.size(), 1);
    texts.clear();
    for (QLabel* label : toasts[0]->findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, QStringList{"Не удалось сохранить игру"});
    EXPECT_EQ(toasts[0]->findChild<QWidget*>("ToastBar")->palette().color(QPalette::Window), UiTheme::COL_BAD);
}

TEST_F(SettingsTest, ResetLeavesNoSaveAndStartsAfreshAtTheDifficulty) {
    store_a_game();
    GameState& game = services().game;
    game.difficulty = 2;
    returning_player(true);
    open();
    const Json saved = read_json("save.json");

    // One tap only asks, naming what goes; "Отмена" keeps the game and its file.
    press("🗑 Сбросить прогресс");
    EXPECT_NE(testing::find_label(screen()->findChild<QWidget*>("KitConfirm"), "Текущая игра (день 7) будет удалена."),
              nullptr);
    ASSERT_TRUE(testing::answer_confirm(screen(), "Отмена"));
    EXPECT_EQ(current_id(), "settings");
    EXPECT_EQ(game.day, 7);
    EXPECT_EQ(read_json("save.json"), saved);

    press("🗑 Сбросить прогресс");
    ASSERT_TRUE(testing::answer_confirm(screen(), "Сбросить"));
    EXPECT_FALSE(services().save.has_save());
    EXPECT_FALSE(QFile::exists(data_path("save.json")));
    ASSERT_EQ(current_id(), "main_menu");
    EXPECT_FALSE(built_menu()->continue_tile()->isEnabled());
    EXPECT_TRUE(game.has_game());
    EXPECT_EQ(game.day, 1);
    EXPECT_EQ(game.machines.size(), 1u);
    EXPECT_EQ(game.difficulty, 2);
    // The hard start purse, less the first day's rent.
    EXPECT_LE(game.money, game.difficulty_start_money());
    EXPECT_GT(game.money, game.difficulty_start_money() * 0.9);
}

TEST_F(SettingsTest, VersionLineAndBannerPlace) {
    open();
    const QString version = screen()->version_label()->text();
    EXPECT_TRUE(version.startsWith("Версия 1.1.0 · ")) << version.toStdString();
    EXPECT_GT(version.size(), QString("Версия 1.1.0 · ").size());

    QWidget* banner = screen()->banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->findChild<QLabel*>()->text(), "📢 Баннер (реклама)");
    EXPECT_EQ(banner->mapTo(screen(), QPoint(0, banner->height())).y(), screen()->height());  // along the bottom
    EXPECT_EQ(banner->width(), screen()->width());
    EXPECT_TRUE(services().ads.is_banner_visible());

    // The capture run shows neither the place nor an advert.
    restart();
    services().ads.set_capture(true);
    open();
    EXPECT_EQ(screen()->banner(), nullptr);
    for (QLabel* label : screen()->findChildren<QLabel*>()) EXPECT_NE(label->text(), "📢 Баннер (реклама)");
    EXPECT_FALSE(services().ads.is_banner_visible());
}

TEST_F(SettingsTest, ChangingASettingBeforeAnyGameWritesTheStoredGame) {
    store_a_game();
    const std::size_t machines = services().game.machines.size();
    restart();
    returning_player(true);
    open("main_menu");
    ASSERT_FALSE(services().game.has_game());
    tap(built_menu()->settings_tile());
    settle();
    ASSERT_EQ(current_id(), "settings");
    EXPECT_TRUE(services().game.has_game());

    press("🔊 Звук: вкл");
    const Json save = read_json("save.json");
    EXPECT_EQ(save["sound_enabled"], false);
    EXPECT_EQ(save["day"], 7);
    EXPECT_EQ(save["machines"].size(), machines);
}

}  // namespace
}  // namespace bodro
