// The first-run walkthrough over the main menu.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>

#include <nlohmann/json.hpp>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/onboarding.h"

namespace bodro {
namespace {

using testing::AppFixture;
using testing::settle;
using testing::tap;

class OnboardingTest : public AppFixture {
protected:
    // The first run: no settings file, so the onboarding opens over the splash.
    Onboarding* first_run() {
        open_window();
        MainMenu* menu = current<MainMenu>();
        EXPECT_NE(menu, nullptr);
        EXPECT_NE(menu->splash(), nullptr);
        return menu ? menu->onboarding() : nullptr;
    }
    QString meta_path() const { return dir_.filePath("meta.json"); }
    bool meta_says_done() const {
        QFile file(meta_path());
        if (!file.open(QIODevice::ReadOnly)) return false;
        const auto meta = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
        return meta.is_object() && meta.value("onboarding_done", false);
    }
};

TEST_F(OnboardingTest, ButtonsFollowTheCardCardByCard) {
    Onboarding* onboarding = first_run();
    ASSERT_NE(onboarding, nullptr);
    struct Shown {
        bool back, skip, next, start;
    };
    const Shown expected[] = {
        {false, true, true, false}, {true, true, true, false}, {true, true, true, false},
        {true, true, true, false},  {true, true, true, false}, {true, false, false, true},
    };
    // Walk forward with real taps on "Далее", under the splash that is still playing. Repeated
    // taps must not miss: "Далее" (and "Начать" after it) stays in one place, whatever the card's text.
    const auto at = [&](KitButton* b) { return b->mapTo(onboarding, b->rect().center()); };
    const QPoint first_next = at(onboarding->next_button());
    for (int card = 0; card < 6; ++card) {
        SCOPED_TRACE(card + 1);
        EXPECT_EQ(onboarding->index(), card);
        EXPECT_EQ(onboarding->step_label()->text(), QString("Шаг %1 из 6").arg(card + 1));
        EXPECT_EQ(onboarding->title_label()->text(), Onboarding::cards()[card].title);
        EXPECT_EQ(onboarding->back_button()->isVisible(), expected[card].back);
        EXPECT_EQ(onboarding->skip_button()->isVisible(), expected[card].skip);
        EXPECT_EQ(onboarding->next_button()->isVisible(), expected[card].next);
        EXPECT_EQ(onboarding->start_button()->isVisible(), expected[card].start);
        // What is shown sits centred under the card: no hidden button keeps its room.
        QRect shown;
        for (KitButton* b : {onboarding->back_button(), onboarding->skip_button()})
            if (b->isVisible()) shown |= QRect(b->mapTo(onboarding, QPoint(0, 0)), b->size());
        const int middle = onboarding->panel()->geometry().center().x();
        EXPECT_NEAR(shown.center().x(), middle, 2);
        KitButton* onward = card < 5 ? onboarding->next_button() : onboarding->start_button();
        EXPECT_NEAR(at(onward).x(), middle, 2);
        EXPECT_LE((at(onward) - first_next).manhattanLength(), 8);
        if (card < 5) EXPECT_EQ(at(onward), first_next);
        if (card < 5) tap(onboarding->next_button());
    }
    // "Назад" goes back one card; the bounds hold at both ends.
    tap(onboarding->back_button());
    EXPECT_EQ(onboarding->index(), 4);
    onboarding->show_card(0);
    onboarding->back();
    EXPECT_EQ(onboarding->index(), 0);
    onboarding->show_card(5);
    onboarding->next();
    EXPECT_EQ(onboarding->index(), 5);
    EXPECT_FALSE(services().game.onboarding_done);
    EXPECT_FALSE(QFile::exists(meta_path()));
}

// The panel keeps one height for all cards: that of the tallest, each laid out in full, at
// window widths that wrap the texts differently.
TEST_F(OnboardingTest, PanelIsAsTallAsItsTallestCard) {
    for (const QSize size : {QSize(720, 1280), QSize(540, 960), QSize(360, 640)}) {
        SCOPED_TRACE(size.width());
        open_window("main_menu", size);
        Onboarding* onboarding = current<MainMenu>()->onboarding();
        ASSERT_NE(onboarding, nullptr);
        KitPanel* panel = onboarding->panel();
        int tallest = 0;
        for (int card = 0; card < static_cast<int>(Onboarding::cards().size()); ++card) {
            onboarding->show_card(card);
            panel->layout()->activate();
            tallest = std::max(tallest, panel->heightForWidth(panel->width()));
        }
        EXPECT_EQ(panel->height(), tallest);
    }
}

TEST_F(OnboardingTest, SkipAndStartBothFinishAndAreRemembered) {
    struct Case {
        const char* name;
        int card;  // the card the player is on
        bool use_start;
    };
    const Case cases[] = {{"skip on the first card", 0, false}, {"skip on card 4", 3, false}, {"start on the last", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<Onboarding> onboarding = first_run();
        ASSERT_FALSE(onboarding.isNull());
        QPointer<MainMenu> menu = current<MainMenu>();
        for (int i = 0; i < c.card; ++i) tap(onboarding->next_button());
        tap(c.use_start ? onboarding->start_button() : onboarding->skip_button());
        settle();
        EXPECT_TRUE(onboarding.isNull());
        EXPECT_TRUE(services().game.onboarding_done);
        EXPECT_TRUE(meta_says_done());
        // The menu beneath stays.
        EXPECT_FALSE(menu.isNull());
        EXPECT_EQ(current_id(), "main_menu");

        // The next start of the program opens the menu without it.
        restart();
        open_window();
        EXPECT_EQ(current<MainMenu>()->onboarding(), nullptr);
        restart();
        QFile::remove(meta_path());
    }
}

// Skipped on a disk that refuses the settings file (a directory stands at its name): the menu says
// that the settings were not saved.
TEST_F(OnboardingTest, SkippedWhenTheSettingsCannotBeWrittenSaysSo) {
    ASSERT_TRUE(QDir().mkpath(meta_path()));
    QPointer<Onboarding> onboarding = first_run();
    ASSERT_FALSE(onboarding.isNull());
    tap(onboarding->skip_button());
    settle();
    QStringList texts;
    for (QWidget* toast : current<MainMenu>()->findChildren<QWidget*>("KitToast"))
        for (QLabel* label : toast->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Не удалось сохранить настройки")) << texts.join("|").toStdString();
}

TEST_F(OnboardingTest, FinishingTwiceWritesTheSettingsOnce) {
    Onboarding* onboarding = first_run();
    ASSERT_NE(onboarding, nullptr);
    onboarding->finish();
    ASSERT_TRUE(QFile::exists(meta_path()));
    // Were the second call to write again, the file would come back.
    QFile::remove(meta_path());
    onboarding->finish();
    settle();
    EXPECT_FALSE(QFile::exists(meta_path()));
}

}  // namespace
}  // namespace bodro
