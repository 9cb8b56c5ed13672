// Pictures of the map screen for the documentation. Run on demand, with BODRO_PICTURES_DIR set to
// docs/screenshots: bodro_ui_mapscreen_tests --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'
#include <QDir>

#include "mapscreen_fixture.h"
#include "core/events.h"
#include "ui/map/event_banner.h"
#include "ui/map/map_purchase.h"

namespace bodro::test {
namespace {

// Fixture that puts the game into a chosen state and saves what the host widget shows.
class MapPictures : public MapScreenTest {
protected:
    // Saves the host as a PNG, in the temporary directory if the variable is not set. The flush
    // comes first so that the picture shows the finished layout.
    void shoot(const QString& name) {
        flush();
        const QString dir = qEnvironmentVariable("BODRO_PICTURES_DIR", QDir::tempPath());
        QDir().mkpath(dir);
        const QString path = QDir(dir).filePath(name + ".png");
        ASSERT_TRUE(host_->grab().save(path)) << path.toStdString();
    }
    // Marks the map hint as seen, so it does not cover the picture. The theme is set before the
    // screen is built.
    CityMapScreen* open(bool dark) {
        game().dark_theme = dark;
        game().ensure_loaded();
        game().hints_seen.insert("map");
        game().accumulated_income = 1843.4;
        return open_map();
    }
    void open_busy_card(CityMapScreen* map) {
        game().machine_by_id("m1")->condition = 43.0;
        // The job starts before the card opens, so the card is built with its service buttons
        // already locked.
        economy().start_refill("m1");
        map->purchase()->open_card("m1");
    }
};

// Four pictures in each palette and one narrow one, nine in all.
TEST_F(MapPictures, DISABLED_Pictures) {
    for (bool dark : {true, false}) {
        const QString palette = dark ? "dark" : "light";
        {
            // The second palette needs this: by then open() has marked the hint as seen.
            game().hints_seen.clear();
            game().dark_theme = dark;
            open_map();
            shoot("mapscreen_fitted_hint_" + palette);
        }
        {
            CityMapScreen* map = open(dark);
            for (const EventRecord& e : BPEvents::EVENTS())
                if (e.tone == "bad") {
                    // The first bad event is enough for one banner.
                    emit game().event_fired(e);
                    break;
                }
            shoot("mapscreen_event_" + palette);
            router_->go("bank");
            flush();
            (void)map;
        }
        {
            CityMapScreen* map = open(dark);
            QTest::mouseClick(map->menu_button(), Qt::LeftButton);
            shoot("mapscreen_side_menu_" + palette);
        }
        {
            CityMapScreen* map = open(dark);
            open_busy_card(map);
            shoot("mapscreen_card_busy_" + palette);
        }
    }
    // A narrow window at a large interface scale, with a long wallet: the HUD's row is fullest.
    UiTheme::set_content_scale(540.0 / 720.0 * 1.2);
    // The scale is 0.9 in a window 0.75 of the usual width, so texts are a fifth larger against
    // it.
    host_->resize(540, 960);
    CityMapScreen* map = open(true);
    game().money = 12345678;
    game().add_money(0.0, MoneyCategory::OTHER);
    map->pause_button()->click();
    shoot("mapscreen_narrow_scaled_dark");
    // The scale is shared by the whole process, so it is put back.
    UiTheme::set_content_scale(1.0);
}

}  // namespace
}  // namespace bodro::test
