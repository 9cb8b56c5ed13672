// The window keeps the player's size at every interface scale, on every screen.
#include <limits>

#include <QPointer>

#include "front_fixture.h"
#include "ui/app/interface_scale.h"
#include "ui/app/router.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/main_menu.h"

namespace bodro {
namespace {

using testing::AppFixture;
using testing::settle;

class ScaleTest : public AppFixture {};

TEST(StartingScale, FollowsTheDesktopsWishForLargerText) {
    const struct {
        double dpi, points, scale;
    } cases[] = {
        {96, 10, 1.0},   // a plain desktop
        {96, 9, 1.0},    // a small font does not shrink the game
        {72, 8, 1.0},
        {120, 10, 1.2},  // 125 %
        {144, 10, 1.5},
        {192, 10, 2.0},  // QT_FONT_DPI=192
        {96, 15, 1.5},   // a large default font
        {96, 13.5, 1.2}, // halfway between two offers: the smaller
        {288, 10, 2.0},  // beyond the largest offer
        {0, -1, 1.0},    // nothing known
        {std::numeric_limits<double>::quiet_NaN(), 20, 2.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(starting_scale(c.dpi, c.points), c.scale) << c.dpi << " dpi, " << c.points << " pt";
}

// Scales between the offered values used to widen the window without end: a screen's minimum
// width above the window's raised the content scale, which raised that minimum again.
TEST_F(ScaleTest, EveryScreenFitsTheWindowAtEveryScale) {
    returning_player(false);  // with the banner strips and the splash, as the player has them
    AppWindow& window = open_window("main_menu", {972, 1728});
    // The window of a 1080 x 1920 screen, a small one, and two landscape ones.
    for (const QSize size : {QSize(972, 1728), QSize(540, 960), QSize(1280, 720), QSize(1920, 1080)}) {
        window.resize(size);
        for (const double scale : {0.5, 1.3, 1.5, 2.0}) {
            services().game.ui_scale = scale;
            services().game.apply_ui_scale();
            for (const QString& id : Router::SCREEN_IDS) {
                window.router().go(id);
                settle();
                // The menu finishes building behind its splash; it is measured whole.
                if (auto* menu = qobject_cast<MainMenu*>(window.router().current())) menu->finish_building();
                const std::string where = id.toStdString() + " at " + std::to_string(scale) + " in " +
                                          std::to_string(size.width());
                EXPECT_EQ(window.size(), size) << where;
                const Screen* screen = window.router().current();
                ASSERT_NE(screen, nullptr) << where;
                // What does not fit scrolls, wraps or shrinks: the screen needs no more than the window.
                EXPECT_EQ(screen->size(), size) << where;
                EXPECT_LE(screen->minimumSizeHint().width(), size.width()) << where;
                EXPECT_LE(screen->minimumSizeHint().height(), size.height()) << where;
                // Nor squeezed below what its laid-out buttons need once their texts wrap.
                for (const KitButton* b : screen->findChildren<KitButton*>()) {
                    if (!b->isVisibleTo(screen) || b->width() <= 0 || !b->parentWidget()->layout()) continue;
                    const int need = b->hasHeightForWidth() ? b->heightForWidth(b->width()) : b->minimumSizeHint().height();
                    EXPECT_GE(b->height(), std::min(need, b->maximumHeight())) << where << " " << b->text().toStdString();
                }
                if (window.size() != size) window.resize(size);
            }
        }
    }
}

}  // namespace
}  // namespace bodro
