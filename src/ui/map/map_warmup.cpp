#include "ui/map/map_warmup.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/idle_steps.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/event_banner.h"
#include "ui/map/map_bottom_bar.h"
#include "ui/map/map_hud.h"
#include "ui/map/map_view.h"

namespace bodro {

namespace {
// Device rows of the map's picture drawn in one step: a phone's width of them takes a few ms.
constexpr int PICTURE_ROWS = 128;
}  // namespace

MapWarmup::MapWarmup(QWidget& window, Router& router, Services& services)
    : QObject(&window), window_(window), services_(services), steps_(new IdleSteps(this)) {
    plan();
    // The first frame comes first.
    steps_->start_after_first_paint(&window);
    // Whatever is shown next is shown as it would be without the warm-up.
    connect(&router, &Router::screen_changed, this, [this] {
        delete steps_;
        steps_ = nullptr;
        copy_.reset();
    });
}

MapWarmup::~MapWarmup() = default;

bool MapWarmup::done() const { return steps_ && steps_->done(); }

void MapWarmup::plan() {
    steps_->add([this] {
        copy_ = std::make_unique<QWidget>();
        kit::install_theme(copy_.get());
        copy_->resize(window_.size());  // the window's size when the warm-up begins
        auto* column = new QVBoxLayout(copy_.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const MapHud hud = MapHud::build(services_.game, copy_->width());
        column->addWidget(hud.panel);
        column->addStretch(1);  // the map's place
        (new EventBanner(services_, copy_.get()))->keep_below(hud.panel);
    });
    steps_->add([this] {
        const MapBottomBar bar = MapBottomBar::build(copy_->width());
        bar.show_uncollected(services_.game.accumulated_income);
        copy_->layout()->addWidget(bar.panel);
    });
    steps_->add([this] {
        // Top down, as showing would: each part is laid out at the width it gets.
        copy_->layout()->activate();
        for (QWidget* w : copy_->findChildren<QWidget*>())
            if (w->layout()) w->layout()->activate();
        // Each part drawn on its own, a step each.
        for (QWidget* w : copy_->findChildren<QWidget*>()) steps_->add([this, w] { paint(w); });
        // The map's picture in bands, then its markers, in the place the HUD and the bar leave it.
        const QRectF place(copy_->layout()->itemAt(1)->geometry());
        const double ratio = window_.devicePixelRatioF();
        for (int band = 0; band * PICTURE_ROWS < place.height() * ratio; ++band)
            steps_->add([place, ratio] { MapView::prepare_picture(place, ratio, PICTURE_ROWS); });
        steps_->add([this, place, ratio] { MapView::prepare_markers(services_, place, ratio); });
        steps_->add([this] {
            copy_.reset();
            scratch_ = QPixmap();
        });
    });
}

void MapWarmup::paint(QWidget* widget) {
    // What its first resize asks once it is shown: a hidden widget gets no resize event.
    if (widget->hasHeightForWidth()) widget->heightForWidth(widget->width());
    // At the window's pixel ratio and at its place in the window: glyphs are cached per scale, and
    // a text's picture per place between device pixels.
    if (widget->size().isEmpty()) return;
    const qreal ratio = window_.devicePixelRatioF();
    const QPoint place = widget->mapTo(copy_.get(), QPoint(0, 0));
    const QSize pixels = QSize(place.x() + widget->width(), place.y() + widget->height()) * ratio;
    if (scratch_.width() < pixels.width() || scratch_.height() < pixels.height())
        scratch_ = QPixmap(pixels.expandedTo(scratch_.size()));
    scratch_.setDevicePixelRatio(ratio);
    QPainter p(&scratch_);
    widget->render(&p, place, QRegion(), QWidget::RenderFlags());
}

}  // namespace bodro
