// Close-ups of the city picture: past the picture's resolution the view paints what it shows afresh,
// sharp, on a worker thread, and draws it once ready; without a picture nothing is drawn or painted.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "support/map_test_fixture.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_painter.h"
#include "ui/map/city_refiner.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_view.h"

namespace bodro {
namespace {

constexpr int VIEW_W = 360;
constexpr int VIEW_H = 500;

class MapRefineTest : public test::MapGameTest {
protected:
    void SetUp() override {
        MapGameTest::SetUp();
        CityVisuals::shared();  // loaded before the view, so it starts with the picture
        open_view({VIEW_W, VIEW_H});
    }

    // The map area (picture and points) as the player sees it.
    QImage frame() {
        QImage img(VIEW_W, VIEW_H, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        view_->paint_map(p);
        return img;
    }

    // Hard steps between neighbouring pixels. A stretched picture spreads each edge over several
    // pixels of small steps, so it has far fewer of them than a sharp one of the same scene.
    static int hard_edges(const QImage& img) {
        constexpr int STEP = 16;  // grey levels
        int n = 0;
        for (int y = 0; y + 1 < img.height(); ++y)
            for (int x = 0; x + 1 < img.width(); ++x) {
                const int a = qGray(img.pixel(x, y));
                n += std::abs(a - qGray(img.pixel(x + 1, y))) >= STEP;
                n += std::abs(a - qGray(img.pixel(x, y + 1))) >= STEP;
            }
        return n;
    }

    void centre_at(double zoom) {
        view_->camera().set_state(QPointF(2400, 3162), zoom);
        view_->camera().clamp();
    }

    bool refined() const {
        const CityRefiner& r = view_->refiner();
        return !r.busy() && !r.tile().is_null() && r.covers(seen(), view_->zoom());
    }
    QRectF seen() const {
        return QRectF(view_->screen_to_world(QPointF(0, 0)), QSizeF(VIEW_W, VIEW_H) / view_->zoom());
    }

};

TEST_F(MapRefineTest, TopZoomGetsASharpCloseUpOfTheSamePicture) {
    if (CityVisuals::shared()->is_empty()) GTEST_SKIP() << "assets/city_map.png not found";
    centre_at(3.0);
    const QImage soft = frame();  // the job has only just started
    ASSERT_TRUE(QTest::qWaitFor([&] { return refined(); }, 30000));

    // The close-up is the painter's own picture of that rectangle at that size...
    const CityRefiner::Tile& tile = view_->refiner().tile();
    EXPECT_DOUBLE_EQ(tile.zoom, 3.0);
    EXPECT_NEAR(tile.image.width() / tile.world_rect.width(), 3.0, 1e-9);
    EXPECT_TRUE(tile.world_rect.contains(seen().adjusted(1, 1, -1, -1)));
    const QImage direct =
        citymap::paint_city_region(citymap::make_plan(), tile.world_rect, tile.image.size());
    EXPECT_TRUE(tile.image == direct);

    // ...and the frame shows it: many more and harder edges than the stretched picture had.
    const QImage sharp = frame();
    EXPECT_GT(hard_edges(sharp), 1.5 * hard_edges(soft)) << hard_edges(sharp) << " vs " << hard_edges(soft);
    if (const QString out = qEnvironmentVariable("BODRO_MAP_SHOTS"); !out.isEmpty()) {
        soft.save(out + QStringLiteral("/map_zoom3_soft.png"));
        sharp.save(out + QStringLiteral("/map_zoom3_sharp.png"));
    }

    // A small pan stays inside the tile: no new job, the tile is drawn where it belongs.
    view_->camera().pan_by(QPointF(30, -20));
    EXPECT_FALSE(view_->refiner().busy());
    EXPECT_TRUE(refined());
}

// A close-up over the whole view hides the picture, which is then not drawn at all; a pan that
// leaves the close-up short shows the picture wherever the close-up no longer reaches.
TEST_F(MapRefineTest, ThePictureShowsWhereverTheCloseUpDoesNotReach) {
    if (CityVisuals::shared()->is_empty()) GTEST_SKIP() << "assets/city_map.png not found";
    centre_at(2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refined(); }, 30000));
    const CityRefiner::Tile& tile = view_->refiner().tile();
    QImage covered(VIEW_W, VIEW_H, QImage::Format_RGB32);
    covered.fill(Qt::magenta);
    {
        QPainter p(&covered);
        const QPointF at = view_->camera().world_to_screen(tile.world_rect.topLeft());
        p.drawImage(QPointF(std::round(at.x()), std::round(at.y())), tile.image);
        view_->overlay().paint(p);
    }
    EXPECT_TRUE(frame() == covered);

    view_->camera().pan_by(QPointF(VIEW_W * 0.6, VIEW_H * 0.6));
    const QImage panned = frame();
    EXPECT_TRUE(view_->refiner().covers(tile.world_rect, 2.0)) << "the old close-up is still drawn";
    int background = 0;
    for (int y = 0; y < VIEW_H; ++y)
        for (int x = 0; x < VIEW_W; ++x) background += panned.pixel(x, y) == QColor(Qt::magenta).rgb();
    EXPECT_EQ(background, 0);
}

TEST_F(MapRefineTest, OnlyMagnifiedViewsAreRefinedAndZoomingOutDropsTheCloseUp) {
    if (CityVisuals::shared()->is_empty()) GTEST_SKIP() << "assets/city_map.png not found";
    // The picture has 0.625 px per world unit; refinement starts beyond 1.2 screen px per picture px.
    struct Case {
        double zoom;
        bool refines;
    };
    for (const Case c : {Case{0.5, false}, Case{0.74, false}, Case{0.8, true}, Case{3.0, true}}) {
        centre_at(c.zoom);
        EXPECT_EQ(view_->refiner().busy() || !view_->refiner().tile().is_null(), c.refines) << c.zoom;
    }
    // A superseded job never lands: the tile that arrives is for the last zoom asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refined(); }, 30000));
    EXPECT_DOUBLE_EQ(view_->refiner().tile().zoom, 3.0);

    centre_at(0.5);
    EXPECT_TRUE(view_->refiner().tile().is_null());
    EXPECT_FALSE(view_->refiner().busy());
}

// On a screen of several device pixels per logical pixel (a phone's) the map must be as sharp as
// on a screen of one showing the same place on as many device pixels: the picture's level and the
// close-up follow the device's pixels. The ratio is the screen's: ctest runs this test once more
// with QT_SCALE_FACTOR=3.
TEST_F(MapRefineTest, EveryPixelRatioShowsTheMapAsSharpAsRatioOne) {
    const auto picture = CityVisuals::shared();
    if (picture->is_empty()) GTEST_SKIP() << "assets/city_map.png not found";
    MapView view(*services_);
    const double ratio = view.devicePixelRatioF();
    const QSize device(540, 900);
    view.resize((QSizeF(device) / ratio).toSize());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.size() * ratio, device) << "a ratio that does not divide the view";
    struct Case {
        const char* name;
        double device_zoom;  // device px per world unit; 0 = fitted
        bool close_up;
    };
    // Fitted and mid-way draw from the picture's levels; close up is painted afresh.
    for (const Case c : {Case{"fitted", 0.0, false}, Case{"mid-way", 0.5, false}, Case{"close up", 1.5, true}}) {
        SCOPED_TRACE(c.name);
        if (c.device_zoom > 0.0) view.camera().set_state(QPointF(2400, 3162), c.device_zoom / ratio);
        else view.camera().fit();
        const MapCamera& cam = view.camera();
        const QRectF seen(cam.screen_to_world(QPointF(0, 0)), QSizeF(view.size()) / cam.zoom());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const CityRefiner& r = view.refiner();
            return !r.busy() && (r.tile().is_null() || r.covers(seen, cam.zoom(), ratio));
        }, 30000));
        EXPECT_EQ(!view.refiner().tile().is_null(), c.close_up);

        const auto paint = [&](double on_ratio, const std::function<void(QPainter&)>& draw) {
            QImage img(device, QImage::Format_RGB32);
            img.setDevicePixelRatio(on_ratio);
            img.fill(Qt::magenta);
            QPainter p(&img);
            draw(p);
            p.end();
            return img;
        };
        const QImage frame = paint(ratio, [&](QPainter& p) { view.paint_map(p); });
        const QImage points = paint(ratio, [&](QPainter& p) { view.overlay().paint(p); });
        // What a screen of ratio 1 shows there: the level for that zoom, or the close-up painted at it.
        const QImage at_one = c.close_up
            ? citymap::paint_city_region(citymap::make_plan(), seen, device)
            : paint(1.0, [&](QPainter& p) {
                  picture->draw(p, cam.world_origin_on_screen() * ratio, cam.zoom() * ratio, QRectF(QPoint(), device), true);
              });

        // Steps between neighbouring pixels of the picture, where no point is drawn over it.
        const auto sharpness = [&](const QImage& img) {
            const QRgb bare = QColor(Qt::magenta).rgb();
            long long sum = 0, pairs = 0;
            for (int y = 0; y + 1 < device.height(); ++y)
                for (int x = 0; x + 1 < device.width(); ++x) {
                    if (points.pixel(x, y) != bare) continue;
                    const int g = qGray(img.pixel(x, y));
                    if (points.pixel(x + 1, y) == bare) sum += std::abs(g - qGray(img.pixel(x + 1, y))), ++pairs;
                    if (points.pixel(x, y + 1) == bare) sum += std::abs(g - qGray(img.pixel(x, y + 1))), ++pairs;
                }
            EXPECT_GT(pairs, device.width() * device.height() / 2) << "the points hide most of the picture";
            return double(sum) / double(std::max(pairs, 1LL));
        };
        const double shown = sharpness(frame);
        const double reference = sharpness(at_one);
        std::printf("[sharpness] %-8s at ratio %.0f: %.2f, at ratio 1: %.2f\n", c.name, ratio, shown, reference);
        EXPECT_NEAR(shown, reference, 0.03 * reference);
        if (const QString out = qEnvironmentVariable("BODRO_MAP_SHOTS"); !out.isEmpty())
            frame.save(out + QStringLiteral("/map_ratio%1_%2.png").arg(ratio).arg(QString::fromLatin1(c.name).replace(' ', '_')));
    }
}

// A view made while the picture still loads shows the points alone at once, then fades the picture in.
// Between the zooms of the small levels and the close-ups the view keeps its last smooth frame of
// the picture; every frame must still show where the camera is now.
TEST_F(MapRefineTest, AKeptFrameOfThePictureFollowsTheCamera) {
    const auto picture = CityVisuals::shared();
    if (picture->is_empty()) GTEST_SKIP() << "assets/city_map.png not found";
    const auto drawn_afresh = [&] {
        QImage img(VIEW_W, VIEW_H, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        const MapCamera& cam = view_->camera();
        picture->draw(p, cam.world_origin_on_screen(), cam.zoom(), QRectF(0, 0, VIEW_W, VIEW_H), true);
        view_->overlay().paint(p);
        return img;
    };
    struct Place {
        QPointF at;
        double zoom;
    };
    // Kept frames come only at zooms drawn from the slow level: at the first the second is kept.
    for (const Place& place : {Place{{2400, 3162}, 0.4}, Place{{2400, 3162}, 0.4}, Place{{2000, 3000}, 0.4},
                               Place{{2000, 3000}, 0.5}, Place{{0, 0}, 0.4}, Place{{2400, 3162}, 0.4}}) {
        view_->camera().set_state(place.at, place.zoom);
        view_->camera().clamp();
        ASSERT_FALSE(picture->quick_to_draw(view_->zoom())) << "not a zoom of the slow level";
        EXPECT_EQ(frame(), drawn_afresh()) << place.at.x() << "," << place.at.y() << " at " << place.zoom;
    }
}

TEST(MapPictureLoadTest, AViewMadeBeforeThePictureLoadsFadesItIn) {
    QTemporaryDir dir;
    set_data_dir(dir.path());
    UiTheme::set_content_scale(1.0);
    Services services;
    services.game.new_game();
    if (CityPicture::instance().ready()) GTEST_SKIP() << "the picture loaded before the test";
    MapView view(services);
    view.resize(VIEW_W, VIEW_H);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto frame = [&](bool points_only) {
        QImage img(VIEW_W, VIEW_H, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        if (points_only) view.overlay().paint(p);
        else view.paint_map(p);
        return img;
    };
    EXPECT_EQ(view.picture_opacity(), 0.0);
    EXPECT_TRUE(frame(false) == frame(true));  // the points alone, nothing waited for
    if (CityVisuals::shared()->is_empty()) GTEST_SKIP() << "assets/city_map.png not found";

    QList<double> seen;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        seen << view.picture_opacity();
        return view.picture_opacity() >= 1.0;
    }, 5000));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double o) { return o > 0.0 && o < 1.0; }))
        << "the picture came in at once instead of fading";
    EXPECT_FALSE(frame(false) == frame(true));
}

TEST_F(MapRefineTest, NoPictureMeansNothingUnderThePointsAndNoRefinement) {
    view_->set_visuals(std::make_shared<const CityVisuals>());
    centre_at(3.0);
    EXPECT_FALSE(view_->refiner().busy());
    EXPECT_TRUE(view_->refiner().tile().is_null());

    QImage points_only(VIEW_W, VIEW_H, QImage::Format_RGB32);
    points_only.fill(Qt::magenta);
    {
        QPainter p(&points_only);
        view_->overlay().paint(p);
    }
    EXPECT_TRUE(frame() == points_only);
}

TEST(CityPainterRegion, WholeWorldRegionIsTheWholePictureAndEmptySizesGiveNothing) {
    const citymap::CityPlan plan = citymap::make_plan();
    const QImage whole = citymap::paint_city(plan, 300);
    const QImage region = citymap::paint_city_region(plan, QRectF(0, 0, 4800, 6324), whole.size());
    EXPECT_TRUE(whole == region);
    EXPECT_TRUE(citymap::paint_city_region(plan, QRectF(0, 0, 100, 100), QSize(0, 10)).isNull());
    EXPECT_TRUE(citymap::paint_city_region(plan, QRectF(), QSize(10, 10)).isNull());
    // Cancelled before the first layer: no half-painted image comes back.
    EXPECT_TRUE(citymap::paint_city_region(plan, QRectF(0, 0, 100, 100), QSize(10, 10), [] { return true; }).isNull());
}

}  // namespace
}  // namespace bodro
