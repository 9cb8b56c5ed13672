// The window, the router and the frame loop.
#include <vector>

#include <QPointer>
#include <QSignalSpy>

#include "front_fixture.h"
#include "ui/app/frame_loop.h"
#include "support/placeholder_screen.h"
#include "ui/app/qt_audio_voice.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/main_menu.h"

namespace bodro {
namespace {

using testing::AppFixture;
using testing::settle;
using testing::tap;

class ShellTest : public AppFixture {};

TEST_F(ShellTest, EveryScreenIdBuildsAFreshScreenAndTheOldOneIsDeleted) {
    returning_player();
    AppWindow& window = open_window();
    for (const QString& id : Router::SCREEN_IDS) {
        QPointer<Screen> before = window.router().current();
        window.router().go(id);
        // The old screen survives until the event loop gets back, then it is gone.
        EXPECT_FALSE(before.isNull()) << id.toStdString();
        settle();
        EXPECT_TRUE(before.isNull()) << id.toStdString();
        Screen* now = window.router().current();
        ASSERT_NE(now, nullptr) << id.toStdString();
        EXPECT_EQ(window.router().current_id(), id);
        EXPECT_TRUE(now->isVisible());
        EXPECT_EQ(now->size(), window.size()) << id.toStdString();
    }
}

TEST_F(ShellTest, SwitchingFromInsideAButtonHandlerIsSafe) {
    returning_player();
    open_window("tutorial");
    QPointer<Screen> tutorial = current<Screen>();
    KitButton* back = testing::find_button<KitButton>(tutorial, "←");
    ASSERT_NE(back, nullptr);
    tap(back);
    settle();
    EXPECT_EQ(current_id(), "main_menu");
    EXPECT_TRUE(tutorial.isNull());
    EXPECT_NE(current<MainMenu>(), nullptr);
}

TEST_F(ShellTest, UnknownIdKeepsTheShownScreen) {
    returning_player();
    AppWindow& window = open_window();
    Screen* menu = window.router().current();
    window.router().go("no_such_screen");
    settle();
    EXPECT_EQ(window.router().current(), menu);
    EXPECT_EQ(current_id(), "main_menu");
}

TEST_F(ShellTest, ScaleHookSetsTheContentScaleAndRebuildsTheScreen) {
    returning_player();
    AppWindow& window = open_window("main_menu", {540, 960});
    EXPECT_DOUBLE_EQ(UiTheme::content_scale(), 0.75);
    QPointer<Screen> before = window.router().current();

    services().game.ui_scale = 1.2;
    services().game.apply_ui_scale();
    settle();
    EXPECT_DOUBLE_EQ(UiTheme::content_scale(), 540.0 / 720.0 * 1.2);
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(current_id(), "main_menu");

    // The same scale again changes nothing and builds nothing.
    before = window.router().current();
    services().game.apply_ui_scale();
    settle();
    EXPECT_FALSE(before.isNull());
}

TEST_F(ShellTest, ResizeRebuildsOnceTheWidthSettles) {
    returning_player();
    AppWindow& window = open_window("tutorial", {720, 1280});
    QPointer<Screen> before = window.router().current();

    // A taller window only relayouts.
    window.resize(720, 1400);
    QTest::qWait(AppWindow::RESIZE_DEBOUNCE_MS * 3);
    settle();
    EXPECT_FALSE(before.isNull());

    // A drag through several widths builds the screen once, at the final width.
    QSignalSpy switched(&window.router(), &Router::screen_changed);
    window.resize(640, 1400);
    window.resize(600, 1400);
    window.resize(540, 1400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return switched.count() > 0; }, 2000));
    settle();
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(current_id(), "tutorial");
    EXPECT_DOUBLE_EQ(UiTheme::content_scale(), 540.0 / 720.0);
}

TEST(ShellGeometry, WindowIsPortraitAndFitsTheScreen) {
    struct Case {
        QSize available;
        QSize expected;
    };
    const Case cases[] = {
        {{1920, 1080}, {546, 972}},  // landscape desktop: 90 % of the height
        {{400, 1000}, {360, 640}},   // narrow screen: the width is the limit
    };
    for (const Case& c : cases) {
        const QSize size = AppWindow::fitted_size(c.available);
        EXPECT_EQ(size, c.expected) << c.available.width() << "x" << c.available.height();
        EXPECT_LE(size.width(), c.available.width());
        EXPECT_LE(size.height(), c.available.height());
    }
}

// The 720 x 1280 canvas fitted into the window: a portrait window follows its width, a landscape
// one its height, so nothing is scaled past the window's height.
TEST(ShellGeometry, ContentScaleFitsTheCanvasIntoTheWindow) {
    struct Case {
        QSize window;
        double ui_scale;
        double expected;
    };
    const Case cases[] = {
        {{720, 1280}, 1.0, 1.0},      {{540, 960}, 1.0, 0.75},        {{720, 1600}, 1.0, 1.0},  // taller: the width
        {{1280, 720}, 1.0, 0.5625},   {{1920, 1080}, 1.0, 0.84375},   {{720, 1000}, 1.0, 1000.0 / 1280},
        {{1280, 720}, 1.5, 0.84375},  {{0, 0}, 1.0, 1.0 / 1280},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AppWindow::content_scale_for(c.window, c.ui_scale), c.expected)
            << c.window.width() << "x" << c.window.height() << " at " << c.ui_scale;
}

// A screen that counts the frames it is given.
class CountingScreen : public Screen {
public:
    // It animates, so it asks for every frame.
    CountingScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) { ctx.frames.request(this, 0.0); }
    void frame(double elapsed) override {
        ++frames;
        last_elapsed = elapsed;
    }
    int frames = 0;
    double last_elapsed = -1.0;
};

TEST_F(ShellTest, FrameLoopRunsTheClockThenTheShownScreen) {
    returning_player();
    AppWindow& window = open_window();
    CountingScreen* counting = nullptr;
    window.router().register_screen("stats", [&](AppContext& ctx, QWidget* parent) -> Screen* {
        counting = new CountingScreen(ctx, parent);
        return counting;
    });
    services().game.new_game();
    const double clock_before = services().game.time_accumulator();
    window.router().go("stats");
    ASSERT_NE(counting, nullptr);

    // The frame loop's timer is what is under test here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counting->frames >= 3; }, 3000));
    EXPECT_GT(counting->last_elapsed, 0.0);
    EXPECT_LT(counting->last_elapsed, 1.0);
    EXPECT_GT(services().game.time_accumulator(), clock_before);
    EXPECT_GT(window.frames().ms_since_start(), 0);
}

TEST(QtAudioVoiceTest, WithoutTheModuleOrASoundServerItSettlesSilentAndDropsCues) {
    // Neither a missing audio module nor a server nobody runs may hang or fail the game.
    qputenv("PULSE_SERVER", "unix:/nonexistent/bodro-no-sound-server");
    std::vector<const char*> modules = {"/nonexistent/bodropolis-audio.so"};
#ifdef BODRO_TEST_AUDIO_MODULE
    modules.push_back(BODRO_TEST_AUDIO_MODULE);
#endif
    for (const char* module : modules) {
        SCOPED_TRACE(module);
        qputenv("BODRO_AUDIO_MODULE", module);
        QtAudioVoice voice;
        const QByteArray click = SoundManager::synthesise(880.0, 0.05, 0.5);
        voice.play(click);  // before the output was due: opens it now
        EXPECT_TRUE(QTest::qWaitFor([&] { return voice.settled(); }, 5000));
        EXPECT_FALSE(voice.available());
        voice.play(click);
        voice.play({});
    }
}

// A screen fades in over the window's own background: the palette's, never the system's light
// grey, and it follows a change of palette.
TEST_F(ShellTest, TheWindowBeneathTheScreensHasThePalettesBackground) {
    returning_player();
    AppWindow& window = open_window("stats");
    for (const bool dark : {true, false, true}) {
        services().game.dark_theme = dark;
        window.router().go("tutorial");
        settle();
        EXPECT_EQ(window.palette().color(QPalette::Window), dark ? UiTheme::DARK.bg : UiTheme::LIGHT.bg) << dark;
    }
}

}  // namespace
}  // namespace bodro
