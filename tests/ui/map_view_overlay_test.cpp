// The points overlay (what it draws, where, in which colours) and the city picture's drawing.
#include <cmath>
#include <memory>
#include <optional>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/city.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "support/map_test_fixture.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_visuals.h"
#include "ui/map/points_overlay.h"

namespace bodro {
namespace {

// The view size handed to the overlay. A camera's world point lands at its middle, (360, 500), and
// the drawing tests below use that pair as plain numbers, so a change here must reach them too.
constexpr double W = 720.0;
constexpr double H = 1000.0;

class OverlayTest : public test::MapGameTest {
protected:
    // The base set-up comes first, since the overlay is built on services_. Being a member of this
    // derived fixture, overlay_ is also destroyed before the base's own members.
    void SetUp() override {
        MapGameTest::SetUp();
        overlay_ = std::make_unique<PointsOverlay>(services_->game, services_->economy);
    }

    // map_pos is a fraction of the world's width and height, so it is scaled by the world's size
    // before it can be compared with a camera position.
    static QPointF world_of(const LocationPtr& loc) {
        return QPointF(loc->data->map_pos.x * CityConfig::WORLD_WIDTH, loc->data->map_pos.y * CityConfig::WORLD_HEIGHT);
    }

    // Points the camera so that `loc` lands on screen x exactly (as the overlay computes it).
    void put_at_screen_x(const LocationPtr& loc, double x, double zoom = 1.0) {
        const QPointF w = world_of(loc);
        // Solves the transform (world - camera) * zoom + W / 2 for the camera. To bring the point
        // to x = -50 at zoom 1, the camera sits at w.x() + 410.
        double cx = w.x() - (x - W / 2) / zoom;
        // The division and the subtraction round, so the forward formula may miss x by a last
        // digit, enough to put a threshold case on the wrong side. The camera moves one
        // representable double at a time. A larger cx gives a smaller screen x, so a result above
        // x steps upwards. Sixty-four steps bound the search.
        for (int i = 0; i < 64 && (w.x() - cx) * zoom + W / 2 != x; ++i)
            cx = std::nextafter(cx, (w.x() - cx) * zoom + W / 2 > x ? 1e9 : -1e9);
        // Exact equality on purpose, with the very expression of the loop. A failed ASSERT leaves
        // this helper only: the camera then stays as it was and the calling test goes on.
        ASSERT_EQ((w.x() - cx) * zoom + W / 2, x);
        // The camera takes the point's own y, so the marker lies at half the height and only x
        // decides whether it is in view.
        overlay_->set_camera(QPointF(cx, w.y()), zoom, QSizeF(W, H));
    }

    // A copy: markers() returns a fresh list each time, so a pointer into it would outlive it.
    std::optional<OverlayMarker> marker_of(const std::vector<OverlayMarker>& list, const std::string& id) {
        for (const OverlayMarker& m : list)
            if (m.location_id == id) return m;
        // No marker is a proper answer: the fifty-pixel test reads it as "skipped". Tests that go
        // on to use the marker need it to be there.
        return std::nullopt;
    }

    // The tests take machines_in("p0").front(), so this point must own a machine from the start.
    LocationPtr p0() { return game().location("p0"); }

    std::unique_ptr<PointsOverlay> overlay_;
};

TEST_F(OverlayTest, NothingIsDrawnBeforeTheFirstCamera) {
    EXPECT_TRUE(overlay_->markers().empty());
    QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    overlay_->paint(p);
    p.end();
    EXPECT_EQ(img.pixel(100, 100), QColor(Qt::white).rgb());
}

TEST_F(OverlayTest, MarkersSitAtTheCameraTransformInKeyOrder) {
    // At this zoom the world is about 759 px wide, 19.5 px over the view on each side. That is
    // inside the 50 px margin, so a point at the very edge still gets its marker and the counts
    // below can match.
    overlay_->set_camera(QPointF(2400, 3162), H / 6324.0, QSizeF(W, H));  // the whole city
    const std::vector<OverlayMarker> list = overlay_->markers();
    // Fatal, because the loop indexes both lists with one counter.
    ASSERT_EQ(list.size(), game().locations.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const LocationPtr& loc = game().locations[i];
        EXPECT_EQ(list[i].location_id, loc->data->id);
        const QPointF expected = (world_of(loc) - QPointF(2400, 3162)) * (H / 6324.0) + QPointF(W / 2, H / 2);
        EXPECT_NEAR(list[i].pos.x(), expected.x(), 1e-9);
        EXPECT_NEAR(list[i].pos.y(), expected.y(), 1e-9);
    }
}

TEST_F(OverlayTest, LabelsFromZeroPointFourOn) {
    struct Case {
        double zoom;
        bool labels;
    };
    for (const Case c : {Case{0.4, true}, Case{0.39, false}, Case{3.0, true}}) {
        put_at_screen_x(p0(), W / 2, c.zoom);
        const std::vector<OverlayMarker> list = overlay_->markers();
        // An empty list would let the loop below pass without checking a single label.
        ASSERT_FALSE(list.empty()) << c.zoom;
        for (const OverlayMarker& m : list) EXPECT_EQ(m.label.isEmpty(), !c.labels) << c.zoom << " " << m.location_id;
    }
}

TEST_F(OverlayTest, PointsMoreThanFiftyPixelsOutsideAreSkipped) {
    struct Case {
        double x;
        bool drawn;
    };
    // The margin includes its end on both sides: -50 and 770 are drawn, half a pixel further is
    // not. This is why the helper must hit x exactly.
    for (const Case c : {Case{-50.0, true}, Case{-50.5, false}, Case{W + 50.0, true}, Case{W + 50.5, false}}) {
        put_at_screen_x(p0(), c.x);
        EXPECT_EQ(marker_of(overlay_->markers(), "p0").has_value(), c.drawn) << c.x;
    }
}

TEST_F(OverlayTest, KindFollowsConditionThenStock) {
    struct Case {
        double condition;
        int stock;  // of every ingredient
        OverlayMarker::Kind kind;
    };
    const MachinePtr m = game().machines_in("p0").front();
    // 15 still counts as broken and 15.5 no longer does. With condition 0 and no stock both states
    // apply, and Broken wins, so condition has to be tested before stock.
    for (const Case c : {Case{15.0, 100, OverlayMarker::Kind::Broken}, Case{15.5, 100, OverlayMarker::Kind::Owned},
                         Case{0.0, 100, OverlayMarker::Kind::Broken}, Case{0.0, 0, OverlayMarker::Kind::Broken},
                         Case{80.0, 0, OverlayMarker::Kind::Empty}}) {
        m->condition = c.condition;
        m->stock.fill(c.stock);
        put_at_screen_x(p0(), W / 2);
        const std::optional<OverlayMarker> mk = marker_of(overlay_->markers(), "p0");
        ASSERT_TRUE(mk);
        EXPECT_EQ(mk->kind, c.kind) << c.condition << " " << c.stock;
    }
    // One ingredient short of a cup is enough to sell nothing.
    m->stock.fill(100);
    m->stock[0] = 0;
    put_at_screen_x(p0(), W / 2);
    EXPECT_EQ(marker_of(overlay_->markers(), "p0")->kind, OverlayMarker::Kind::Empty);
}

// A player who cannot tell red from green still tells the kinds apart: their markers differ in
// grey as well, by a mark of their own.
TEST_F(OverlayTest, BrokenAndEmptyMarkersDifferFromOwnedWithoutColour) {
    const MachinePtr m = game().machines_in("p0").front();
    const auto grey_marker = [&](double condition, int stock) {
        m->condition = condition;
        m->stock.fill(stock);
        put_at_screen_x(p0(), W / 2, 0.2);  // no label under the marker
        QImage img(static_cast<int>(W), static_cast<int>(H), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        overlay_->paint(p);
        p.end();
        const QPoint c = overlay_->markers().empty() ? QPoint() : marker_of(overlay_->markers(), "p0")->pos.toPoint();
        // The 48 px square leaves 4 px around a disc of radius 20. Turning it grey removes the
        // hue, so only brightness and shape can tell two markers apart.
        return img.copy(QRect(c - QPoint(24, 24), QSize(48, 48))).convertToFormat(QImage::Format_Grayscale8);
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        int n = 0;
        // Counts pixels more than 60 grey levels apart; a slight difference in brightness between
        // two fills adds nothing.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60;
        return n;
    };
    const QImage owned = grey_marker(80.0, 100);
    const QImage broken = grey_marker(5.0, 100);
    const QImage empty = grey_marker(80.0, 0);
    EXPECT_GT(differing(owned, broken), 30);
    EXPECT_GT(differing(owned, empty), 30);
    // Needed besides the two checks above: both markers could differ from the owned one and still
    // look alike.
    EXPECT_GT(differing(broken, empty), 30);
}

TEST_F(OverlayTest, OwnedLabelShowsTheDaysProfitWithItsSign) {
    const MachinePtr m = game().machines_in("p0").front();
    const auto estimate_at = [&](double price) {
        m->price = price;
        emit game().machines_changed();  // drops the economy's cached estimate
        return services_->economy.estimate_machine_profit(*m);
    };
    // The starter point at a good price makes money; giving the coffee away loses the rent.
    game().festival_active = true;
    double good_price = 0;
    // Tries 60, 70 and so on up to 500 and stops at the first price with a positive estimate.
    // good_price staying 0 means none was found.
    for (double price = 60; price <= 500 && good_price == 0; price += 10)
        if (estimate_at(price) > 0) good_price = price;
    ASSERT_GT(good_price, 0) << "fixture: no price makes the starter point pay";

    // One gain and one loss. estimate_at leaves its price on the machine, so the label is made for
    // the same price as the expected text.
    for (const double price : {good_price, 0.0}) {
        const double profit = estimate_at(price);
        put_at_screen_x(p0(), W / 2, 1.0);
        const std::optional<OverlayMarker> mk = marker_of(overlay_->markers(), "p0");
        ASSERT_TRUE(mk);
        // The cast drops the fraction towards zero: 12.7 gives "+12" and -12.7 gives "-12". The
        // sign is chosen from the unrounded profit, so -0.5 gives a plain "0" without a plus.
        const long long whole = static_cast<long long>(profit);
        const QString expected = profit < 0 ? QStringLiteral("%1 ₽/д").arg(whole) : QStringLiteral("+%1 ₽/д").arg(whole);
        EXPECT_EQ(mk->label, expected) << price;
        EXPECT_FALSE(mk->label.contains(QStringLiteral("+-"))) << price;
    }
}

TEST_F(OverlayTest, ASoldPointIsDrawnFreeWithItsPriceAfterRefresh) {
    int redraws = 0;
    overlay_->on_redraw = [&] { ++redraws; };
    put_at_screen_x(p0(), W / 2, 1.0);
    ASSERT_EQ(marker_of(overlay_->markers(), "p0")->kind, OverlayMarker::Kind::Owned);

    ASSERT_TRUE(services_->economy.sell_point("p0"));
    // Clears whatever placing the camera and selling have counted, so that the 1 below belongs to
    // refresh() alone.
    redraws = 0;
    overlay_->refresh();
    EXPECT_EQ(redraws, 1);
    const std::optional<OverlayMarker> mk = marker_of(overlay_->markers(), "p0");
    ASSERT_TRUE(mk);
    EXPECT_EQ(mk->kind, OverlayMarker::Kind::Free);
    // Whole thousands, cut and not rounded: a price of 15900 reads as 15.
    const long long thousands = static_cast<long long>(p0()->data->price / 1000.0);
    EXPECT_EQ(mk->label, QStringLiteral("%1к ₽").arg(thousands));
}

// --- pixels ---

QImage render_overlay(const PointsOverlay& overlay) {
    QImage img(static_cast<int>(W), static_cast<int>(H), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    overlay.paint(p);
    p.end();
    return img;
}

// Compares channel by channel and ignores alpha. The default of 3 suits flat fills; callers pass
// more where edges or scaling blend colours.
bool same_colour(QRgb a, const QColor& b, int tolerance = 3) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

TEST_F(OverlayTest, MarkersKeepTheirPixelSizeAtEveryZoom) {
    const MachinePtr m = game().machines_in("p0").front();
    // p1 becomes the free marker to look at; p0 stays owned.
    const LocationPtr free_loc = game().location("p1");
    // The free marker below depends on this: a point with a machine would be drawn in another
    // colour.
    ASSERT_TRUE(game().machines_in("p1").empty());
    m->stock.fill(100);
    for (const double zoom : {H / 6324.0, 1.0, 3.0}) {
        for (const bool broken : {false, true}) {
            m->condition = broken ? 10 : 80;
            put_at_screen_x(p0(), W / 2, zoom);
            const QImage img = render_overlay(*overlay_);
            // Takes the first marker for p0's, so p0 has to come first in the order of locations.
            const QPoint c = overlay_->markers().front().pos.toPoint();
            const QColor fill = broken ? PointsOverlay::broken_color() : PointsOverlay::owned_color();
            // The centre of a broken one carries its cross.
            if (!broken) EXPECT_TRUE(same_colour(img.pixel(c), fill)) << zoom;
            // The side probes lie level with the centre, clear of the label below the marker, and
            // 15 px out, clear of the cross.
            EXPECT_TRUE(same_colour(img.pixel(c + QPoint(15, 0)), fill)) << zoom;
            EXPECT_TRUE(same_colour(img.pixel(c + QPoint(-15, 0)), fill)) << zoom;
            // The white ring at 18.5, then the page beyond the 20-px disc.
            EXPECT_GT(qGreen(img.pixel(c + QPoint(18, 0))), 200) << zoom;
            EXPECT_EQ(img.pixel(c + QPoint(22, 0)), QColor(Qt::white).rgb()) << zoom;
        }
        // Centred directly on the point, the offset is zero at any zoom, so the marker falls on
        // (360, 500) without the helper's search.
        overlay_->set_camera(QPointF(world_of(free_loc)), zoom, QSizeF(W, H));
        const QImage img = render_overlay(*overlay_);
        const QPoint c(360, 500);
        // Translucent grey-brown over white, with the «＋» the hints speak of across its centre.
        EXPECT_LT(qRed(img.pixel(c + QPoint(14, 0))), 120) << zoom;
        const QColor ink = UiTheme::ink_on(PointsOverlay::free_color());
        for (const QPoint arm : {QPoint(0, 0), QPoint(6, 0), QPoint(0, -6)})
            EXPECT_TRUE(same_colour(img.pixel(c + arm), ink, 10)) << zoom << " at " << arm.x() << "," << arm.y();
        // Here a wide tolerance makes the check stricter: some channel must be more than 60 away
        // from the ink, which a filled square in place of the plus would fail.
        EXPECT_FALSE(same_colour(img.pixel(c + QPoint(6, 6)), ink, 60)) << "between the arms";
        EXPECT_EQ(img.pixel(c + QPoint(20, 0)), QColor(Qt::white).rgb()) << zoom;
    }
}

TEST_F(OverlayTest, LabelsAreDrawnBelowTheMarker) {
    const auto dark_pixels_below = [&](double zoom) {
        // The marker is at (360, 500), and the counted rows start 22 px below it, past the 20 px
        // disc, so its rim is not taken for text. The zero at 0.39 also needs no other marker in
        // that rectangle.
        overlay_->set_camera(world_of(p0()), zoom, QSizeF(W, H));
        const QImage img = render_overlay(*overlay_);
        int dark = 0;
        for (int y = 500 + 22; y < 500 + 40; ++y)
            for (int x = 360 - 40; x < 360 + 40; ++x)
                if (qGreen(img.pixel(x, y)) < 120) ++dark;
        return dark;
    };
    EXPECT_GT(dark_pixels_below(0.4), 20);
    EXPECT_EQ(dark_pixels_below(0.39), 0);
}

// --- the city picture ---

// Four flat quadrants of the world: red, green / blue, black.
QImage quadrant_picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    // Subtracting the half gives the odd pixel to the second part: 1581 rows split into 790 and
    // 791. The four rectangles must cover the image, whose memory starts uninitialised.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::black);
    return img;
}

TEST(CityVisualsTest, PictureIsStretchedOverTheWorldAndCroppedToTheView) {
    // A quarter of the 4800 x 6324 world in both directions, so one picture pixel covers 4 x 4
    // units.
    const CityVisuals pic(quadrant_picture(1200, 1581));
    ASSERT_EQ(pic.level_count(), 4);
    struct Case {
        QPointF cam;
        double zoom;
    };
    // Fitted, at the label zoom off-centre, and at the top zoom near the world's middle.
    const Case cases[] = {{{2400, 3162}, H / 6324.0}, {{1500, 2000}, 0.4}, {{2380, 3150}, 3.0}, {{2450, 3170}, 3.0}};
    for (const Case& c : cases) {
        for (const bool smooth : {false, true}) {
            QImage img(static_cast<int>(W), static_cast<int>(H), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            // Where the world's (0, 0) falls on the screen. For the fitted case that is about
            // (-19.5, 0), so the picture is cropped at the left and right.
            const QPointF origin = QPointF(W / 2, H / 2) - c.cam * c.zoom;
            pic.draw(p, origin, c.zoom, QRectF(0, 0, W, H), smooth);
            p.end();
            // Probe screen pixels well inside one quadrant of the world.
            for (int sy = 10; sy < H; sy += 97) {
                for (int sx = 10; sx < W; sx += 89) {
                    // The inverse of the drawing transform, taken at the pixel's centre, hence the
                    // added 0.5.
                    const QPointF w = (QPointF(sx + 0.5, sy + 0.5) - origin) / c.zoom;
                    // Measured in screen pixels, so the strip left out is equally wide at each
                    // zoom. Scaling may mix two quadrants' colours there.
                    const bool near_edge = std::abs(w.x() - 2400) * c.zoom < 3 || std::abs(w.y() - 3162) * c.zoom < 3;
                    if (near_edge || w.x() < 0 || w.y() < 0 || w.x() > 4800 || w.y() > 6324) continue;
                    const QColor expected = w.y() < 3162 ? (w.x() < 2400 ? Qt::red : Qt::green)
                                                         : (w.x() < 2400 ? Qt::blue : Qt::black);
                    EXPECT_TRUE(same_colour(img.pixel(sx, sy), expected, 8))
                        << "zoom " << c.zoom << " smooth " << smooth << " at " << sx << "," << sy;
                }
            }
        }
    }
}

TEST(CityVisualsTest, LevelFollowsTheZoomAndAnEmptyPictureDrawsNothing) {
    const CityVisuals pic(quadrant_picture(3000, 3953));
    // 3000 px over 4800 units: 0.625 px per unit at full size, halved per level.
    EXPECT_EQ(pic.level_for_zoom(3.0), 0);
    // The coarsest level that still has a picture pixel for each screen pixel is chosen. Level 1
    // has 0.3125 px per unit, too few for 0.5 but enough for 0.3. At 3.0 no level is enough and
    // the full size is used.
    EXPECT_EQ(pic.level_for_zoom(0.5), 0);
    EXPECT_EQ(pic.level_for_zoom(0.3), 1);
    EXPECT_EQ(pic.level_for_zoom(0.158), 1);  // level 2 has only 0.156
    EXPECT_EQ(pic.level_for_zoom(0.15), 2);
    // Level 3 has about 0.078 px per unit, nearly eight times what is needed, yet the answer goes
    // no further than 3.
    EXPECT_EQ(pic.level_for_zoom(0.01), 3);

    const CityVisuals none;
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The view covers the whole image, so the untouched centre pixel shows that a picture without
    // levels paints no background either.
    none.draw(p, QPointF(0, 0), 1.0, QRectF(0, 0, 50, 50), true);
    p.end();
    EXPECT_EQ(img.pixel(25, 25), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace bodro
