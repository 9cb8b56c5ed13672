// One whole repaint of the map area (picture, 100 points, labels where the zoom shows them) onto an
// image of the map area's size, at the zooms the player meets most: fitted, the label zoom, the top.
// At the top zoom the sharp close-up is ready first, as in a still frame; its own painting (done on a
// worker thread, never in a frame) is measured on its own.
#include <memory>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>

#include "bench_support.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_painter.h"
#include "ui/map/city_refiner.h"
#include "ui/map/city_visuals.h"
#include "ui/map/map_view.h"

namespace {

using namespace bodro;
using namespace bodro::bench;

// The map area of the bench's window (the window less its bars), in logical pixels; the target is
// drawn at the application's pixel ratio, as the window's backing store is.
const int VIEW_W = window_size().width();
const int VIEW_H = window_size().height() * 1000 / 1280;

QImage device_target() {
    const qreal ratio = qApp->devicePixelRatio();
    QImage image(qRound(VIEW_W * ratio), qRound(VIEW_H * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

struct Fixture : BenchGame {
    std::unique_ptr<MapView> view;
    QImage target = device_target();

    Fixture() {
        // A chain of a few dozen machines, some broken, so every kind of marker and label is drawn.
        services->game.money = 1e9;
        int bought = 0;
        for (const LocationPtr& loc : services->game.locations) {
            if (bought >= 30) break;
            if (services->economy.buy_point(loc->data->id)) ++bought;
        }
        for (std::size_t i = 0; i < services->game.machines.size(); i += 3) services->game.machines[i]->condition = 5;
        CityVisuals::shared();  // loaded, as it is long before the player reaches the map
        view = std::make_unique<MapView>(*services);
        view->resize(VIEW_W, VIEW_H);
        view->show();
    }

    // Centred on the start point, so the closest view still has a marker and its label.
    void centre_at_zoom(double zoom) {
        const LocationPtr start = services->game.location("p0");
        MapCamera& cam = view->camera();
        cam.set_state(QPointF(start->data->map_pos.x * 4800.0, start->data->map_pos.y * 6324.0), zoom);
        cam.clamp();
        // Let the close-up land (the refiner posts it to this thread).
        const QDeadlineTimer deadline(30000);
        while (view->refiner().busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    void repaint(bool smooth) {
        QPainter p(&target);
        p.fillRect(QRectF(0, 0, VIEW_W, VIEW_H), UiTheme::COL_BG);
        view->paint_map(p, smooth);
    }
};

// Made on first use and gone before the application object, as every widget must be.
std::unique_ptr<Fixture> g_fixture;

Fixture& fixture() {
    if (!g_fixture) g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void run(benchmark::State& state, double zoom, bool smooth) {
    Fixture& f = fixture();
    if (zoom > 0) f.centre_at_zoom(zoom);
    else f.view->camera().fit();
    for (auto _ : state) {
        f.repaint(smooth);
        benchmark::DoNotOptimize(f.target.constBits());
    }
    state.counters["markers"] = static_cast<double>(f.view->overlay().markers().size());
    state.counters["sharp"] = f.view->refiner().tile().is_null() ? 0 : 1;
}

void BM_RepaintFitted(benchmark::State& s) { run(s, 0, true); }
void BM_RepaintLabelZoom(benchmark::State& s) { run(s, 0.4, true); }
void BM_RepaintMaxZoom(benchmark::State& s) { run(s, 3.0, true); }
void BM_RepaintFittedPanning(benchmark::State& s) { run(s, 0, false); }
void BM_RepaintLabelZoomPanning(benchmark::State& s) { run(s, 0.4, false); }
void BM_RepaintMaxZoomPanning(benchmark::State& s) { run(s, 3.0, false); }

// The two layers on their own, to see where the time of a repaint goes.
void BM_PictureOnlyFitted(benchmark::State& state) {
    Fixture& f = fixture();
    f.view->camera().fit();
    const MapCamera& cam = f.view->camera();
    const auto pic = CityVisuals::shared();
    for (auto _ : state) {
        QPainter p(&f.target);
        pic->draw(p, cam.world_origin_on_screen(), cam.zoom(), QRectF(0, 0, VIEW_W, VIEW_H), true);
    }
}
void BM_OverlayOnlyFitted(benchmark::State& state) {
    Fixture& f = fixture();
    f.view->camera().fit();
    for (auto _ : state) {
        QPainter p(&f.target);
        f.view->overlay().paint(p);
    }
}
void BM_OverlayOnlyLabelZoom(benchmark::State& state) {
    Fixture& f = fixture();
    f.centre_at_zoom(0.4);
    for (auto _ : state) {
        QPainter p(&f.target);
        f.view->overlay().paint(p);
    }
}
// One close-up as the top zoom asks for it: the view and a quarter of it beyond each edge.
void BM_RegionRenderMaxZoom(benchmark::State& state) {
    const citymap::CityPlan plan = citymap::make_plan();
    const double zoom = MapCamera::MAX_ZOOM;
    const QSize out(VIEW_W * 3 / 2, VIEW_H * 3 / 2);
    const QRectF rect(2400 - out.width() / zoom / 2, 3162 - out.height() / zoom / 2, out.width() / zoom,
                      out.height() / zoom);
    for (auto _ : state) {
        const QImage img = citymap::paint_city_region(plan, rect, out);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_RegionRenderMaxZoom)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureOnlyFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlayOnlyFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlayOnlyLabelZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintLabelZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintMaxZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFittedPanning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintLabelZoomPanning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintMaxZoomPanning)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return run_benchmarks(argc, argv, g_fixture);
}
