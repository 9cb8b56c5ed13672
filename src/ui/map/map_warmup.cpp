#include "ui/map/map_warmup.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/event_banner.h"
#include "ui/map/map_bottom_bar.h"
#include "ui/map/map_hud.h"

namespace bodro {

MapWarmup::MapWarmup(QWidget& window, Router& router, Services& services)
    : QObject(&window), window_(window), services_(services) {
    timer_.setSingleShot(true);
    timer_.setInterval(STEP_GAP_MS);
    connect(&timer_, &QTimer::timeout, this, &MapWarmup::step);
    // Whatever is shown next is shown as it would be without the warm-up.
    connect(&router, &Router::screen_changed, this, [this] {
        timer_.stop();
        copy_.reset();
        window_.removeEventFilter(this);
    });
    window_.installEventFilter(this);
}

MapWarmup::~MapWarmup() = default;

bool MapWarmup::eventFilter(QObject* watched, QEvent* event) {
    // The first frame comes first: the warm-up begins once it is painted.
    if (watched == &window_ && event->type() == QEvent::Paint) {
        window_.removeEventFilter(this);
        plan();
        timer_.start();
    }
    return QObject::eventFilter(watched, event);
}

void MapWarmup::plan() {
    const int room = window_.width();
    steps_.push_back([this, room] {
        copy_ = std::make_unique<QWidget>();
        UiTheme::install(copy_.get());
        copy_->resize(window_.size());
        auto* column = new QVBoxLayout(copy_.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const MapHud hud = MapHud::build(services_.game, room);
        column->addWidget(hud.panel);
        column->addStretch(1);  // the map's place
        (new EventBanner(services_, copy_.get()))->keep_below(hud.panel);
    });
    steps_.push_back([this, room] {
        const MapBottomBar bar = MapBottomBar::build(room);
        bar.show_uncollected(services_.game.accumulated_income);
        copy_->layout()->addWidget(bar.panel);
    });
    steps_.push_back([this] {
        // Top down, as showing would: each part is laid out at the width it gets.
        copy_->layout()->activate();
        for (QWidget* w : copy_->findChildren<QWidget*>())
            if (w->layout()) w->layout()->activate();
        // Each part drawn on its own, a step each.
        for (QWidget* w : copy_->findChildren<QWidget*>()) steps_.push_back([this, w] { paint(w); });
        steps_.push_back([this] {
            copy_.reset();
            scratch_ = QPixmap();
        });
    });
}

void MapWarmup::step() {
    if (next_ >= steps_.size()) return;
    // A copy: a step may plan more steps, which moves the list.
    const std::function<void()> current = steps_[next_++];
    current();
    if (next_ < steps_.size()) timer_.start();
}

void MapWarmup::paint(QWidget* widget) {
    // What its first resize asks once it is shown: a hidden widget gets no resize event.
    if (widget->hasHeightForWidth()) widget->heightForWidth(widget->width());
    // At the window's pixel ratio: glyphs are cached per scale.
    const qreal ratio = window_.devicePixelRatioF();
    const QSize pixels = widget->size() * ratio;
    if (pixels.isEmpty()) return;
    if (scratch_.width() < pixels.width() || scratch_.height() < pixels.height())
        scratch_ = QPixmap(pixels.expandedTo(scratch_.size()));
    scratch_.setDevicePixelRatio(ratio);
    QPainter p(&scratch_);
    widget->render(&p, QPoint(), QRegion(), QWidget::RenderFlags());
}

}  // namespace bodro
