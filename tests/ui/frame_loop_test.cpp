// The frame loop runs only as often as its users ask, and the game's clock asks by its next slot.
#include <memory>

#include <QTest>

#include "front_fixture.h"
#include "core/econ.h"
#include "services/services.h"
#include "ui/app/frame_loop.h"
#include "ui/app/game_clock.h"

namespace bodro {
namespace {

struct FrameCount {
    explicit FrameCount(FrameLoop& loop) {
        QObject::connect(&loop, &FrameLoop::frame, &loop, [this](double elapsed) {
            ++frames;
            last_elapsed = elapsed;
        });
    }
    int frames = 0;
    double last_elapsed = -1.0;
};

TEST(FrameLoopTest, SleepsUntilAskedAndAgainWhenTheLastRequestGoes) {
    FrameLoop loop;
    FrameCount count(loop);
    loop.start();
    EXPECT_FALSE(loop.running());
    QTest::qWait(40);
    EXPECT_EQ(count.frames, 0);

    auto animating = std::make_unique<QObject>();
    QObject waiting;
    loop.request(animating.get(), 0.0);
    loop.request(&waiting, 5.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count.frames >= 3; }, 3000));
    EXPECT_DOUBLE_EQ(loop.shortest_gap(), 0.0);

    // A holder that goes withdraws with it: the one left asks for a frame in five seconds.
    animating.reset();
    EXPECT_DOUBLE_EQ(loop.shortest_gap(), 5.0);
    loop.withdraw(&waiting);
    EXPECT_LT(loop.shortest_gap(), 0.0);
    EXPECT_FALSE(loop.running());

    // Stopped, the loop sends nothing, whatever is asked, until it starts again.
    loop.stop();
    loop.request(&waiting, 0.0);
    EXPECT_FALSE(loop.running());
    loop.start();
    EXPECT_TRUE(loop.running());
}

TEST(FrameLoopTest, AGapIsNeverCutShortAndIsTheGapPlanned) {
    FrameLoop loop;
    FrameCount count(loop);
    double planned = -1.0;
    QObject::connect(&loop, &FrameLoop::frame, &loop, [&] { planned = loop.planned_gap(); });
    QObject sampler;
    loop.start();
    loop.request(&sampler, 0.1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count.frames >= 2; }, 3000));
    // A sampler every tenth of a second finds a tenth gone, however the timer's rounding falls.
    EXPECT_GE(count.last_elapsed, 0.1);
    EXPECT_NEAR(planned, 0.1, 0.002);
    // The loop missed no frame anyone asked for: its rate is that of a loop running every frame.
    EXPECT_GT(loop.fps(), 1.0);
}

class GameClockTest : public testing::AppFixture {
protected:
    // A new game with a machine, running at x1 from the start of a slot.
    GameState& running_game() {
        GameState& game = services().game;
        game.new_game();
        game.add_money(100000.0, MoneyCategory::OTHER);
        EXPECT_TRUE(services().economy.buy_point("p1"));
        return game;
    }
};

TEST_F(GameClockTest, AsksForAFrameByTheNextSlotAndNoneWhilePaused) {
    GameState& game = running_game();
    FrameLoop loop;
    loop.start();
    GameClock clock(game, loop);
    EXPECT_NEAR(loop.shortest_gap(), GameClock::MAX_WAIT_SECONDS, 1e-9);
    clock.advance(0.1, 0.1);
    game.game_speed = 4.0;
    clock.advance(0.75, 1.0);
    // 0.1 s at x1, then 0.75 s at x4: 3.1 of the slot's 4 game seconds are gone.
    EXPECT_NEAR(game.time_accumulator(), 3.1, 1e-9);
    EXPECT_NEAR(loop.shortest_gap(), (Econ::SLOT_SECONDS - 3.1) / 4.0, 1e-9);

    game.pause_ticks(true);
    EXPECT_LT(loop.shortest_gap(), 0.0);
    EXPECT_FALSE(loop.running());
    game.pause_ticks(false);
    EXPECT_TRUE(loop.running());
}

TEST_F(GameClockTest, AWaitTheLoopChoseIsPlayedAndOnlyWhatItOversleptIsTimeAway) {
    struct Case {
        const char* what;
        double elapsed;
        double planned;
        double played;  // the game seconds the slot's accumulator gained
    };
    const Case cases[] = {
        {"a frame", 0.016, 0.016, 0.016},
        {"a planned second", 1.0, 1.0, 1.0},
        {"woken a little early", 0.9, 1.0, 0.9},
        {"woken a little late", 1.01, 1.0, 1.01},
        {"a frame, then frozen for a second", 1.0, 0.016, 0.016},
        {"a planned second, then frozen for a minute", 61.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        GameState& game = running_game();
        FrameLoop loop;
        GameClock clock(game, loop);
        clock.advance(c.elapsed, c.planned);
        EXPECT_NEAR(game.time_accumulator(), c.played, 1e-9) << c.what;
    }
}

TEST_F(GameClockTest, APlannedWaitRunsTheSlotsThatFellDueInIt) {
    GameState& game = running_game();
    game.game_speed = 4.0;
    FrameLoop loop;
    GameClock clock(game, loop);
    const int day_before = game.day;
    // A whole game day of slots in one planned wait, as frames would have run them.
    const double day_seconds = Econ::DAY_SECONDS / game.game_speed;
    clock.advance(day_seconds, day_seconds);
    EXPECT_EQ(game.day, day_before + 1);
}

}  // namespace
}  // namespace bodro
