#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

class QPainter;

namespace bodro {

// Device pixels per logical pixel of what p paints on (1 without a device).
double device_ratio_of(const QPainter& p);

// The city picture under the points: one image stretched over the whole world (4800 x 6324 units)
// whatever its own pixel size. Scaling the full picture every frame is far too slow, so it is
// kept as a pyramid of copies at 1, 1/2, 1/4 and 1/8 of its size; a frame draws only the visible
// part from the level closest to the needed scale.
class CityVisuals {
public:
    // An empty picture: draws nothing.
    CityVisuals() = default;
    explicit CityVisuals(const QImage& picture);
    // The levels of a file from citylevels::write_levels, mapped, not read: a settled frame hands
    // back the pages of the rows it no longer draws from (the file cache keeps them), so the game
    // holds only what the camera shows. Null when the file is missing or unreadable.
    static std::shared_ptr<const CityVisuals> map_file(const QString& path);

    // The picture of the game, loaded once per run and shared by every visit to the map; waits
    // for the load (see CityPicture). Empty (not null) when the file is missing or unreadable: the
    // map then shows no picture.
    static std::shared_ptr<const CityVisuals> shared();
    // Where assets/<name> is: ../share/bodropolis/assets (installed), then ./assets and
    // ./generated-assets (the build directory) next to the executable. Empty when none has it.
    static QString find_asset(const QString& name);

    bool is_empty() const { return levels_.empty(); }
    int level_count() const { return static_cast<int>(levels_.size()); }
    const QImage& level(int i) const { return levels_[static_cast<std::size_t>(i)]; }
    // The pyramid level drawn at device_zoom device px per world unit (the zoom times the device
    // pixel ratio): the smallest one that still has at least one picture pixel per device pixel, or
    // the largest.
    int level_for_zoom(double device_zoom) const;

    // Draws the world rectangle placed at origin (logical px) and scaled by zoom, clipped to view
    // (logical px), from the level for the painter's device pixel ratio. Smoothing is for still
    // frames; panning draws nearest-neighbour.
    void draw(QPainter& p, QPointF origin, double zoom, const QRectF& view, bool smooth) const;
    // Whether a zoom at a device pixel ratio draws from a 32-bit level, which Qt scales quickly;
    // the 16-bit full size it scales pixel by pixel, several times slower.
    bool quick_to_draw(double zoom, double device_ratio = 1.0) const;
    // Nothing is drawn from the picture for a while (a close-up covers the view): the pages of a
    // mapped picture go back until the next draw.
    void release_pages() const;

private:
    struct Rows {
        int top = 0;
        int bottom = 0;  // past the last
    };
    CityVisuals(std::vector<QImage> mapped_levels, bool mapped)
        : levels_(std::move(mapped_levels)), read_(levels_.size()), mapped_(mapped) {}
    // A frame reads `rows` of `level`: the other levels' pages go back, and a settled frame's also
    // those of the rows of this level that it does not read.
    void reading(int level, Rows rows, bool settled) const;

    std::vector<QImage> levels_;  // full size first
    // Per level, the rows frames have read since their pages last went back. Only mapped pictures
    // keep it, and they are drawn on the GUI thread only.
    mutable std::vector<Rows> read_;
    bool mapped_ = false;
};

// The picture as a smooth frame drew it, kept at the view's size while the camera stays put: the map
// repaints every frame while the clock runs, and a level slow to scale then costs one plain copy.
class CityStill {
public:
    void draw(QPainter& p, const CityVisuals& visuals, QPointF origin, double zoom, const QRectF& view);
    // Draws the still of that view at that pixel ratio `rows` device rows a call, for work spread
    // over idle steps; true once it is whole, and draw() then only copies it.
    bool build(const CityVisuals& visuals, QPointF origin, double zoom, const QRectF& view, double dpr, int rows);
    void clear() { image_ = QImage(); }
    bool is_held() const { return !image_.isNull(); }

private:
    // Draws the next `rows` rows, starting afresh when the still is for another view.
    void paint_rows(const CityVisuals& visuals, QPointF origin, double zoom, const QRectF& view, double dpr, int rows);

    QImage image_;
    int drawn_ = 0;  // rows of image_ drawn so far
    const CityVisuals* visuals_ = nullptr;
    QPointF origin_;
    double zoom_ = 0.0;
    QRectF view_;
};

// The game's city picture, loaded once per run on a worker thread while the menu is shown, so that
// the first visit to the map does not wait for it. The build ships the levels ready to map
// (city_map.levels); without that file the worker decodes assets/city_map.png.
class CityPicture : public QObject {
    Q_OBJECT

public:
    // Lives on the GUI thread; ask for it there first.
    static CityPicture& instance();

    // Starts the load unless it has started.
    void start();
    // The picture once loaded, else null.
    std::shared_ptr<const CityVisuals> ready() const;
    // Starts the load if needed and waits for it.
    std::shared_ptr<const CityVisuals> wait();

signals:
    // The load finished (on the GUI thread); ready() now has the picture.
    void loaded();

private:
    CityPicture() = default;
    ~CityPicture() override;
    static std::shared_ptr<const CityVisuals> load();
    void join();

    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::shared_ptr<const CityVisuals> picture_;
    std::thread worker_;
};

}  // namespace bodro
