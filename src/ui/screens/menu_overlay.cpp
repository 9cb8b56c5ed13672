#include "ui/screens/menu_overlay.h"

#include <algorithm>

#include <QEvent>
#include <QPaintEvent>
#include <QMouseEvent>
#include <QPainter>

namespace bodro {

namespace {
constexpr double DIM_BAND_DEVICE_ROWS = 64.0;
}  // namespace

DimOverlay::DimOverlay(QWidget* parent, double dim_alpha) : QWidget(parent), dim_alpha_(dim_alpha) {
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

bool DimOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool DimOverlay::event(QEvent* event) {
    // Presses on a child that the child ignores bubble up here; only presses on the dim layer
    // itself count as a tap on the backdrop. Touches arrive as synthesised mouse events.
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            QWidget* hit = childAt(me->position().toPoint());
            press_on_backdrop_ = hit == nullptr;
            event->accept();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            const bool on_backdrop = press_on_backdrop_ && childAt(me->position().toPoint()) == nullptr &&
                                     rect().contains(me->position().toPoint());
            press_on_backdrop_ = false;
            event->accept();
            if (on_backdrop) backdrop_tapped();
            return true;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}

void DimOverlay::paintEvent(QPaintEvent* event) {
    // In bands: Qt's raster engine hands a translucent fill of more than 96 device rows to its
    // thread pool, whose threads the first such fill starts (up to one per core) and which expire
    // after 30 s idle; a band of 64 rows is blended on this thread, which for one dim layer
    // is quicker than waking them.
    QPainter p(this);
    const QColor dim = QColor::fromRgbF(0, 0, 0, dim_alpha_);
    const QRect area = event->rect();
    const double ratio = devicePixelRatioF();
    const int band = std::max(1, static_cast<int>(DIM_BAND_DEVICE_ROWS / ratio));
    for (int y = area.top(); y <= area.bottom(); y += band)
        p.fillRect(QRect(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y)), dim);
}

}  // namespace bodro
