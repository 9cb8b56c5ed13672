// Pictures of the research tree in both palettes (only when BODRO_SHOTS_DIR names a directory).
#include "bank_research_services_fixture.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"

namespace bodro {
namespace {

class ResearchShots : public screens_test::ScreenFixture {};

TEST_F(ResearchShots, BothPalettes) {
    if (!screens_test::shots_wanted()) GTEST_SKIP() << "BODRO_SHOTS_DIR is not set";
    screens_test::play_some_days(*services_);
    for (const char* id : {"bank", "research", "services"}) game().hints_seen.insert(id);
    for (bool dark : {true, false}) {
        game().dark_theme = dark;
        ResearchScreen* s = open<ResearchScreen>("research");
        QTest::qWait(300);
        screens_test::save_shot(host_.get(), QString("research_%1").arg(dark ? "dark" : "light"));
        // Dragged so that the first column shows whole, and further on to the last columns.
        s->view()->move_tree({90, 60});
        screens_test::save_shot(host_.get(), QString("research_%1_dragged").arg(dark ? "dark" : "light"));
        s->view()->move_tree({-560, 0});
        screens_test::save_shot(host_.get(), QString("research_%1_right").arg(dark ? "dark" : "light"));
    }
}

}  // namespace
}  // namespace bodro
