// Landscape windows: the canvas is fitted by the window's height, and every screen, the map's HUD,
// bottom bar, zoom buttons, scale bar and side menu fit a 1280 x 720 and a 1920 x 1080 window.
// With BODRO_PICTURES_DIR set, every screen is also written there as a PNG to look at.
#include <QDir>

#include "front_fixture.h"
#include "support/layout_problems.h"
#include "ui/app/router.h"
#include "ui/kit/kit_widgets.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/map_view.h"
#include "ui/map/side_menu.h"
#include "ui/screens/main_menu.h"

namespace bodro {
namespace {

using testing::AppFixture;
using testing::settle;

class LandscapeTest : public AppFixture {
protected:
    void check(const QString& what, const QSize& size) {
        settle();
        const std::string where = what.toStdString() + " in " + std::to_string(size.width()) + "x" +
                                  std::to_string(size.height());
        EXPECT_EQ(window_->size(), size) << where;
        QStringList problems = testing::layout_problems(window_.get());
        // The research tree pans: its far nodes lie beyond the window by design.
        if (what == QLatin1String("research")) problems.removeIf([](const QString& p) { return p.endsWith("sticks out of the window"); });
        EXPECT_TRUE(problems.isEmpty()) << where << ":\n  " << problems.join("\n  ").toStdString();
        const QString dir = qEnvironmentVariable("BODRO_PICTURES_DIR");
        if (dir.isEmpty()) return;
        QTest::qWait(800);  // the picture shows the screen after its entrance fade
        QDir().mkpath(dir);
        window_->grab().save(QStringLiteral("%1/landscape_%2_%3x%4.png").arg(dir, what).arg(size.width()).arg(size.height()));
    }
};

// A widget's rectangle in the window's coordinates.
QRect in_window(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

TEST_F(LandscapeTest, EveryScreenFitsAWideWindow) {
    returning_player();
    services().game.add_money(50000.0, MoneyCategory::OTHER);
    services().economy.buy_point("p1");
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        AppWindow& window = open_window("main_menu", size);
        EXPECT_DOUBLE_EQ(UiTheme::content_scale(), size.height() / 1280.0);
        for (const QString& id : Router::SCREEN_IDS) {
            window.router().go(id);
            settle();
            if (auto* menu = current<MainMenu>()) {
                menu->finish_building();
                if (menu->splash()) delete menu->splash();
            }
            check(id, size);
        }

        window.router().go("city_map");
        settle();
        CityMapScreen* map = current<CityMapScreen>();
        ASSERT_NE(map, nullptr);
        // The zoom buttons and the scale bar stand inside the map, clear of the bottom bar.
        const QRect view = in_window(map->map_view());
        EXPECT_GE(view.height(), size.height() / 2) << "the map gets too little of the height";
        const QRect bar = in_window(map->collect_button()->parentWidget());
        for (const QWidget* w : {static_cast<QWidget*>(map->map_view()->home_button()),
                                 static_cast<QWidget*>(map->map_view()->scale_bar())}) {
            EXPECT_TRUE(view.contains(in_window(w))) << w->objectName().toStdString();
            EXPECT_FALSE(in_window(w).intersects(bar)) << w->objectName().toStdString() << " under the bottom bar";
            EXPECT_TRUE(w->isVisibleTo(map)) << w->objectName().toStdString();
        }
        testing::tap(map->menu_button());
        ASSERT_NE(map->side_menu(), nullptr);
        check(QStringLiteral("city_map_side_menu"), size);
        window_.reset();
        settle();
    }
}

}  // namespace
}  // namespace bodro
