/*
 * Turns a tap on the map into a machine's card or an offer to buy the place. tap() drops quick
 * repeats, looks for the nearest point within a reach that depends on the zoom, and hands its id
 * to press(). That opens the card of the first machine standing there, or calls buy() when there
 * is none. buy() shows a refusal at once or asks for confirmation, and the purchase itself runs in
 * the dialog's callback.
 */
#include "ui/map/map_purchase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QWidget>

#include "core/city.h"
#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/frame_loop.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/refusal_text.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/machine_card.h"

namespace bodro {

MapPurchase::MapPurchase(AppContext& ctx, QWidget* screen) : QObject(screen), ctx_(ctx), screen_(screen) {
    // The clock captures the frame loop, not this object, so the loop must outlive every call of
    // it.
    FrameLoop* frames = &ctx_.frames;
    clock_ = [frames] { return frames->ms_since_start(); };
}

double MapPurchase::hit_radius(double zoom) {
    // Catches zero, negative and NaN zooms before the division and answers with the widest reach.
    if (!(zoom > 0.0)) return HIT_RADIUS_MAX;
    // A fixed reach in pixels is turned into world units: halving the zoom doubles the radius,
    // until one of the bounds stops it.
    return std::clamp(HIT_REACH_PX / zoom, HIT_RADIUS_MIN, HIT_RADIUS_MAX);
}

QPointF MapPurchase::world_pos(const VMLocation& point) {
    if (!point.data) return {};
    return {point.data->map_pos.x * CityConfig::WORLD_WIDTH, point.data->map_pos.y * CityConfig::WORLD_HEIGHT};
}

LocationPtr MapPurchase::nearest_point(const GameState& game, QPointF world, double radius) {
    LocationPtr best;
    double best_distance = std::numeric_limits<double>::infinity();
    for (const LocationPtr& point : game.locations) {
        // Points without data have no place; world_pos() would put them at the world's corner,
        // where a tap could find them.
        if (!point || !point->data) continue;
        const QPointF d = world_pos(*point) - world;
        const double distance = std::hypot(d.x(), d.y());
        // Both strict: a tap exactly at the radius misses, and on a tie the earlier point stays.
        if (distance < radius && distance < best_distance) {
            best = point;
            best_distance = distance;
        }
    }
    return best;
}

void MapPurchase::tap(QPointF world, double zoom) {
    const qint64 now = clock_ ? clock_() : 0;
    // A dropped tap does not move last_tap_ms_, so a burst cannot prolong the guard. An accepted
    // tap starts it even if it hits no point.
    if (now - last_tap_ms_ < TAP_GUARD_MS) return;
    last_tap_ms_ = now;

    GameState& game = ctx_.services.game;
    const LocationPtr point = nearest_point(game, world, hit_radius(zoom));
    if (point) press(point->data->id);
}

void MapPurchase::press(const std::string& location_id) {
    const std::vector<MachinePtr> machines = ctx_.services.game.machines_in(location_id);
    if (!machines.empty()) {
        open_card(machines.front()->id);
        return;
    }
    buy(location_id);
}

void MapPurchase::open_card(const std::string& machine_id) {
    const MachinePtr machine = ctx_.services.game.machine_by_id(machine_id);
    if (!machine || !screen_) return;
    auto* card = new MachineCard(ctx_, screen_);
    // The card covers the whole screen widget and is raised above its other children.
    card->setGeometry(screen_->rect());
    card->raise();
    card_ = card;
    card->setup(machine);
}

void MapPurchase::buy(const std::string& location_id) {
    EconomyManager* economy = &ctx_.services.economy;
    // Asked before the dialog too, so that a purchase bound to fail offers none.
    if (const ActionResult check = economy->check_buy_point(location_id); !check) {
        screen_toast(screen_, ScreenToastStyle::MAP, refusal_text(check));
        return;
    }
    const LocationData& data = *ctx_.services.game.location(location_id)->data;
    const QString title = QString::fromStdString(data.title);
    const QString body =
        title + QStringLiteral("\n") +
        QString::asprintf("Цена: %.0f ₽ · Трафик ~%.0f ч/д · Аренда %.0f ₽/д", data.price, data.base_traffic,
                          data.rent_per_day);
    // The dialog's answer may come after the screen is gone. This pointer then turns null, which a
    // plain one would not, and the callback uses it instead of the members.
    QPointer<QWidget> screen(screen_);
    // The game runs on under the dialog: buy_point checks money and the point again, and a refusal
    // then says why.
    kit::confirm(screen_, QStringLiteral("Покупка точки"), body, QStringLiteral("Купить"),
                     [economy, screen, location_id, title] {
                         // The purchase goes ahead even without the screen; only the message is
                         // skipped. The economy is held by plain pointer and so must outlive the
                         // dialog.
                         const ActionResult bought = economy->buy_point(location_id);
                         if (!screen) return;
                         screen_toast(screen, ScreenToastStyle::MAP,
                                      bought ? QStringLiteral("✅ Куплено: ") + title : refusal_text(bought));
                     });
}

}  // namespace bodro
