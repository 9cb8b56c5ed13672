#include "ui/map/city_refiner.h"

#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/city.h"
#include "ui/app/memory_trim.h"
#include "ui/map/city_painter.h"
#include "ui/map/city_plan.h"

namespace bodro {

namespace {

const citymap::CityPlan& plan() {
    // Built on the worker thread the first time it is needed; the plan never changes.
    static const citymap::CityPlan p = citymap::make_plan();
    return p;
}

}  // namespace

CityRefiner::CityRefiner(QObject* parent) : QObject(parent) {
    // One painter at a time: a queued job that was superseded meanwhile only checks its number.
    pool_.setMaxThreadCount(1);
}

CityRefiner::~CityRefiner() {
    ++*generation_;
    pool_.waitForDone();
}

bool CityRefiner::matches(const Tile& t, const QRectF& seen, double zoom, double device_ratio) {
    if (t.zoom <= 0.0 || std::abs(t.zoom - zoom) > 1e-9 * zoom || t.device_ratio != device_ratio) return false;
    // The tile's pixel grid may stop a hair short of the rectangle asked for.
    const double slack = 1.0 / (zoom * device_ratio);
    return t.world_rect.adjusted(-slack, -slack, slack, slack).contains(seen);
}

void CityRefiner::ensure(const QRectF& seen, double zoom, double margin, double device_ratio) {
    if (zoom <= 0.0 || seen.isEmpty()) return;
    if (!std::isfinite(device_ratio) || device_ratio <= 0.0) device_ratio = 1.0;
    if (covers(seen, zoom, device_ratio) || (busy_ && matches(pending_, seen, zoom, device_ratio))) return;

    const QRectF world(0, 0, CityConfig::WORLD_WIDTH, CityConfig::WORLD_HEIGHT);
    const double mx = seen.width() * margin;
    const double my = seen.height() * margin;
    QRectF rect = seen.adjusted(-mx, -my, mx, my).intersected(world);
    if (rect.isEmpty()) return;
    // Whole device pixels, so the tile is drawn one to one.
    const double px_per_unit = zoom * device_ratio;
    const QSize out(static_cast<int>(std::ceil(rect.width() * px_per_unit)),
                    static_cast<int>(std::ceil(rect.height() * px_per_unit)));
    rect.setSize(QSizeF(out.width() / px_per_unit, out.height() / px_per_unit));

    // A tile of another zoom is never drawn again: let its memory go before the new one is painted.
    if (tile_.zoom != zoom || tile_.device_ratio != device_ratio) tile_ = Tile{};
    pending_ = Tile{QImage(), rect, zoom, device_ratio};
    busy_ = true;
    const quint64 generation = ++*generation_;
    auto current = generation_;
    // Allocated here and only painted on the worker: what a worker thread allocates stays in its
    // malloc arena, which glibc does not give back, so the tile would keep its size there for good.
    QImage canvas(out, QImage::Format_RGB32);
    pool_.start([this, current, generation, rect, image = std::move(canvas), zoom, device_ratio]() mutable {
        const auto stale = [&] { return current->load() != generation; };
        if (stale()) return;
        const bool painted = citymap::paint_city_region_into(plan(), rect, image, stale);
#ifdef __GLIBC__
        // The painting's many small blocks are free now, but the allocator would keep their pages.
        malloc_trim(0);
#endif
        if (!painted || stale()) return;
        image.setDevicePixelRatio(device_ratio);
        // The destructor waits for this job, so `this` is alive; the queued call is dropped if the
        // refiner is gone by the time the GUI thread gets to it.
        QMetaObject::invokeMethod(
            this, [this, generation, tile = Tile{std::move(image), rect, zoom, device_ratio}]() mutable {
                finished(generation, std::move(tile));
            },
            Qt::QueuedConnection);
    });
}

void CityRefiner::finished(quint64 generation, Tile tile) {
    if (generation != generation_->load()) return;  // superseded while on its way
    if (!tile_.is_null()) MemoryTrim::let_go();
    tile_ = std::move(tile);
    pending_ = Tile{};
    busy_ = false;
    emit ready();
}

void CityRefiner::clear() {
    ++*generation_;
    if (!tile_.is_null()) MemoryTrim::let_go();
    tile_ = Tile{};
    pending_ = Tile{};
    busy_ = false;
}

}  // namespace bodro
