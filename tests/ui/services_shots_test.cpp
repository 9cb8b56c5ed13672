// Pictures of the services screen in both palettes (only when BODRO_SHOTS_DIR names a directory).
#include "bank_research_services_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/services_screen.h"

namespace bodro {
namespace {

class ServicesShots : public screens_test::ScreenFixture {};

TEST_F(ServicesShots, BothPalettes) {
    if (!screens_test::shots_wanted()) GTEST_SKIP() << "BODRO_SHOTS_DIR is not set";
    screens_test::play_some_days(*services_);
    for (const char* id : {"bank", "research", "services"}) game().hints_seen.insert(id);
    for (bool dark : {true, false}) {
        game().dark_theme = dark;
        ServicesScreen* s = open<ServicesScreen>("services");
        screens_test::press(s->boost_button());
        QTest::qWait(300);
        screens_test::save_shot(host_.get(), QString("services_%1").arg(dark ? "dark" : "light"));
    }
    // A first visit, with the hint.
    game().hints_seen.erase("services");
    open<ServicesScreen>("services");
    QTest::qWait(300);
    screens_test::save_shot(host_.get(), "services_light_hint");
}

}  // namespace
}  // namespace bodro
