#include "ui/map/event_banner.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

EventBanner::EventBanner(Services& services, QWidget* screen)
    : QObject(screen), services_(services), screen_(screen) {
    panel_ = kit::panel(UiTheme::COL_BAD, 10);
    panel_->setObjectName(QStringLiteral("EventBanner"));
    panel_->setParent(screen_);
    // A tap on the strip ends there, not on whatever of the map lies beneath it.
    panel_->setAttribute(Qt::WA_NoMousePropagation);
    panel_->body()->setSpacing(UiTheme::px(4));
    panel_->hide();
    keep_clear_of_toasts(panel_);

    // One label for every event: the strip is measured with it in place, whatever came before.
    label_ = kit::label({}, 15, UiTheme::ink_on(UiTheme::COL_BAD));
    label_->setWordWrap(true);
    panel_->body()->addWidget(label_);

    slot_ = new QWidget(panel_);
    slot_->hide();
    panel_->body()->addWidget(slot_);
    slot_->setObjectName(QStringLiteral("EventBannerCancelSlot"));
    slot_->installEventFilter(this);

    // Made once, right above the strip, so that overlays opened later (the card, the side menu)
    // still cover it.
    cancel_ = kit::button(QStringLiteral("📺 Отменить (реклама)"), 40);
    cancel_->setObjectName(QStringLiteral("EventCancelButton"));
    cancel_->setParent(screen_);
    keep_clear_of_toasts(cancel_);
    cancel_->hide();
    connect(cancel_, &QAbstractButton::clicked, this, &EventBanner::cancel_with_advert);

    screen_->installEventFilter(this);
    // A new text or the slot coming or going changes the strip's height: it is placed again.
    panel_->installEventFilter(this);
}

void EventBanner::keep_below(QWidget* above) {
    above_ = above;
    if (above) above->installEventFilter(this);
    place();
}

void EventBanner::keep_left_of(QList<QWidget*> beside) {
    beside_.clear();
    for (QWidget* w : beside) {
        beside_ << w;
        w->installEventFilter(this);
    }
    place();
}

bool EventBanner::is_shown() const { return panel_ && !panel_->isHidden(); }

KitButton* EventBanner::cancel_button() const { return offer_cancel_ && is_shown() ? cancel_ : nullptr; }

void EventBanner::hide() {
    panel_->hide();
    cancel_->hide();
    offer_cancel_ = false;
}

void EventBanner::show_event(const EventRecord& event) {
    if (event.empty() || event.id == "cancelled") {
        hide();
        return;
    }
    label_->setText(QString::fromStdString(event.title) + QStringLiteral(": ") + QString::fromStdString(event.desc));
    offer_cancel_ = event.tone == "bad" && !services_.ads.capture_mode();
    if (offer_cancel_) slot_->setFixedHeight(cancel_->sizeHint().height());
    slot_->setVisible(offer_cancel_);
    label_->show();
    panel_->show();
    place();
    cancel_->setVisible(offer_cancel_);
}

void EventBanner::place() {
    if (!screen_ || !panel_->isVisibleTo(screen_)) return;
    const int inset = UiTheme::px(SIDE_INSET);
    int top = UiTheme::px(TOP_OFFSET);
    if (above_ && above_->isVisibleTo(screen_)) top = std::max(top, above_->geometry().bottom() + 1 + UiTheme::px(6));
    const auto height_at = [this](int w) {
        const int h = panel_->hasHeightForWidth() ? panel_->heightForWidth(w) : -1;
        return h < 0 ? panel_->sizeHint().height() : h;
    };
    int right = screen_->width() - inset;
    int w = std::max(1, right - inset);
    int h = height_at(w);
    // Narrowed, the strip grows taller and may reach a control further down: step until it is clear.
    for (bool narrowed = true; narrowed;) {
        narrowed = false;
        for (const QPointer<QWidget>& b : beside_) {
            if (!b || !b->isVisibleTo(screen_)) continue;
            const QRect r(b->mapTo(screen_, QPoint(0, 0)), b->size());
            if (r.left() - UiTheme::px(6) < right && r.bottom() >= top && r.top() < top + h) {
                right = r.left() - UiTheme::px(6);
                w = std::max(1, right - inset);
                h = height_at(w);
                narrowed = true;
            }
        }
    }
    panel_->setGeometry(inset, top, w, h);
    panel_->layout()->activate();
    if (offer_cancel_) cancel_->setGeometry(QRect(slot_->mapTo(screen_, QPoint(0, 0)), slot_->size()));
}

bool EventBanner::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((watched == screen_ && type == QEvent::Resize) || (watched == panel_ && type == QEvent::LayoutRequest) ||
        ((watched == above_ || beside_.contains(qobject_cast<QWidget*>(watched))) &&
         (type == QEvent::Move || type == QEvent::Resize))) {
        place();
    } else if (watched == slot_ && (type == QEvent::Move || type == QEvent::Resize) && offer_cancel_) {
        cancel_->setGeometry(QRect(slot_->mapTo(screen_, QPoint(0, 0)), slot_->size()));
    }
    return QObject::eventFilter(watched, event);
}

void EventBanner::cancel_with_advert() {
    EconomyManager* economy = &services_.economy;
    // The event is cancelled even if the map was left while the advert played.
    services_.ads.show_rewarded({}, nullptr, [economy] { economy->cancel_active_event(); });
}

}  // namespace bodro
