#include "ui/kit/dimmed_overlay.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/escape_action.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/overlay_focus.h"

namespace bodro {

DimmedOverlay::DimmedOverlay(QWidget* host, Wheel wheel) : QWidget(host), wheel_(wheel) {
    kit::set_accessible_role(this, QAccessible::Dialog);
    // Nothing under the layer may be tapped while it is open.
    setAttribute(Qt::WA_NoMousePropagation);
    kit::on_escape(this, [this] { close_overlay(); });
    // Its content is built after the layer: the first control takes the focus when it is shown.
    kit::hold_focus(this);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
}

void DimmedOverlay::close_overlay() {
    if (closing_) return;
    closing_ = true;
    before_close();
    hide();
    emit closed();
    deleteLater();
}

void DimmedOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.6f));
}

void DimmedOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close_overlay();
}

bool DimmedOverlay::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel:
            // The map beneath must not zoom while the layer is open.
            event->accept();
            if (wheel_ == Wheel::CLOSES) close_overlay();
            return true;
        case QEvent::MouseButtonDblClick:
            event->accept();
            close_overlay();
            return true;
        default:
            return QWidget::event(event);
    }
}

bool DimmedOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        host_resized();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace bodro
