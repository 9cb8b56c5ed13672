#pragma once
#include <memory>

#include <QObject>
#include <QPixmap>

class QWidget;

namespace bodro {

class IdleSteps;
class Router;
class Services;

// Readies the map's first frame while the first screen plays in (the menu's splash keeps every
// press away for its first seconds): a hidden copy of the map's HUD, bottom bar and event strip is
// built at the window's width, laid out and drawn into a scratch pixmap, one small step at a time
// on the UI thread, whose font engines and glyph caches are its own; the city picture is drawn for the
// place they leave the map (MapView::prepare). The map then opens with its fonts loaded, its texts
// measured, its colour emoji decoded and its picture ready to copy. The copy shows nothing and
// changes nothing of the game; a screen change before the end stops the warm-up where it is.
class MapWarmup : public QObject {
    Q_OBJECT

public:
    // Starts after `window`'s first paint. The services are only read.
    MapWarmup(QWidget& window, Router& router, Services& services);
    ~MapWarmup() override;

    bool done() const;

private:
    void plan();
    void paint(QWidget* widget);

    QWidget& window_;
    Services& services_;
    IdleSteps* steps_;
    std::unique_ptr<QWidget> copy_;
    QPixmap scratch_;
};

}  // namespace bodro
