#pragma once
#include <atomic>
#include <memory>

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QThreadPool>

namespace bodro {

// Sharp close-ups of the city picture. Past the asset's own resolution the pyramid looks soft, so
// the map asks for the world rectangle it shows painted afresh at the screen's device resolution. The painting
// takes a good fraction of a second, so it runs on a worker thread of its own; a newer request
// supersedes the one in flight (which stops at its next layer), and ready() tells the view to
// redraw once the image is there. Until then the view keeps drawing the soft picture.
class CityRefiner : public QObject {
    Q_OBJECT

public:
    // A painted close-up: image pixel (0, 0) is world_rect's top-left, at zoom logical px per world
    // unit and device_ratio device px per logical px (the image's own device pixel ratio).
    struct Tile {
        QImage image;
        QRectF world_rect;
        double zoom = 0.0;
        double device_ratio = 1.0;
        bool is_null() const { return image.isNull(); }
    };

    explicit CityRefiner(QObject* parent = nullptr);
    // Stops the job in flight and waits for it (at most one layer of painting).
    ~CityRefiner() override;

    // Makes sure `seen` (world units) at `zoom` gets a close-up: nothing when the ready tile or the
    // job in flight already covers it, else a new job for seen grown by `margin` (a fraction of its
    // size on each side, so small pans reuse the tile), clipped to the world, painted at
    // zoom x device_ratio image px per world unit.
    void ensure(const QRectF& seen, double zoom, double margin, double device_ratio = 1.0);
    // Drops the job in flight and the tile (the view zoomed back out).
    void clear();

    const Tile& tile() const { return tile_; }
    // The ready tile matches this zoom and ratio and covers all of seen.
    bool covers(const QRectF& seen, double zoom, double device_ratio = 1.0) const {
        return matches(tile_, seen, zoom, device_ratio);
    }
    bool busy() const { return busy_; }

signals:
    void ready();

private:
    static bool matches(const Tile& t, const QRectF& seen, double zoom, double device_ratio);
    void finished(quint64 generation, Tile tile);

    QThreadPool pool_;
    std::shared_ptr<std::atomic<quint64>> generation_ = std::make_shared<std::atomic<quint64>>(0);
    Tile tile_;
    Tile pending_;  // what the job in flight paints (no image yet)
    bool busy_ = false;
};

}  // namespace bodro
