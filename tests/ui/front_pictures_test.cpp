// The front door at the window sizes, interface scales and palettes a player can have: nothing
// may be cut off or stick out of the window. With BODRO_PICTURES_DIR set, every case is also
// written there as a PNG to look at.
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>

#include "front_fixture.h"
#include "support/layout_problems.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/credits_dialog.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/onboarding.h"
#include "ui/screens/tutorial.h"

namespace bodro {
namespace {

using testing::AppFixture;
using testing::layout_problems;
using testing::settle;

struct View {
    const char* name;
    bool dark;
    QSize size;
    double ui_scale;
};

// Failure messages name the view, not its bytes.
void PrintTo(const View& view, std::ostream* os) { *os << view.name; }

class PicturesTest : public AppFixture, public ::testing::WithParamInterface<View> {
protected:
    // Opens the menu as a returning player sees it once the splash is over, with the banner place.
    MainMenu* menu_after_splash() {
        open_window("main_menu", GetParam().size);
        MainMenu* menu = built_menu();
        if (menu && menu->splash()) delete menu->splash();
        // The picture shows the menu after its entrance fade.
        if (menu) menu->column()->setGraphicsEffect(nullptr);
        settle();
        return menu;
    }

    void check(const QString& state) {
        settle();
        QWidget* root = window_.get();
        const QStringList problems = layout_problems(root);
        EXPECT_TRUE(problems.isEmpty()) << state.toStdString() << ":\n  " << problems.join("\n  ").toStdString();
        const QString dir = qEnvironmentVariable("BODRO_PICTURES_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        const QString file = QString("%1/menu_%2_%3.png").arg(dir, state, GetParam().name);
        EXPECT_TRUE(root->grab().save(file)) << file.toStdString();
    }

    void SetUp() override {
        AppFixture::SetUp();
        const View& v = GetParam();
        services().game.dark_theme = v.dark;
        services().game.ui_scale = v.ui_scale;
        services().game.onboarding_done = true;
        services().game.hints_seen.insert("menu");
    }
};

TEST_P(PicturesTest, MenuSplashCreditsAndTutorialFit) {
    ASSERT_NE(menu_after_splash(), nullptr);
    check("main");

    // The screen is looked up afresh after each picture: a window that had to grow to fit its
    // content rebuilds the screen at the new scale.
    current<MainMenu>()->open_credits();
    check("credits");
    if (CreditsDialog* credits = current<MainMenu>()->credits()) credits->close_dialog();
    settle();

    window_->router().go("main_menu");
    settle();
    ASSERT_NE(current<MainMenu>()->splash(), nullptr);
    current<MainMenu>()->splash()->freeze_at(0.75);  // cup in, steam rising, bar filling
    check("splash");

    window_->router().go("tutorial");
    check("tutorial");
}

TEST_P(PicturesTest, OnboardingFirstAndLastCardFit) {
    services().game.onboarding_done = false;
    ASSERT_NE(menu_after_splash(), nullptr);
    auto onboarding = [this] { return current<MainMenu>()->onboarding(); };
    ASSERT_NE(onboarding(), nullptr);
    check("onboarding_first");
    const int cards = static_cast<int>(Onboarding::cards().size());
    onboarding()->show_card(cards - 1);
    check("onboarding_last");
    // Every card in between must fit as well.
    for (int i = 1; i + 1 < cards; ++i) {
        onboarding()->show_card(i);
        settle();
        EXPECT_TRUE(layout_problems(window_.get()).isEmpty()) << "card " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, PicturesTest,
                         ::testing::Values(View{"dark_720", true, {720, 1280}, 1.0},
                                           View{"light_720", false, {720, 1280}, 1.0},
                                           View{"dark_540_s09", true, {540, 960}, 0.9},
                                           View{"light_540_s09", false, {540, 960}, 0.9},
                                           View{"dark_540_s12", true, {540, 960}, 1.2},
                                           View{"light_540_s12", false, {540, 960}, 1.2},
                                           View{"dark_720_s12", true, {720, 1280}, 1.2},
                                           View{"light_720_s09", false, {720, 1280}, 0.9},
                                           View{"dark_1280x720", true, {1280, 720}, 1.0},
                                           View{"light_1920x1080", false, {1920, 1080}, 1.0}),
                         [](const ::testing::TestParamInfo<View>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bodro
