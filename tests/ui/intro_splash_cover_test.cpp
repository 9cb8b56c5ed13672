// The splash paints every pixel until it fades, so nothing beneath it is painted; while it fades,
// what lies beneath shows through.
#include <QImage>

#include "front_fixture.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/main_menu.h"

namespace bodro {
namespace {

class SplashCoverTest : public testing::AppFixture {};

TEST_F(SplashCoverTest, CoversTheMenuUntilItFadesThenLetsItShowThrough) {
    returning_player(/*capture=*/false);
    AppWindow& window = open_window();
    MainMenu* menu = current<MainMenu>();
    ASSERT_NE(menu, nullptr);
    IntroSplash* splash = menu->splash();
    ASSERT_NE(splash, nullptr);
    menu->finish_building();
    ASSERT_NE(menu->banner(), nullptr);
    // The banner strip's middle: a colour of its own beneath the splash.
    const QPoint strip = menu->banner()->mapTo(&window, menu->banner()->rect().center());

    splash->freeze_at(0.5);
    EXPECT_TRUE(splash->testAttribute(Qt::WA_OpaquePaintEvent));
    const QColor covered = window.grab().toImage().pixelColor(strip * window.devicePixelRatioF());
    EXPECT_EQ(covered.rgb(), UiTheme::COL_BG.rgb());

    splash->freeze_at(IntroSplash::DURATION - 0.2);
    EXPECT_FALSE(splash->testAttribute(Qt::WA_OpaquePaintEvent));
    const QColor fading = window.grab().toImage().pixelColor(strip * window.devicePixelRatioF());
    EXPECT_EQ(fading.alpha(), 255) << "nothing was painted beneath the fading splash";
    EXPECT_NE(fading.rgb(), UiTheme::COL_BG.rgb());
}

}  // namespace
}  // namespace bodro
