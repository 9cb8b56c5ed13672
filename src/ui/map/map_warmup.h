#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QPixmap>
#include <QObject>
#include <QTimer>

class QWidget;

namespace bodro {

class Services;
class Router;

// Readies the map's first frame while the first screen plays in (the menu's splash keeps every
// press away for its first seconds): a hidden copy of the map's HUD, bottom bar and event strip is
// built at the window's width, laid out and drawn into a scratch image, one small step at a time on the UI
// thread, whose font engines and glyph caches are its own. The map then opens with its fonts
// loaded, its texts measured and its colour emoji decoded. The copy shows nothing and changes
// nothing of the game; a screen change before the end stops the warm-up where it is.
class MapWarmup : public QObject {
    Q_OBJECT

public:
    // Room for the splash's frames between two steps.
    static constexpr int STEP_GAP_MS = 4;

    // Starts after `window`'s first paint. The services are only read.
    MapWarmup(QWidget& window, Router& router, Services& services);
    ~MapWarmup() override;

    bool done() const { return next_ >= steps_.size() && !steps_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void plan();
    void step();
    void paint(QWidget* widget);

    QWidget& window_;
    Services& services_;
    QTimer timer_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    std::unique_ptr<QWidget> copy_;
    QPixmap scratch_;
};

}  // namespace bodro
