#include "ui/map/map_accessible.h"

#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "core/vm_location.h"
#include "services/services.h"
#include "ui/kit/spoken_text.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/map_view.h"
#include "ui/map/points_overlay.h"

namespace bodro {

QString spoken_point(const GameState& game, EconomyManager& economy, const VMLocation& point) {
    if (!point.data) return {};
    const QString address = QString::fromStdString(point.data->title);
    const std::vector<MachinePtr> machines = game.machines_in(point.data->id);
    if (machines.empty()) return address + QStringLiteral(" — свободна, ") + kit::spoken_money(point.data->price);
    const VMMachine& machine = *machines.front();
    const QString state = machine.is_broken()              ? QStringLiteral("сломан")
                          : economy.sells_nothing(machine) ? QStringLiteral("пуст")
                                                           : QStringLiteral("работает");
    return address + QStringLiteral(" — ваш автомат, ") + state;
}

namespace {

// One point of the map, by its place in the city's list of points: the list keeps its order
// for the whole game, and a new game keeps its length.
class PointAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PointAccessible(MapView* map, Services& services, int index) : map_(map), services_(services), index_(index) {}

    bool isValid() const override { return map_ && location(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return map_ ? map_->window()->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(map_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        const VMLocation* point = location();
        if (t != QAccessible::Name || !point) return {};
        return spoken_point(services_.game, services_.economy, *point);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const VMLocation* point = location();
        QPointF world;
        if (!map_ || !point || !MapPointFocus::world_pos(services_.game, point->data->id, world)) return {};
        const QPointF at = map_->camera().world_to_screen(world);
        const int r = UiTheme::px(PointsOverlay::MARKER_R);
        return QRect(map_->mapToGlobal(at.toPoint()) - QPoint(r, r), QSize(2 * r, 2 * r));
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State s;
        const VMLocation* point = location();
        if (!map_ || !point) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        const bool focused = map_->point_focus().current() == point->data->id;
        s.focused = focused && map_->hasFocus();
        s.selected = focused;
        const QRect seen(map_->mapToGlobal(QPoint(0, 0)), map_->size());
        if (!map_->isVisible() || !seen.intersects(rect())) s.offscreen = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override {
        const VMLocation* point = location();
        if (!map_ || !point) return;
        if (name == setFocusAction()) {
            map_->setFocus(Qt::OtherFocusReason);
            map_->point_focus().set(point->data->id);
            map_->update();
            announce_point_focus(map_, point->data->id);
        } else if (name == pressAction()) {
            map_->press_point(point->data->id);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
    }

private:
    const VMLocation* location() const {
        const auto& points = services_.game.locations;
        if (index_ < 0 || index_ >= static_cast<int>(points.size())) return nullptr;
        const LocationPtr& point = points[static_cast<std::size_t>(index_)];
        return point && point->data ? point.get() : nullptr;
    }

    QPointer<MapView> map_;
    Services& services_;
    int index_;
};

// The map: its points first, in the city's order, then its own buttons.
class MapAccessible : public QAccessibleWidget {
public:
    MapAccessible(MapView* map, Services& services)
        : QAccessibleWidget(map, QAccessible::List), services_(services) {}
    ~MapAccessible() override {
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    int point_count() const { return static_cast<int>(services_.game.locations.size()); }

    int childCount() const override { return point_count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) return nullptr;
        if (index >= point_count()) return QAccessibleWidget::child(index - point_count());
        return point(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] && QAccessible::accessibleInterface(ids_[i]) == child) return static_cast<int>(i);
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : own + point_count();
    }
    QAccessibleInterface* focusChild() const override {
        if (const int i = focused_index(); i >= 0) return point(i);
        return QAccessibleWidget::focusChild();
    }

    int focused_index() const {
        auto* map = static_cast<MapView*>(widget());
        const std::string& current = map->point_focus().current();
        const auto& points = services_.game.locations;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i] && points[i]->data && points[i]->data->id == current) return static_cast<int>(i);
        return -1;
    }

private:
    QAccessibleInterface* point(int index) const {
        if (ids_.size() <= static_cast<std::size_t>(index)) ids_.resize(static_cast<std::size_t>(index) + 1, 0);
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (!id) id = QAccessible::registerAccessibleInterface(
                     new PointAccessible(static_cast<MapView*>(widget()), services_, index));
        return QAccessible::accessibleInterface(id);
    }

    Services& services_;
    mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* map_factory(const QString&, QObject* object) {
    if (auto* map = qobject_cast<MapView*>(object)) return new MapAccessible(map, map->services());
    return nullptr;
}

}  // namespace

void install_map_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(map_factory);
        return true;
    }();
    (void)installed;
}

void announce_point_focus(MapView* map, const std::string& location_id) {
    if (!map || !QAccessible::isActive() || location_id.empty()) return;
    auto* iface = dynamic_cast<MapAccessible*>(QAccessible::queryAccessibleInterface(map));
    if (!iface) return;
    const int index = iface->focused_index();
    if (index < 0) return;
    QAccessibleEvent event(map, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

}  // namespace bodro
