#pragma once
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace bodro::bench {

// Counts the paint events of the widget it filters.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Counts the paint events of a widget and of everything in it, while it lives: a screen under an
// opaque child (the menu under its splash) gets none of its own, though the frame shows it.
class TreePaintCounter : public QObject {
public:
    explicit TreePaintCounter(QWidget* root = nullptr) : root_(root) { qApp->installEventFilter(this); }
    ~TreePaintCounter() override {
        if (qApp) qApp->removeEventFilter(this);
    }
    void watch(QWidget* root) {
        root_ = root;
        paints = 0;
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint || !root_) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == root_ || root_->isAncestorOf(widget))) ++paints;
        return false;
    }

private:
    QPointer<QWidget> root_;
};

}  // namespace bodro::bench
