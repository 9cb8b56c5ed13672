#pragma once
#include <functional>
#include <string>

#include <QObject>
#include <QPointF>
#include <QPointer>

#include "core/vm_location.h"
#include "ui/map/machine_card.h"

class QWidget;

namespace bodro {

struct AppContext;
class GameState;

// The map's tap handler: picks the nearest point within reach of a tap and opens the card of its
// machine, or offers to buy it when it is free.
class MapPurchase : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 TAP_GUARD_MS = 120;
    static constexpr double HIT_REACH_PX = 36.0;
    static constexpr double HIT_RADIUS_MIN = 30.0;
    static constexpr double HIT_RADIUS_MAX = 120.0;

    // Milliseconds since program start; the frame loop's clock unless a test gives another.
    using Clock = std::function<qint64()>;

    // Dialogs, cards and toasts go on `screen`.
    MapPurchase(AppContext& ctx, QWidget* screen);
    void set_clock(Clock clock) { clock_ = std::move(clock); }

    // A tap at a world point, with the camera's zoom in screen pixels per world unit (logical).
    void tap(QPointF world, double zoom);

    // Reach of a tap in world units: 36 px at this zoom, kept within 30 ... 120.
    static double hit_radius(double zoom);
    // The nearest point strictly within the radius; the earlier one wins a tie. Null when none.
    static LocationPtr nearest_point(const GameState& game, QPointF world, double radius);
    // A point's place in world units.
    static QPointF world_pos(const VMLocation& point);

    // What a tap on the point does: its machine's card, or the offer to buy it.
    void press(const std::string& location_id);
    void open_card(const std::string& machine_id);
    void buy(const std::string& location_id);

    MachineCard* card() const { return card_; }

private:
    AppContext& ctx_;
    QWidget* screen_;
    Clock clock_;
    qint64 last_tap_ms_ = 0;
    QPointer<MachineCard> card_;
};

}  // namespace bodro
