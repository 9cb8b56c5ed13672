// The map camera's mathematics and its gesture recogniser, without widgets.
#include <cmath>

#include <gtest/gtest.h>

#include "ui/map/map_camera.h"

namespace bodro {
namespace {

constexpr double W = 720.0;
constexpr double H = 1000.0;

void expect_near(QPointF actual, QPointF expected, double eps = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), eps);
    EXPECT_NEAR(actual.y(), expected.y(), eps);
}

// A camera on a 720 x 1000 map area, already fitted.
MapCamera fitted_camera(double scale = 1.0) {
    MapCamera cam(scale);
    cam.resized(QSizeF(W * scale, H * scale));
    return cam;
}

TEST(MapCameraTransforms, ScreenAndWorldAreInverseAroundTheCentre) {
    MapCamera cam;
    cam.resized(QSizeF(W, H));
    cam.set_state(QPointF(1000, 2000), 0.5);
    expect_near(cam.screen_to_world(QPointF(360, 500)), QPointF(1000, 2000));
    expect_near(cam.screen_to_world(QPointF(0, 0)), QPointF(1000 - 720, 2000 - 1000));
    expect_near(cam.world_to_screen(QPointF(1100, 1900)), QPointF(410, 450));
    expect_near(cam.world_origin_on_screen(), QPointF(360 - 500, 500 - 1000));
    const QPointF p(123.25, 877.5);
    expect_near(cam.world_to_screen(cam.screen_to_world(p)), p);
}

TEST(MapCameraFit, FirstWideLayoutFitsAndLaterResizesKeepTheCamera) {
    MapCamera cam;
    cam.resized(QSizeF(8, 400));  // not laid out yet
    EXPECT_FALSE(cam.fitted());
    EXPECT_DOUBLE_EQ(cam.zoom(), 0.5);

    cam.resized(QSizeF(W, H));
    EXPECT_TRUE(cam.fitted());
    // The world just covers the view: the height decides for a 720 x 1000 area.
    EXPECT_DOUBLE_EQ(cam.zoom(), H / 6324.0);
    expect_near(cam.position(), QPointF(2400, 3162));

    cam.set_state(QPointF(1000, 1000), 1.0);
    cam.resized(QSizeF(600, 900));
    EXPECT_DOUBLE_EQ(cam.zoom(), 1.0);
    expect_near(cam.position(), QPointF(1000, 1000));
}

TEST(MapCameraFit, HomeOnANarrowAreaDoesNothing) {
    MapCamera cam;
    cam.resized(QSizeF(9.5, 500));
    cam.set_state(QPointF(100, 200), 2.0);
    cam.fit();
    EXPECT_DOUBLE_EQ(cam.zoom(), 2.0);
    expect_near(cam.position(), QPointF(100, 200));
}

TEST(MapCameraFit, HomeAfterZoomingAndPanningShowsTheWholeCity) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(100, 100), 4.0);
    cam.pan_by(QPointF(-300, 120));
    cam.fit();
    EXPECT_DOUBLE_EQ(cam.zoom(), cam.min_zoom());
    expect_near(cam.position(), QPointF(2400, 3162));
}

TEST(MapCameraClamp, PanningStopsWhereTheWorldsEdgeMeetsTheViewsSide) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(W / 2, H / 2), 3.0);
    // Drag the picture far to the right and down: the world's top-left corner stops at the view's.
    cam.pan_by(QPointF(50000, 50000));
    expect_near(cam.world_to_screen(QPointF(0, 0)), QPointF(0, 0));
    cam.pan_by(QPointF(-50000, -50000));
    expect_near(cam.world_to_screen(QPointF(4800, 6324)), QPointF(W, H));
}

TEST(MapCameraClamp, AViewWiderThanTheWorldKeepsItsCentreOnTheLowerBound) {
    MapCamera cam;
    cam.resized(QSizeF(W, H));
    cam.set_state(QPointF(100, 100), 0.1);  // below the minimum: the world is smaller than the view
    cam.clamp();
    EXPECT_DOUBLE_EQ(cam.position().x(), W / 0.2);
    EXPECT_DOUBLE_EQ(cam.position().y(), H / 0.2);
}

TEST(MapCameraZoom, ZoomKeepsTheWorldPointUnderThePointer) {
    struct Case {
        QPointF at;
        double factor;
    };
    const Case cases[] = {{{360, 500}, 1.2}, {{200, 300}, 1.2}, {{500, 800}, 1 / 1.2}, {{420, 610}, 2.5}};
    for (const Case& c : cases) {
        MapCamera cam = fitted_camera();
        cam.zoom_at(QPointF(W / 2, H / 2), 4.0);  // room to move in every direction
        const QPointF before = cam.screen_to_world(c.at);
        const double z = cam.zoom();
        cam.zoom_at(c.at, c.factor);
        EXPECT_NEAR(cam.zoom(), z * c.factor, 1e-12);
        expect_near(cam.screen_to_world(c.at), before);
    }
}

TEST(MapCameraZoom, TheEdgeMayPushTheCameraBackFromThePointer) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(W / 2, H / 2), 4.0);
    cam.pan_by(QPointF(50000, 50000));  // the world's top-left corner on the view's
    const QPointF p(700, 900);
    const QPointF w = cam.screen_to_world(p);
    cam.zoom_at(p, 1 / 1.2);
    // Keeping w under p would pull the world's corner into the view: the clamp wins.
    expect_near(cam.world_to_screen(QPointF(0, 0)), QPointF(0, 0));
    const QPointF now = cam.screen_to_world(p);
    EXPECT_GT(std::hypot(now.x() - w.x(), now.y() - w.y()), 1.0);
}

TEST(MapCameraZoom, ButtonsStopAtTheLimits) {
    MapCamera cam = fitted_camera();
    cam.set_state(QPointF(2400, 3162), 2.9);
    cam.zoom_in();
    EXPECT_DOUBLE_EQ(cam.zoom(), 3.0);

    cam.fit();
    const QPointF pos = cam.position();
    const double z = cam.zoom();
    cam.zoom_out();
    EXPECT_DOUBLE_EQ(cam.zoom(), z);
    expect_near(cam.position(), pos);
}

TEST(MapCameraZoom, WheelNotchesZoomByOnePointTwoAboutThePointer) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(W / 2, H / 2), 3.0);
    const double z = cam.zoom();
    const QPointF p(250, 400);
    const QPointF w = cam.screen_to_world(p);
    cam.wheel(p, 1.0);
    EXPECT_NEAR(cam.zoom(), z * 1.2, 1e-12);
    expect_near(cam.screen_to_world(p), w);
    cam.wheel(p, -1.0);
    EXPECT_NEAR(cam.zoom(), z, 1e-12);
}

TEST(MapCameraScaleBar, WorkedValues) {
    struct Case {
        double zoom;
        double metres;
        double length;
        const char* label;
    };
    const Case cases[] = {
        {3.0, 100, 120, "100 м"},  {1.0, 200, 80, "200 м"},   {0.25, 1000, 100, "1.0 км"},
        {0.1, 2000, 80, "2.0 км"}, {0.05, 5000, 100, "5.0 км"},
        {5.0, 100, 200, "100 м"},    // 100 m is shown even when longer than 170 px
        {0.005, 5000, 24, "5.0 км"},  // never shorter than 24 px
        {1.7, 200, 136, "200 м"},    // 500 m would be 340 px
    };
    for (const Case& c : cases) {
        const ScaleBarChoice s = MapCamera::scale_bar_for(c.zoom);
        EXPECT_DOUBLE_EQ(s.metres, c.metres) << c.zoom;
        EXPECT_NEAR(s.length_px, c.length, 1e-9) << c.zoom;
        EXPECT_EQ(s.label, QString::fromUtf8(c.label)) << c.zoom;
    }
}

// --- gestures ---

enum class Input { Finger, Mouse };

struct Pointer {
    MapCamera& cam;
    Input input;
    void down(QPointF p) { input == Input::Finger ? cam.finger_down(0, p) : cam.mouse_down(p); }
    void move(QPointF p) { input == Input::Finger ? cam.finger_moved(0, p) : cam.mouse_moved(p); }
    std::optional<QPointF> up(QPointF p) { return input == Input::Finger ? cam.finger_up(0, p) : cam.mouse_up(p); }
};

TEST(MapCameraGestures, TapThresholdForFingerAndMouse) {
    struct Case {
        Input input;
        QPointF total;  // summed over two moves
        bool tap;
    };
    const Case cases[] = {
        {Input::Finger, {14, 0}, true},    {Input::Finger, {14.5, 0}, false},
        {Input::Mouse, {0, -14}, true},    {Input::Mouse, {-14.5, 0}, false},
        {Input::Finger, {8.4, 11.2}, true},  // length 14 exactly, not straight
    };
    for (const Case& c : cases) {
        MapCamera cam = fitted_camera();
        cam.zoom_at(QPointF(W / 2, H / 2), 4.0);
        const QPointF start_cam = cam.position();
        Pointer ptr{cam, c.input};
        const QPointF start(300, 400);
        ptr.down(start);
        ptr.move(start + c.total / 2);
        ptr.move(start + c.total);
        const std::optional<QPointF> tap = ptr.up(start + c.total);
        EXPECT_EQ(tap.has_value(), c.tap) << c.total.x() << "," << c.total.y();
        if (c.tap) {
            expect_near(*tap, start + c.total);
            expect_near(cam.position(), start_cam);  // a tap never moves the map
        } else {
            // The picture caught up with the whole motion at once.
            expect_near(cam.position(), start_cam - c.total / cam.zoom());
        }
    }
}

TEST(MapCameraGestures, AfterTheThresholdThePictureFollowsEachMove) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(W / 2, H / 2), 4.0);
    const QPointF start_cam = cam.position();
    cam.finger_down(3, QPointF(100, 100));
    cam.finger_moved(3, QPointF(120, 100));  // passes the threshold: pans 20
    EXPECT_TRUE(cam.dragging());
    cam.finger_moved(3, QPointF(123, 95));  // then 1:1
    expect_near(cam.position(), start_cam - QPointF(23, -5) / cam.zoom());
    cam.finger_moved(99, QPointF(0, 0));  // an unknown finger is ignored
    expect_near(cam.position(), start_cam - QPointF(23, -5) / cam.zoom());
}

TEST(MapCameraGestures, ASecondFingerSwitchesToPinchingAtOnce) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(W / 2, H / 2), 2.0);
    cam.finger_down(1, QPointF(300, 500));
    cam.finger_moved(1, QPointF(330, 500));  // a one-finger drag is under way
    ASSERT_TRUE(cam.dragging());

    cam.finger_down(2, QPointF(430, 500));  // 100 px apart
    const double z = cam.zoom();
    cam.finger_moved(2, QPointF(530, 500));  // now 200 px apart
    EXPECT_NEAR(cam.zoom(), 2 * z, 1e-12);
    cam.finger_moved(1, QPointF(280, 500));  // 250 px apart: each step zooms by its own change
    EXPECT_NEAR(cam.zoom(), 2.5 * z, 1e-12);
    EXPECT_FALSE(cam.finger_up(2, QPointF(530, 500)).has_value());
}

TEST(MapCameraGestures, PinchStepZoomsAboutTheFingersMidpoint) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(W / 2, H / 2), 2.0);
    cam.finger_down(1, QPointF(300, 500));
    cam.finger_down(2, QPointF(400, 500));
    // The step's midpoint, after the move, stays over the same world point.
    const QPointF mid(375, 500);
    const QPointF w = cam.screen_to_world(mid);
    cam.finger_moved(2, QPointF(450, 500));
    expect_near(cam.screen_to_world(mid), w);
}

TEST(MapCameraGestures, LiftingFingersAfterAPinchIsNeverATap) {
    // Lift order: the second finger first, then the first; and the other way round.
    for (const bool second_first : {true, false}) {
        MapCamera cam = fitted_camera();
        cam.finger_down(1, QPointF(300, 500));
        cam.finger_down(2, QPointF(400, 500));
        const int a = second_first ? 2 : 1;
        const int b = second_first ? 1 : 2;
        EXPECT_FALSE(cam.finger_up(a, QPointF(350, 500)).has_value());
        // The remaining finger never moved, yet the gesture was a pinch: no tap.
        EXPECT_FALSE(cam.finger_up(b, QPointF(350, 500)).has_value());
        EXPECT_FALSE(cam.touch_active());

        // The next one-finger press is a fresh gesture and taps again.
        cam.finger_down(5, QPointF(100, 100));
        EXPECT_TRUE(cam.finger_up(5, QPointF(100, 100)).has_value());
    }
}

TEST(MapCameraGestures, AFingerLiftedFromThreeLeavesAPinchWithoutAJump) {
    MapCamera cam = fitted_camera();
    cam.zoom_at(QPointF(W / 2, H / 2), 2.0);
    cam.finger_down(1, QPointF(100, 500));
    cam.finger_down(2, QPointF(200, 500));
    cam.finger_down(3, QPointF(600, 500));
    const double z = cam.zoom();
    cam.finger_up(1, QPointF(100, 500));  // fingers 2 and 3 now pinch, 400 px apart
    cam.finger_moved(3, QPointF(600, 500.0001));
    EXPECT_NEAR(cam.zoom(), z, 1e-6);
}

TEST(MapCameraGestures, CancelledTouchForgetsEverything) {
    MapCamera cam = fitted_camera();
    cam.finger_down(1, QPointF(100, 100));
    cam.touch_cancelled();
    EXPECT_FALSE(cam.touch_active());
    EXPECT_FALSE(cam.finger_up(1, QPointF(100, 100)).has_value());
}

TEST(MapCameraScale, PixelConstantsFollowTheContentScale) {
    MapCamera cam = fitted_camera(2.0);
    EXPECT_DOUBLE_EQ(cam.max_zoom(), 6.0);
    EXPECT_DOUBLE_EQ(cam.zoom(), 2.0 * H / 6324.0);
    EXPECT_DOUBLE_EQ(cam.logical_zoom(), H / 6324.0);

    // 20 device px is 10 logical px: still a tap.
    cam.mouse_down(QPointF(100, 100));
    cam.mouse_moved(QPointF(120, 100));
    EXPECT_TRUE(cam.mouse_up(QPointF(120, 100)).has_value());
    cam.mouse_down(QPointF(100, 100));
    cam.mouse_moved(QPointF(128.5, 100));
    EXPECT_FALSE(cam.mouse_up(QPointF(128.5, 100)).has_value());

    // The same logical zoom shows the same distance at twice the length.
    const ScaleBarChoice one = MapCamera::scale_bar_for(1.0, 1.0);
    const ScaleBarChoice two = MapCamera::scale_bar_for(2.0, 2.0);
    EXPECT_EQ(two.label, one.label);
    EXPECT_DOUBLE_EQ(two.length_px, 2 * one.length_px);
}

}  // namespace
}  // namespace bodro
