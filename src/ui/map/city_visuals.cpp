/*
 * Loads the city picture once on a worker thread and draws the visible part of it from a pyramid
 * of scaled levels. Loading prefers a premade level file and falls back to decoding the full
 * picture; either way callers get a non-null object, possibly an empty one. Each draw picks a
 * level from the zoom and the device pixel ratio, and for a mapped picture also records which rows
 * were touched so their pages can be released. A still copy at view size sits on top of this,
 * filled in bands and reused until the view, zoom, origin, pixel ratio or picture changes.
 */
#include "ui/map/city_visuals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "core/city.h"
#include "ui/app/memory_trim.h"
#include "ui/kit/device_image.h"
#include "ui/map/city_levels.h"

namespace bodro {

// Leaves mapped_ false and read_ empty: reading() returns at once for a decoded picture, so the
// missing row ranges are never indexed.
CityVisuals::CityVisuals(const QImage& picture) : levels_(citylevels::make_levels(picture)) {}

QString CityVisuals::find_asset(const QString& name) {
    if (!QCoreApplication::instance()) return {};
    // The binary holds no path of the tree it was built from: the same file runs from the build
    // directory, where the build links `assets` (the source's) and `generated-assets` (what the
    // build made from them) next to its programs, and from an installed prefix.
    const QString exe_dir = QCoreApplication::applicationDirPath();
    const QStringList dirs = {exe_dir + QStringLiteral("/../share/bodropolis/assets"),
                              exe_dir + QStringLiteral("/assets"), exe_dir + QStringLiteral("/generated-assets")};
    // The first directory that has the file wins, so an installed asset takes precedence over one
    // beside the executable.
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo::exists(path)) return QDir::cleanPath(path);
    }
    return {};
}

std::shared_ptr<const CityVisuals> CityVisuals::shared() { return CityPicture::instance().wait(); }

CityPicture& CityPicture::instance() {
    static CityPicture* picture = [] {
        auto* p = new CityPicture;
        // Gone with the application, after the worker has finished.
        qAddPostRoutine([] { delete &instance(); });
        return p;
    }();
    return *picture;
}

CityPicture::~CityPicture() { join(); }

// A thread that was never started is not joinable and is skipped; one that ran must be joined
// before worker_ is destroyed, or std::thread ends the program.
void CityPicture::join() {
    if (worker_.joinable()) worker_.join();
}

void CityPicture::start() {
    std::lock_guard lock(mutex_);
    // A finished worker stays joinable until join(), so this also stops a second load after the
    // first is done.
    if (worker_.joinable() || picture_) return;
    worker_ = std::thread([this] {
        // Loading runs without the mutex, so ready() on another thread does not block for the
        // length of a decode; only the hand-over below is locked.
        auto picture = load();
        {
            std::lock_guard lock(mutex_);
            picture_ = std::move(picture);
        }
        done_.notify_all();
        QMetaObject::invokeMethod(this, &CityPicture::loaded, Qt::QueuedConnection);
    });
}

std::shared_ptr<const CityVisuals> CityPicture::ready() const {
    std::lock_guard lock(mutex_);
    return picture_;
}

std::shared_ptr<const CityVisuals> CityPicture::wait() {
    start();
    std::unique_lock lock(mutex_);
    // The predicate covers a picture that arrived before the wait began as well as spurious
    // wake-ups. It relies on load() never returning null: a failed load must give an empty
    // CityVisuals, or this would wait forever.
    done_.wait(lock, [this] { return picture_ != nullptr; });
    return picture_;
}

std::shared_ptr<const CityVisuals> CityVisuals::map_file(const QString& path) {
    std::vector<QImage> levels = citylevels::map_levels(path);
    if (levels.empty()) return nullptr;
    // The constructor for mapped levels is private, which std::make_shared could not call.
    return std::shared_ptr<const CityVisuals>(new CityVisuals(std::move(levels), true));
}

std::shared_ptr<const CityVisuals> CityPicture::load() {
    if (const QString levels = CityVisuals::find_asset(QStringLiteral("city_map.levels")); !levels.isEmpty()) {
        if (auto mapped = CityVisuals::map_file(levels)) return mapped;
        std::fprintf(stderr, "[CityVisuals] %s is unreadable; decoding the picture instead\n", qPrintable(levels));
    }
    const QString path = CityVisuals::find_asset(QStringLiteral("city_map.png"));
    if (path.isEmpty()) {
        std::fprintf(stderr, "[CityVisuals] assets/city_map.png not found; the map shows no picture\n");
        return std::make_shared<const CityVisuals>();
    }
    QImageReader reader(path);
    reader.setAllocationLimit(0);  // a very wide picture may pass Qt's default 256 MB guard
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "[CityVisuals] cannot read %s: %s\n", qPrintable(path), qPrintable(reader.errorString()));
        return std::make_shared<const CityVisuals>();
    }
    return std::make_shared<const CityVisuals>(image);
}

double device_ratio_of(const QPainter& p) { return p.device() ? p.device()->devicePixelRatioF() : 1.0; }

int CityVisuals::level_for_zoom(double device_zoom) const {
    if (levels_.empty()) return -1;
    // Goes from the smallest level up and stops at the first that is sharp enough. With levels
    // 9600, 4800, 2400 and 1200 px wide over 4800 units (2, 1, 0.5 and 0.25 px per unit), a device
    // zoom of 0.4 gives index 2, and a zoom of 3 falls through to 0.
    for (int i = static_cast<int>(levels_.size()) - 1; i > 0; --i) {
        const double px_per_unit = levels_[static_cast<std::size_t>(i)].width() / CityConfig::WORLD_WIDTH;
        if (px_per_unit >= device_zoom) return i;
    }
    return 0;
}

void CityVisuals::draw(QPainter& p, QPointF origin, double zoom, const QRectF& view, bool smooth) const {
    if (levels_.empty() || zoom <= 0.0) return;
    const QRectF world(0, 0, CityConfig::WORLD_WIDTH, CityConfig::WORLD_HEIGHT);
    // The part of the world the view shows, in world units.
    const QRectF seen = QRectF((view.topLeft() - origin) / zoom, view.size() / zoom).intersected(world);
    if (seen.isEmpty()) return;
    const int level = level_for_zoom(zoom * device_ratio_of(p));
    const QImage& img = levels_[static_cast<std::size_t>(level)];
    // The axes are scaled separately, as a level's pixel size need not keep the world's exact
    // proportions.
    const double sx = img.width() / CityConfig::WORLD_WIDTH;
    const double sy = img.height() / CityConfig::WORLD_HEIGHT;
    const QRectF source(seen.x() * sx, seen.y() * sy, seen.width() * sx, seen.height() * sy);
    // Smoothing reads a row beyond each edge.
    reading(level, {static_cast<int>(std::floor(source.top())) - 1, static_cast<int>(std::ceil(source.bottom())) + 1}, smooth);
    // Maps the clipped world part back to the view. With origin (-100, 0), zoom 2 and an 800 x 600
    // view at (0, 0), seen is 400 x 300 units from (50, 0) and the target is the whole view again.
    const QRectF target(origin + seen.topLeft() * zoom, seen.size() * zoom);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.drawImage(target, img, source);
    p.restore();
}

bool CityVisuals::quick_to_draw(double zoom, double device_ratio) const {
    // An empty picture draws nothing, and its level index would be -1, so it must not reach the
    // lookup.
    if (levels_.empty()) return true;
    const QImage::Format f = levels_[static_cast<std::size_t>(level_for_zoom(zoom * device_ratio))].format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

void CityVisuals::reading(int level, Rows rows, bool settled) const {
    if (!mapped_) return;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        Rows& read = read_[i];
        if (static_cast<int>(i) != level) {
            citylevels::release_rows(levels_[i], read.top, read.bottom);
            read = {};
        } else if (settled) {
            // Having read rows 100 to 500 and now needing 200 to 400, this releases 100 to 200 and
            // 400 to 500. The bounds come out inverted where the new range reaches further than
            // the old one.
            citylevels::release_rows(levels_[i], read.top, rows.top);
            citylevels::release_rows(levels_[i], rows.bottom, read.bottom);
            read = rows;
        } else {
            // In motion nothing of this level is released; the range only grows, 100 to 500 and
            // 450 to 800 becoming 100 to 800, until a settled frame trims it. An empty range is
            // replaced, since merging with its zeros would stretch the top to row 0.
            read = read.top < read.bottom ? Rows{std::min(read.top, rows.top), std::max(read.bottom, rows.bottom)} : rows;
        }
    }
}

// No level has index -1, so every level takes the release branch and its range is reset.
void CityVisuals::release_pages() const { reading(-1, {}, true); }

void CityStill::draw(QPainter& p, const CityVisuals& visuals, QPointF origin, double zoom, const QRectF& view) {
    // Finishes whatever rows build() has left, or paints nothing when the still is already whole.
    paint_rows(visuals, origin, zoom, view, device_ratio_of(p), std::numeric_limits<int>::max());
    kit::draw_device_image(p, view.topLeft(), image_);
}

bool CityStill::build(const CityVisuals& visuals, QPointF origin, double zoom, const QRectF& view, double dpr,
                      int rows) {
    paint_rows(visuals, origin, zoom, view, dpr, rows);
    return drawn_ >= image_.height();
}

void CityStill::paint_rows(const CityVisuals& visuals, QPointF origin, double zoom, const QRectF& view, double dpr,
                           int rows) {
    // visuals_ serves only as an identity to compare; it is not dereferenced and does not keep the
    // picture alive.
    if (image_.isNull() || visuals_ != &visuals || origin_ != origin || zoom_ != zoom || view_ != view ||
        image_.devicePixelRatio() != dpr) {
        const QRectF world(origin, QSizeF(CityConfig::WORLD_WIDTH, CityConfig::WORLD_HEIGHT) * zoom);
        // Where the picture fills the view the copy needs no alpha, and is a plain copy to draw.
        const bool fills = world.contains(view);
        const QSize size = (view.size() * dpr).toSize().expandedTo(QSize(1, 1));
        // Alpha is wanted exactly when the picture does not fill the view, so equality here means
        // the wrong format. Otherwise the buffer is reused.
        if (image_.size() != size || image_.hasAlphaChannel() == fills)
            image_ = QImage(size, fills ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr);
        if (!fills) image_.fill(Qt::transparent);
        visuals_ = &visuals;
        origin_ = origin;
        zoom_ = zoom;
        view_ = view;
        drawn_ = 0;
    }
    // Summed in 64 bits because draw() passes the largest int, which would overflow once some rows
    // are drawn.
    const int to = static_cast<int>(std::min<qint64>(image_.height(), qint64(drawn_) + rows));
    if (drawn_ >= to) return;
    QPainter q(&image_);
    // A band of whole device rows: each pixel of the picture is the same whichever band draws it.
    q.setWorldTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr));
    // The clip is fixed in device rows under the scale set above; replacing the transform
    // afterwards does not move it.
    q.setClipRect(QRect(0, drawn_, image_.width(), to - drawn_));
    q.setWorldTransform(QTransform::fromTranslate(-view.x(), -view.y()));
    visuals.draw(q, origin, zoom, view, true);
    drawn_ = to;
    // The copy stands for the picture until the camera moves: a mapped picture's pages go back,
    // and so do the pictures the frames in motion let go.
    if (drawn_ >= image_.height()) {
        visuals.release_pages();
        MemoryTrim::let_go();
    }
}

}  // namespace bodro
