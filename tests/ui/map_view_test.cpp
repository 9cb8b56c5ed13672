// The map area widget: zoom buttons, scale bar, and real mouse, wheel and touch input.
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "support/map_test_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/map_view.h"

namespace bodro {
namespace {

// Sends input to a 720 × 1000 map view, opened afresh in SetUp for each test, and reads the
// outcome back from the camera, the tapped signal and the scale bar. Clicks, drags, wheel turns
// and touches all end in one camera, so the tests compare its zoom and position before and after.
// The touch tests build on the same set-up and mouse helper, which lets them mix finger events
// with the mouse events a platform derives from them. Expected distances are in world units:
// screen pixels divided by the current zoom.
class MapViewTest : public test::MapGameTest {
protected:
    void SetUp() override {
        MapGameTest::SetUp();
        open_view({720, 1000});
    }

    MapCamera& cam() { return view_->camera(); }

    // A mouse event as the platform would send it, optionally synthesised from touch.
    void send_mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::MouseEventSource source = Qt::MouseEventNotSynthesized) {
        QMouseEvent e(type, pos, pos, view_->mapToGlobal(pos), button, buttons, Qt::NoModifier, source);
        QApplication::sendEvent(view_.get(), &e);
    }

};

TEST_F(MapViewTest, OpensFittedWithTheScaleBarForThatZoom) {
    EXPECT_TRUE(cam().fitted());
    // Fitting takes the larger of the two ratios so that the world fills the view: 720 / 4800 =
    // 0.15 would leave the height short, 1000 / 6324 = 0.158 covers both directions.
    EXPECT_DOUBLE_EQ(view_->zoom(), 1000.0 / 6324.0);
    // 0.158 px per unit = 0.063 px per metre: 2 km is the longest bar up to 170 px.
    EXPECT_EQ(view_->scale_bar_text(), QStringLiteral("2.0 км"));
    EXPECT_EQ(view_->scale_bar_line_length(), 127);  // 126.5 px
    // The overlay was given the same camera.
    EXPECT_DOUBLE_EQ(view_->overlay().zoom(), view_->zoom());
    EXPECT_EQ(view_->overlay().view_size(), QSizeF(720, 1000));
}

TEST_F(MapViewTest, ChildrenSitInTheirCorners) {
    // The buttons form a column of 52 px squares with 6 px gaps, so their tops are at 10, 68 and
    // 126.
    EXPECT_EQ(view_->zoom_in_button()->geometry().topLeft(), QPoint(720 - 64, 10));
    EXPECT_EQ(view_->zoom_out_button()->geometry().top(), 10 + 52 + 6);
    EXPECT_EQ(view_->home_button()->geometry().top(), 10 + 2 * (52 + 6));
    EXPECT_EQ(view_->zoom_in_button()->text(), QStringLiteral("＋"));
    EXPECT_EQ(view_->zoom_out_button()->text(), QStringLiteral("－"));
    EXPECT_EQ(view_->home_button()->text(), QStringLiteral("⌂"));
    const QRect bar = view_->scale_bar()->geometry();
    EXPECT_EQ(bar.left(), 10);
    EXPECT_EQ(bar.top(), 1000 - 48);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1 for a 10 px margin.
    EXPECT_EQ(bar.bottom() + 1, 1000 - 10);
    // The scale bar lets a tap through to the map.
    EXPECT_TRUE(view_->scale_bar()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(MapViewTest, ZoomButtonsZoomAboutTheCentreAndHomeFits) {
    const double fit_zoom = view_->zoom();
    // The world point under the middle of the view, (360, 500), must still be there after the
    // zoom.
    const QPointF centre_world = cam().screen_to_world(QPointF(360, 500));
    QTest::mouseClick(view_->zoom_in_button(), Qt::LeftButton);
    EXPECT_NEAR(view_->zoom(), fit_zoom * 1.2, 1e-12);
    EXPECT_NEAR(cam().screen_to_world(QPointF(360, 500)).x(), centre_world.x(), 1e-9);

    QTest::mouseClick(view_->zoom_out_button(), Qt::LeftButton);
    // One click undoes the 1.2 step. The second would go below the fitted zoom, which is the lower
    // limit, so it must change nothing.
    QTest::mouseClick(view_->zoom_out_button(), Qt::LeftButton);  // already at the minimum
    EXPECT_NEAR(view_->zoom(), fit_zoom, 1e-12);

    cam().zoom_at(QPointF(100, 100), 5.0);
    cam().pan_by(QPointF(200, -50));
    // Shows that the bar has really left its fitted text, otherwise the check after the home
    // button would prove nothing.
    EXPECT_NE(view_->scale_bar_text(), QStringLiteral("2.0 км"));
    QTest::mouseClick(view_->home_button(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view_->zoom(), fit_zoom);
    EXPECT_EQ(view_->scale_bar_text(), QStringLiteral("2.0 км"));
}

TEST_F(MapViewTest, MouseClickTapsAndMouseDragPans) {
    QSignalSpy taps(view_.get(), &MapView::tapped);
    QTest::mouseClick(view_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.at(0).at(0).toPointF(), QPointF(200, 300));

    // When fitted, the world is exactly as tall as the view and leaves no room to pan vertically,
    // so the drag needs a closer zoom first.
    cam().zoom_at(QPointF(360, 500), 4.0);
    const QPointF start = cam().position();
    send_mouse(QEvent::MouseButtonPress, QPointF(300, 300), Qt::LeftButton, Qt::LeftButton);
    send_mouse(QEvent::MouseMove, QPointF(330, 300), Qt::NoButton, Qt::LeftButton);
    send_mouse(QEvent::MouseMove, QPointF(330, 340), Qt::NoButton, Qt::LeftButton);
    send_mouse(QEvent::MouseButtonRelease, QPointF(330, 340), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(taps.count(), 1);  // a drag is not a tap
    // The map follows the pointer, so the camera moves the opposite way: 30 px right and 40 px
    // down in total lower its position by 30 / zoom and 40 / zoom.
    EXPECT_NEAR(cam().position().x(), start.x() - 30 / view_->zoom(), 1e-9);
    EXPECT_NEAR(cam().position().y(), start.y() - 40 / view_->zoom(), 1e-9);

    // Other buttons neither tap nor drag.
    QTest::mouseClick(view_.get(), Qt::RightButton, Qt::NoModifier, QPoint(200, 300));
    EXPECT_EQ(taps.count(), 1);
}

TEST_F(MapViewTest, WheelZoomsAboutThePointer) {
    const double z = view_->zoom();
    const QPointF at(250, 420);
    const QPointF w = cam().screen_to_world(at);
    // An angle delta of 120 is one notch of an ordinary wheel; the pixel delta is left empty. One
    // notch must equal one click of the zoom button, a factor of 1.2.
    QWheelEvent up(at, view_->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_.get(), &up);
    EXPECT_NEAR(view_->zoom(), z * 1.2, 1e-12);
    EXPECT_NEAR(cam().screen_to_world(at).x(), w.x(), 1e-9);
    EXPECT_NEAR(cam().screen_to_world(at).y(), w.y(), 1e-9);
}

class MapViewTouchTest : public MapViewTest {
protected:
    QPointingDevice* device() {
        // Created on first use and then shared by the tests in this process, so the touch device
        // is registered with Qt only once.
        static QPointingDevice* dev = QTest::createTouchDevice();
        return dev;
    }
};

TEST_F(MapViewTouchTest, OneFingerTapsOnceAndDragsPan) {
    QSignalSpy taps(view_.get(), &MapView::tapped);
    // Each touchEvent statement sends its event when the temporary sequence object is destroyed at
    // the semicolon, so press and release arrive as two separate events.
    QTest::touchEvent(view_.get(), device()).press(0, QPoint(200, 300));
    QTest::touchEvent(view_.get(), device()).release(0, QPoint(200, 300));
    QApplication::processEvents();
    ASSERT_EQ(taps.count(), 1);  // the touch, and no second tap from a mouse made of it
    EXPECT_EQ(taps.at(0).at(0).toPointF(), QPointF(200, 300));

    cam().zoom_at(QPointF(360, 500), 4.0);
    const QPointF start = cam().position();
    QTest::touchEvent(view_.get(), device()).press(0, QPoint(300, 300));
    QTest::touchEvent(view_.get(), device()).move(0, QPoint(320, 300));
    QTest::touchEvent(view_.get(), device()).move(0, QPoint(320, 325));
    QTest::touchEvent(view_.get(), device()).release(0, QPoint(320, 325));
    QApplication::processEvents();
    EXPECT_EQ(taps.count(), 1);
    EXPECT_NEAR(cam().position().x(), start.x() - 20 / view_->zoom(), 1e-6);
    EXPECT_NEAR(cam().position().y(), start.y() - 25 / view_->zoom(), 1e-6);
}

// Platforms may send mouse events for a touch as well. If the view obeyed both, the 30 px drag
// would move the camera by 60 / zoom. Both synthesised sources, the system's and Qt's, are
// interleaved with the touch to cover this.
TEST_F(MapViewTouchTest, MouseMadeFromTheTouchDoesNotPanAgain) {
    cam().zoom_at(QPointF(360, 500), 4.0);
    const QPointF start = cam().position();
    QTest::touchEvent(view_.get(), device()).press(0, QPoint(300, 300));
    send_mouse(QEvent::MouseButtonPress, QPointF(300, 300), Qt::LeftButton, Qt::LeftButton,
               Qt::MouseEventSynthesizedBySystem);
    QTest::touchEvent(view_.get(), device()).move(0, QPoint(330, 300));
    send_mouse(QEvent::MouseMove, QPointF(330, 300), Qt::NoButton, Qt::LeftButton, Qt::MouseEventSynthesizedByQt);
    send_mouse(QEvent::MouseButtonRelease, QPointF(330, 300), Qt::LeftButton, Qt::NoButton,
               Qt::MouseEventSynthesizedBySystem);
    QTest::touchEvent(view_.get(), device()).release(0, QPoint(330, 300));
    QApplication::processEvents();
    EXPECT_NEAR(cam().position().x(), start.x() - 30 / view_->zoom(), 1e-6);
    // Would be true if the synthesised press got through while its release was filtered out,
    // leaving a drag stuck to the pointer.
    EXPECT_FALSE(cam().mouse_held());
}

TEST_F(MapViewTouchTest, PinchZoomsAndEndsWithoutATap) {
    QSignalSpy taps(view_.get(), &MapView::tapped);
    const double z = view_->zoom();
    QTest::touchEvent(view_.get(), device()).press(0, QPoint(300, 500));
    // A touch event lists the state of every finger on the screen, so the resting one is passed as
    // stationary.
    QTest::touchEvent(view_.get(), device()).stationary(0).press(1, QPoint(400, 500));
    QTest::touchEvent(view_.get(), device()).stationary(0).move(1, QPoint(500, 500));
    // The fingers go from 100 px apart to 200 px, so the zoom doubles.
    EXPECT_NEAR(view_->zoom(), 2 * z, 1e-9);
    QTest::touchEvent(view_.get(), device()).stationary(0).release(1, QPoint(500, 500));
    // The first finger lifts exactly where it was pressed, which alone would count as a tap;
    // having been part of a pinch must rule that out.
    QTest::touchEvent(view_.get(), device()).release(0, QPoint(300, 500));
    QApplication::processEvents();
    EXPECT_EQ(taps.count(), 0);
}

TEST_F(MapViewTouchTest, AFingerOnAZoomButtonPressesTheButton) {
    QSignalSpy taps(view_.get(), &MapView::tapped);
    const double z = view_->zoom();
    // The button's geometry is in its parent's coordinates, which are the view's, so its centre
    // can be used directly as a touch position on the view.
    const QPoint on_plus = view_->zoom_in_button()->geometry().center();
    QTest::touchEvent(view_.get(), device()).press(0, on_plus);
    QTest::touchEvent(view_.get(), device()).release(0, on_plus);
    QApplication::processEvents();
    // A single factor of 1.2 shows that the button was pressed once; a touch and a derived mouse
    // click both counting would give 1.44.
    EXPECT_NEAR(view_->zoom(), z * 1.2, 1e-12);
    EXPECT_EQ(taps.count(), 0);
}

}  // namespace
}  // namespace bodro
