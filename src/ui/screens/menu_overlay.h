#pragma once
#include <QColor>
#include <QWidget>

namespace bodro {

// A full-size layer over its parent that dims what lies beneath and swallows every pointer
// event; it follows the parent's size.
class DimOverlay : public QWidget {
    Q_OBJECT

public:
    DimOverlay(QWidget* parent, double dim_alpha);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A press and release that both landed on the dim layer itself (not on a child).
    virtual void backdrop_tapped() {}

private:
    double dim_alpha_;
    bool press_on_backdrop_ = false;
};

}  // namespace bodro
