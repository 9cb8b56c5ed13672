// The map readied while the session's first screen plays in.
#include <QDeadlineTimer>
#include <QPointer>

#include "front_fixture.h"
#include "ui/map/map_warmup.h"

namespace bodro {
namespace {

using testing::AppFixture;
using testing::settle;

class MapWarmupTest : public AppFixture {
protected:
    // Runs the event loop until the warm-up is through or `ms` have passed.
    static void run_for(const QPointer<MapWarmup>& warmup, int ms) {
        const QDeadlineTimer deadline(ms);
        while (warmup && !warmup->done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Whether a widget of that name lives anywhere: the map is not open, so one is the warm-up's.
    static bool alive(const char* part) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(part)) return true;
        return false;
    }
};

TEST_F(MapWarmupTest, RunsToItsEndAfterTheFirstFrameAndLeavesNothingBehind) {
    returning_player(false);  // with the splash
    AppWindow& window = open_window();
    QPointer<MapWarmup> warmup = window.findChild<MapWarmup*>();
    ASSERT_FALSE(warmup.isNull());
    window.repaint();
    run_for(warmup, 5000);
    ASSERT_TRUE(warmup && warmup->done());
    // Its copy of the HUD and the bar is gone, and it never showed a window of its own.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 1);
    for (const char* part : {"MapHud", "MapBottomBar"}) EXPECT_FALSE(alive(part)) << part;
}

TEST_F(MapWarmupTest, NoneWhenTheMapIsTheFirstScreenAndAScreenChangeStopsIt) {
    returning_player();
    AppWindow& map_first = open_window("city_map");
    EXPECT_EQ(map_first.findChild<MapWarmup*>(), nullptr);

    AppWindow& window = open_window();
    QPointer<MapWarmup> warmup = window.findChild<MapWarmup*>();
    ASSERT_FALSE(warmup.isNull());
    window.repaint();
    // Once its hidden copy of the HUD exists, another screen is chosen: the copy goes at once and
    // the warm-up builds nothing more.
    const QDeadlineTimer deadline(5000);
    while (!alive("MapHud") && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(alive("MapHud"));
    window.router().go("settings");
    settle();
    EXPECT_FALSE(alive("MapHud"));
    run_for(warmup, 300);
    EXPECT_FALSE(warmup && warmup->done());
    for (const char* part : {"MapHud", "MapBottomBar"}) EXPECT_FALSE(alive(part)) << part;
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 1);
}

}  // namespace
}  // namespace bodro
